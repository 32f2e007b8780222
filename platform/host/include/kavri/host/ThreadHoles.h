#pragma once
// Thread data of threaded hole faces. The documents of this host describe
// solids by their shape only and carry no thread features, so no face has
// thread data: the helper answers nothing for every face.

#include "kavri/host/Identification.h"
#include "kavri/host/UniqueIdentifier.h"

#include <optional>

namespace Kavri::Thread::Specifications {

// The thread of a hole: pitch, thread length and nominal diameter (metres),
// the standard and, when the thread follows one, the identifier of its size entry.
struct ThreadInfoEx {
    double pitch = 0.0;
    double length = 0.0;
    double diameter = 0.0;
    int standard = 0;
    std::optional<Kavri::Cam::UniqueIdentifier> sizeEntry;
};

}  // namespace Kavri::Thread::Specifications

namespace Kavri::Cam::Algorithms {

class ThreadHole3DHelper {
public:
    // The thread of the body's face (by its kernel tag), or nothing.
    static std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const GeometricBody*, int) {
        return std::nullopt;
    }
    // The thread of a picked face, or nothing.
    static std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const IdentifyElem*) {
        return std::nullopt;
    }
};

}  // namespace Kavri::Cam::Algorithms
