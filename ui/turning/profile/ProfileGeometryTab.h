#pragma once
// The geometry page of the turning profile form.

#include "ui/milling/PartButtonStates.h"
#include "ui/turning/geometry/ContourGeometryTab.h"

namespace Kavri::Cam::MW::Turning {

template <>
struct ContourGeometryPolicy<ProfileStrategy> {
    // The stock may bound the area (UseStock with the limits offset, among the options).
    static constexpr bool kUseStock = true;
    static constexpr bool kLimitsOffsetInArea = false;
    static constexpr bool kSourceRegenerates = true;
    static constexpr const wchar_t* kAreaExpanderName = L"!AreaGroup";
    // The element picks start from an empty filter set.
    static constexpr bool kBodyFiltersFirst = false;
    static constexpr bool kCopyInMachineFrame = true;
    static constexpr int kAllExcludedIcon = UI::Milling::kSeveralKindsIcon;
    static constexpr bool kColumnRefreshesDialog = true;
    static constexpr bool kNotifyOnPageChange = true;
    static constexpr bool kElementListsHideManipulator = false;
};

using ProfileGeometryTab = ContourGeometryTab<ProfileStrategy>;
extern template class ContourGeometryTab<ProfileStrategy>;

}  // namespace Kavri::Cam::MW::Turning
