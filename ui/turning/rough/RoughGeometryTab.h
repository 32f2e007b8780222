#pragma once
// The geometry page of the turning rough form.

#include "ui/milling/PartButtonStates.h"
#include "ui/turning/geometry/ContourGeometryTab.h"

namespace Kavri::Cam::MW::Turning {

template <>
struct ContourGeometryPolicy<RoughStrategy> {
    // No UseStock; the limits offset sits in the area, after the cutting side.
    static constexpr bool kUseStock = false;
    static constexpr bool kLimitsOffsetInArea = true;
    static constexpr bool kSourceRegenerates = false;
    static constexpr const wchar_t* kAreaExpanderName = L"!AreaExpander";
    // Flat and solid bodies come first among the element picks.
    static constexpr bool kBodyFiltersFirst = true;
    static constexpr bool kCopyInMachineFrame = false;
    static constexpr int kAllExcludedIcon = UI::Milling::kEmptyIcon;
    static constexpr bool kColumnRefreshesDialog = false;
    static constexpr bool kNotifyOnPageChange = false;
    static constexpr bool kElementListsHideManipulator = true;
};

using RoughGeometryTab = ContourGeometryTab<RoughStrategy>;
extern template class ContourGeometryTab<RoughStrategy>;

}  // namespace Kavri::Cam::MW::Turning
