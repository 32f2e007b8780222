#include "calc/CutterCompensation.h"

#include <cmath>

namespace kvmw::calc {

Compensation CompensationOf(const mwCutterRadiusCompParams& params, double toolRadius, double remain, bool toolLeft) {
    constexpr int kControl = 1, kWearLeft = 2, kWearRight = 3, kOff = 4;
    const double computer = toolRadius + remain;
    const double given = std::isfinite(params.GetCompensationRadius()) ? params.GetCompensationRadius() : 0.0;
    switch (params.GetCompensationType()) {
        case kControl: return {remain, toolLeft ? 1 : 2};
        case kWearLeft:
        case kWearRight: {
            const bool left = params.GetCompensationType() == kWearLeft;
            // Wear added on the tool's side moves the tool away from the contour.
            return {computer - (left == toolLeft ? given : -given), left ? 1 : 2};
        }
        case kOff: return {computer, 0};
        default: return {computer, -1};
    }
}

void MarkCompensation(cadcam::mwToolPath& path, int marker) {
    if (marker < 0) return;
    for (const auto& section : path.GetAllSections()) {
        int mark = marker;
        if (auto* link = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) {
            const int type = link->GetSectionType();
            if (type != cadcam::mwTPLinkSection::LEAD_IN && type != cadcam::mwTPLinkSection::LEAD_OUT) mark = 0;
        }
        for (const auto& fit : section->GetFits())
            for (const auto& move : fit->GetMoves()) move->SetCutterRadiusCompensationMarker(mark);
    }
}

}  // namespace kvmw::calc
