#pragma once
// The wrappers' test of a pk call.

#include "kavri/kvpk/Error.h"

namespace kvpk {

// True when the call succeeded; a failure's error is handed on to the log, as
// every wrapper does before it answers its own way.
inline bool Ok(PK_ERROR_code_t code) {
  if (code == PK_ERROR_no_errors) return true;
  concurrency::Manager::flushLastError(true);
  return false;
}

}  // namespace kvpk
