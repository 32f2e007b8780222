#pragma once
// The geometry page of the countersink form: the holes (a picked point, cone
// or circle with a diameter and a depth each), then the gouge, collision and
// fixture boxes and the safe gap. The tool's cone ties a row's diameter to
// its depth: typing either computes the other. Picking a cone or a circle
// gives the diameter; any other pick the diameter the tool cuts at the
// default depth, when that is wider than what the row shows.

#include "ui/holemaking/cutters/HoleCutterTabs.h"

#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

class HoleCountersinkGeometryTab : public HoleCutterGeometryTab<HoleCountersinkStrategy> {
public:
    using HoleCutterGeometryTab::HoleCutterGeometryTab;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // The diameter of the selected row from its picked object.
    void UpdateSelectedHole();
    // The row of the list's current cell; empty when there is none.
    std::shared_ptr<DrillingPointParametersAccessor> GetSelectedHole() const;
    // Editor 1 when the list has all three editors.
    kvpf::NumericInputControl* GetDiameterEditor() const;
    // The row's diameter (metres) from its pick: a cone's or circle's
    // (fromGeometry), else the tool's at the default depth. False without a
    // tool or picked object, or for a cone or circle without circle.
    bool ComputeDiameter(const std::shared_ptr<DrillingPointParametersAccessor>& row, DoubleValue& diameter,
                         bool& fromGeometry) const;
    // The depth the tool cuts the diameter at (the diameter editor's, or the
    // given one) into the Depth editor and the row; and the other way round.
    void OnDiameterChanged(std::optional<double> diameter = std::nullopt);
    void OnDepthChanged();
};

}  // namespace Kavri::Cam::MW::HoleMaking
