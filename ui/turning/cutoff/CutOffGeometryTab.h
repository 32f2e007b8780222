#pragma once
// The geometry page of the cut-off and face forms: where the machined
// geometry comes from (the part or a picked element), the zone as an axial
// position and an outer and an inside diameter (shown as a ring in the
// scene), the axial offset that can follow the part's allowance, the stock,
// the limits offset and the holder clearance. The face page adds the side
// the material lies on; one template serves both, told apart by whether the
// strategy's geometry group has a MaterialSide.

#include "ui/turning/geometry/TurningGeometryTabBase.h"

namespace Kavri::Cam::MW::Turning {

template <class S>
class TurningZoneGeometryTab : public TurningGeometryTabBase<S> {
public:
    using Base = TurningGeometryTabBase<S>;
    using typename Base::CompoundMember;
    using typename Base::Markup;
    using typename Base::ParametersAccessor;
    using Geometry = std::remove_reference_t<decltype(*std::declval<ParametersAccessor&>().Geometry.Get())>;
    static constexpr bool kHasMaterialSide = requires(Geometry& g) { g.MaterialSide; };

    using Base::Base;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // Controls of this page beyond the shared ones (null until built).
    kvpf::SelectControl* materialSideSelect = nullptr;  // face only
    Markup axisMarkup, outerDiameterMarkup, insideDiameterMarkup;
    kvpf::NumericInputControl* axialOffsetInput = nullptr;
    kvpf::NumericInputControl* limitsOffsetInput = nullptr;
    kvpf::ToggleControl* useHolderClearanceCheck = nullptr;
    kvpf::NumericInputControl* holderClearanceInput = nullptr;

private:
    void UpdateVisibility();
    void UpdateOuterDiameterEnabled();
};

using CutOffGeometryTab = TurningZoneGeometryTab<CutOffStrategy>;

}  // namespace Kavri::Cam::MW::Turning
