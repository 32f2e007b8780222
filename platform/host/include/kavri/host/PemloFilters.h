#pragma once
// Selection filters of picked faces: which cylindrical faces may stand for a
// threaded hole or boss in a machining frame.

#include "kavri/host/ModelObject.h"
#include "kavri/host/Tool.h"
#include "kavri/math/LCSystem.h"

#include <optional>

namespace Kavri::Thread::Specifications {

// The side of the material a thread is cut in: a boss's outside or a hole's inside.
enum class ThreadSide : int { External = 1, Internal = 2 };

}  // namespace Kavri::Thread::Specifications

namespace Kavri::Cam::Pemlo {

// Accepts a picked cylindrical face whose axis runs along the frame's Z. With
// a thread side it also asks which side the material is on: Internal wants a
// hole (the face looks at its axis) wider than the tool, External a boss (the
// face looks away from its axis). A face of any other surface, a face whose
// kernel data cannot be read, and anything that is not a picked face are
// refused.
class CylinderFaceFilterWithAxisCheck {
public:
    // anyAxis: accept a cylinder whatever its axis's direction.
    CylinderFaceFilterWithAxisCheck(bool anyAxis, const LCSystem& frame, const Tool* tool,
                                    std::optional<Kavri::Thread::Specifications::ThreadSide> side = std::nullopt);

    // The object when it is accepted, else null.
    SelectableObject* CanSelect(SelectableObject* object) const;

private:
    bool anyAxis_;
    LCSystem frame_;
    double toolDiameter_ = 0.0;  // metres; 0 without a tool
    std::optional<Kavri::Thread::Specifications::ThreadSide> side_;
};

}  // namespace Kavri::Cam::Pemlo
