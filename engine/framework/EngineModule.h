#pragma once
// The folder the engine library was loaded from, where the calculation worker lies.

#include "kavri/win/CString.h"

namespace Kavri::Cam::MW {

// The engine library's folder, ending in a path separator; set once when the
// library is loaded (empty if the loader could not tell).
CString GetEngineModulePath();

}  // namespace Kavri::Cam::MW
