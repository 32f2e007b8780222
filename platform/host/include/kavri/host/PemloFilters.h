#pragma once
// Selection filters of picked faces: which cylindrical faces may stand for a
// threaded hole or boss in a machining frame.

#include "kavri/host/ModelObject.h"
#include "kavri/host/Tool.h"
#include "kavri/math/LCSystem.h"

#include "kavri/pk/pk.h"

#include <optional>
#include <utility>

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

// Accepts a picked conical face whose axis runs along the frame's Z (any axis
// with anyAxis). The mode adds tests against the tool: 8 the tool's tip is
// no wider than the cone's narrow end and the tool at least as wide as its
// wide end; 32 the tool's working length reaches the depth at which its cone
// cuts the face's wide end. Any other mode (1, 3, 15 ...) asks for the cone
// alone. Without a tool the tool tests pass.
class ConeFaceFilterWithAxisCheck {
public:
    ConeFaceFilterWithAxisCheck(bool anyAxis, const LCSystem& frame, const Tool* tool, int mode);

    // The object when it is accepted, else null.
    SelectableObject* CanSelect(SelectableObject* object) const;

private:
    bool anyAxis_;
    LCSystem frame_;
    const Tool* tool_;
    int mode_;
};

// Circles square to the frame's Z: a picked path, a picked edge or a picked
// profile that is one circle whose axis runs along Z.
class CirclePlanePathWithNormalCheckFilter {
public:
    explicit CirclePlanePathWithNormalCheckFilter(const LCSystem& frame) : frame_(frame) {}
    SelectableObject* CanSelect(SelectableObject* object) const;

private:
    LCSystem frame_;
};

class CirclePlaneEdgeWithNormalCheckFilter {
public:
    explicit CirclePlaneEdgeWithNormalCheckFilter(const LCSystem& frame) : frame_(frame) {}
    SelectableObject* CanSelect(SelectableObject* object) const;

private:
    LCSystem frame_;
};

class CirclePlaneProfileWithNormalCheckFilter {
public:
    explicit CirclePlaneProfileWithNormalCheckFilter(const LCSystem& frame) : frame_(frame) {}
    SelectableObject* CanSelect(SelectableObject* object) const;

private:
    LCSystem frame_;
};

// The circle (centre and axis in global coordinates, radius in metres) of a
// picked path, edge or profile that is one circle, and the wide and narrow
// rims of a picked conical face; empty for anything else.
std::optional<PK_CIRCLE_sf_s> GetPathCircleParams(SelectableObject* object);
std::optional<PK_CIRCLE_sf_s> GetEdgeCircleParams(SelectableObject* object);
std::optional<PK_CIRCLE_sf_s> GetProfileCircleParams(SelectableObject* object);
std::pair<std::optional<PK_CIRCLE_sf_s>, std::optional<PK_CIRCLE_sf_s>> GetConeCircleParams(SelectableObject* object);

}  // namespace Kavri::Cam::Pemlo
