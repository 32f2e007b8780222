#pragma once
// The checks only a form can make on what the user typed.

#include "kavri/win/CString.h"

namespace Kavri::Cam::MW::UI {

// Whether a typed number has more significant digits than a double keeps
// (15 or more): texts of 14 characters or fewer never have. Blanks, signs,
// points and commas at either end, then trailing and leading zeros, do not count.
bool MayExceedRelativeAccuracy(const CString& text);

}  // namespace Kavri::Cam::MW::UI
