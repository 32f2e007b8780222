#pragma once
// The geometry page of the reaming form: the drilling page's holes, boxes and
// safe gap, except that a reamer follows an existing bore, so only
// cylindrical walls are measured (a cone changes nothing), the safe gap is
// the reaming strategy's own default with no lower bound, and the rows are
// not grouped.

#include "ui/holemaking/drilling/HoleDrillingGeometryTab.h"

namespace Kavri::Cam::MW::HoleMaking {

class HoleReamingGeometryTab final : public HolePointGeometryTab<HoleReamingStrategy> {
public:
    using HolePointGeometryTab::HolePointGeometryTab;

protected:
    bool MeasuresCones() const override { return false; }
    DoubleValue SafeGapDefault(const kvtypes::Unit* unit) const override;
    bool SafeGapHasMinimum() const override { return false; }
    bool GroupsByDiameter() const override { return false; }
};

}  // namespace Kavri::Cam::MW::HoleMaking
