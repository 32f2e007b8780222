#pragma once
// The geometry pages of drilling and reaming: the holes to machine (one row
// per hole: a picked point or face, its diameter and depth), the gouge and
// collision boxes, the use-fixture box and the safe gap to the fixture.
//
// A picked cylindrical wall fills the row's Diameter and Depth (its extent
// along the machine Z); drilling also takes a drill-point cone, sized by the
// conic-hole rule with the machining's tool and part. Both pages share one
// template; HoleReamingGeometryTab (ui/holemaking/reaming) names what reaming
// does otherwise.

#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "ui/holemaking/HoleGeometryControls.h"

namespace Kavri::Cam::MW::HoleMaking {

// S: HoleDrillingStrategy or HoleReamingStrategy (both keep the drilling
// geometry group).
template <class S>
class HolePointGeometryTab : public HoleGeometryTab<S> {
public:
    using Base = HoleGeometryTab<S>;
    using Base::Base;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override;

    // Fills the selected row's Diameter and Depth editors from its picked
    // face; anything missing (row, editors, object, a face the page does not
    // measure) leaves them as they are.
    void UpdateSelectedHole();

    kvpf::NumericInputControl* GetSafeGapInput() const { return this->input_; }

protected:
    // Drilling measures drill-point cones too.
    virtual bool MeasuresCones() const = 0;
    // The value the safe-gap input takes from the model, in `unit`.
    virtual DoubleValue SafeGapDefault(const kvtypes::Unit* unit) const = 0;
    // Drilling's safe gap may not be negative; reaming sets no bound.
    virtual bool SafeGapHasMinimum() const = 0;
    // Drilling groups its rows by diameter.
    virtual bool GroupsByDiameter() const = 0;

private:
    LCSystem MachineFrame() const;
};

class HoleDrillingGeometryTab final : public HolePointGeometryTab<HoleDrillingStrategy> {
public:
    using HolePointGeometryTab::HolePointGeometryTab;

protected:
    bool MeasuresCones() const override { return true; }
    DoubleValue SafeGapDefault(const kvtypes::Unit* unit) const override;
    bool SafeGapHasMinimum() const override { return true; }
    bool GroupsByDiameter() const override { return true; }
};

extern template class HolePointGeometryTab<HoleDrillingStrategy>;
extern template class HolePointGeometryTab<HoleReamingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking
