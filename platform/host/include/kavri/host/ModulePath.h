#pragma once
// Where a loaded library lies on disk.

#include "kavri/win/CString.h"

namespace Kavri::Cam {

class ModulePath {
public:
    // The folder of the library (or program) that contains `address`, ending
    // in a path separator; empty when the address lies in no loaded module.
    static CString Get(const void* address);
};

}  // namespace Kavri::Cam
