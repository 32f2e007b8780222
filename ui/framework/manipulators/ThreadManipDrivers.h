#pragma once
// Drivers of the threading page's two manipulators, which edit their form
// controls themselves: a cone on the part's axis that shows the machining
// side chosen in a select, and a line segment that shows and edits the
// thread's diameter, axial position and length.
//
// Each driver makes its manipulator on the first UpdateManip and keeps it;
// before that every operation that needs the manipulator does nothing (and
// GetYCoord answers nothing), whatever order the host's hooks come in.

#include "kavri/scene/HostManipulators.h"

#include <memory>
#include <optional>

namespace Kavri::Cam::MW::Manipulators {

class ConeManipDriver {
public:
    // `axis`: rows X, Y, Z axes and the origin (model metres).
    ConeManipDriver(kvpf::SelectControl* side, const KVM::SSE::Matrix4d& axis);
    ConeManipDriver(const ConeManipDriver&) = delete;
    ConeManipDriver& operator=(const ConeManipDriver&) = delete;

    // Keeps the axis for the next SetAxis (and for the cone made later).
    void SetAxisMatrix(const KVM::SSE::Matrix4d& axis) { axis_ = axis; }
    const KVM::SSE::Matrix4d& GetAxisMatrix() const { return axis_; }
    // Puts the kept axis on the cone.
    void SetAxis();
    void SetVisible(bool visible);
    void UpdateManip(Cam::UI::IManipulatorContext& context);
    ConeManipulator* GetManipulator() const { return manip_.get(); }

private:
    std::shared_ptr<ConeManipulator> manip_;
    KVM::SSE::Matrix4d axis_;
    kvpf::SelectControl* select_;
    // The select's handler holds it weakly: it does nothing once the driver went.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class LineSegmentManipDriver {
public:
    // The controls in the order the manipulator takes them: diameter,
    // axial position, machining side, length, conical direction; the thread's
    // coordinate system.
    LineSegmentManipDriver(kvpf::NumericInputControl* diameter, kvpf::NumericInputControl* position,
                           kvpf::SelectControl* side, kvpf::NumericInputControl* length, kvpf::SelectControl* conical,
                           const LCSystem& system);
    LineSegmentManipDriver(const LineSegmentManipDriver&) = delete;
    LineSegmentManipDriver& operator=(const LineSegmentManipDriver&) = delete;

    void UpdateManip(Cam::UI::IManipulatorContext& context);
    // The axial coordinate of the segment (model metres); nothing before the
    // segment is made.
    std::optional<double> GetYCoord() const;
    // +1 or -1: which way the segment runs from its start.
    void SetSide(int sign);
    // Takes the segment from the controls again.
    void UpdateLineSegment();
    void SetVisible(bool visible);
    LineSegmentManip* GetManipulator() const { return manip_.get(); }

private:
    std::shared_ptr<LineSegmentManip> manip_;
    LCSystem system_;
    kvpf::NumericInputControl* diameter_;
    kvpf::NumericInputControl* position_;
    kvpf::SelectControl* side_;
    kvpf::NumericInputControl* length_;
    kvpf::SelectControl* conical_;
};

}  // namespace Kavri::Cam::MW::Manipulators
