#pragma once
// The plunge pattern (0) of the wireframe-based method, and what the fill
// patterns (1 rough, 2 profile) take from the plunge inputs: the fixture
// curves the tool keeps clear of and the pre-drilled entry points.

#include <optional>

#include "calc/CalcRegistry.h"
#include "calc/Poly2D.h"

namespace kvmw::calc {

// Plunges along each drive curve, at points at most the step along the
// trajectory apart: at each the tool feeds down the plunge depth to the
// curve's level and retracts; between plunges it moves above the stock mesh,
// or at the clearance plane without one. No drive curves: a path without moves.
cadcam::mwToolPath PlungePasses(CalcContext& context);

// The fixture curves' area grown by the tool radius plus the fixture curve
// offset: where the tool centre must not go. Empty unless the fixture curves
// are switched on.
poly::Area FixtureKeepOut(const mwGeoLib& geo, double toolRadius, double tolerance);

// The first pre-drilled point (x, y), when drill positions are switched on.
std::optional<poly::P2> DrilledEntry(const mwGeoLib& geo);

}  // namespace kvmw::calc
