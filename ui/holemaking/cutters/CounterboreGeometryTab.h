#pragma once
// The geometry page of the counterbore form: each hole names the hole (a
// picked point or hole wall) and a second object (a point or the floor's
// plane); the row's diameter and depth follow from the two. Then the gouge,
// collision and fixture boxes and the safe gap. The list's selector takes
// hole walls in the Point column and planes in the PairObject column.

#include "ui/holemaking/cutters/HoleCutterTabs.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleCounterboreGeometryTab : public HoleCutterGeometryTab<HoleCounterboreStrategy> {
public:
    using HoleCutterGeometryTab::HoleCutterGeometryTab;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // The selected row's Diameter and Depth editors take the counterbore's
    // sizes from the row's two objects; a size not above 0 is left alone.
    void UpdateSelectedHole();
};

}  // namespace Kavri::Cam::MW::HoleMaking
