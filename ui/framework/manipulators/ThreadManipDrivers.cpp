#include "ui/framework/manipulators/ThreadManipDrivers.h"

#include "kavri/forms/Controls.h"

namespace Kavri::Cam::MW::Manipulators {

ConeManipDriver::ConeManipDriver(kvpf::SelectControl* side, const KVM::SSE::Matrix4d& axis) : axis_(axis), select_(side) {
    if (!select_) return;
    select_->OnIndexChanged() += [this, weak = std::weak_ptr<int>(alive_)](int) {
        if (weak.lock() && manip_) manip_->updateArc();
    };
}

void ConeManipDriver::SetAxis() {
    if (manip_) manip_->SetAxis(axis_);
}

void ConeManipDriver::SetVisible(bool visible) {
    if (manip_) manip_->SetVisible(visible);
}

void ConeManipDriver::UpdateManip(Cam::UI::IManipulatorContext& context) {
    if (manip_) return;
    manip_ = std::make_shared<ConeManipulator>(context.GetManipHost(), select_);
    manip_->SetAxis(axis_);
}

LineSegmentManipDriver::LineSegmentManipDriver(kvpf::NumericInputControl* diameter, kvpf::NumericInputControl* position,
                                               kvpf::SelectControl* side, kvpf::NumericInputControl* length,
                                               kvpf::SelectControl* conical, const LCSystem& system)
    : system_(system), diameter_(diameter), position_(position), side_(side), length_(length), conical_(conical) {}

void LineSegmentManipDriver::UpdateManip(Cam::UI::IManipulatorContext& context) {
    if (manip_) return;
    manip_ = std::make_shared<LineSegmentManip>(context.GetManipHost(), diameter_, position_, side_, length_, conical_, system_);
    manip_->UpdateLineSegment();
}

std::optional<double> LineSegmentManipDriver::GetYCoord() const {
    if (!manip_) return std::nullopt;
    return manip_->GetYCoord();
}

void LineSegmentManipDriver::SetSide(int sign) {
    if (manip_) manip_->SetSide(sign);
}

void LineSegmentManipDriver::UpdateLineSegment() {
    if (manip_) manip_->UpdateLineSegment();
}

void LineSegmentManipDriver::SetVisible(bool visible) {
    if (manip_) manip_->SetVisible(visible);
}

}  // namespace Kavri::Cam::MW::Manipulators
