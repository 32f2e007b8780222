#pragma once
// The values the shared lists offer to the auxiliary groups, written out for
// the table checks.

#include "TypeTableCheck.h"

namespace Kavri::Cam::MW::Testing {

inline const ValueList kPointSymbols{{0, L"Circle"}, {1, L"Square"}, {2, L"Triangle"}, {3, L"Star"},
                                     {4, L"Plus"},   {5, L"Cross"},  {6, L"Cube"},     {7, L"Tetrahedron"}};

}  // namespace Kavri::Cam::MW::Testing
