#pragma once
// The geometry page of the centering form: the holes (a picked point or face
// and a centering depth each), then the gouge, collision and fixture boxes
// and the safe gap. Picking a hole wall for a row with a tool in the
// machining fills the row's depth with how deep that tool can centre it.

#include "ui/holemaking/cutters/HoleCutterTabs.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleCenteringGeometryTab : public HoleCutterGeometryTab<HoleCenteringStrategy> {
public:
    using HoleCutterGeometryTab::HoleCutterGeometryTab;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // The selected row's Depth editor takes the tool's centering depth of the
    // row's picked hole wall, when it is above 0.
    void UpdateSelectedHoleDepth();
};

}  // namespace Kavri::Cam::MW::HoleMaking
