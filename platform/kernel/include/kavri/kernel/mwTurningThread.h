#pragma once
// Whether a turning thread's insert keeps out of the part beyond the thread's
// ends: the calculation refuses a thread whose insert would enter a shoulder
// there, and a caller may ask the same before sending the job.

#include <string>

class mwGeoLib;

namespace cadcam {

// Why the thread of the geometry (its drive line and pattern, the part as
// its stock outline) cannot be cut: its insert would stand in the part beyond
// an end, and the room it needs there; no text when it keeps clear or the
// geometry has no part outline.
struct mwThreadInsertInPart {
    std::wstring text;
    bool atEnd = false;  // beyond the thread's end (else its start)
};
mwThreadInsertInPart ThreadInsertInPart(const mwGeoLib& geo);

}  // namespace cadcam
