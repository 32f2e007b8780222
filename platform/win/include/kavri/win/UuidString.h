#pragma once
// Strict parsing of identifier text written in source code: ParseUuidString,
// usable in constant expressions, lives with the GUID layout in Guid.h.

#include "kavri/win/Guid.h"
