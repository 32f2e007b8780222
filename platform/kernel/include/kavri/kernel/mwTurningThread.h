#pragma once
// Whether a turning thread's insert and holder keep out of the part beyond the
// thread's ends: the calculation refuses a thread whose insert would enter a shoulder
// there, and a caller may ask the same before sending the job.

#include <string>

class mwGeoLib;

namespace cadcam {

// Why the thread of the geometry (its drive line and pattern, the part as
// its stock outline) cannot be cut: its insert would stand in the part beyond
// an end, and the room it needs there, or an inside thread's tool finds no
// way back between the thread and the bore's far wall; no text when it keeps clear or the
// geometry has no part outline.
struct mwThreadInsertInPart {
    std::wstring text;
    bool atEnd = false;  // beyond the thread's end (else its start)
    bool tool = false;   // the tool cannot work in the bore at all
};
mwThreadInsertInPart ThreadInsertInPart(const mwGeoLib& geo);

}  // namespace cadcam
