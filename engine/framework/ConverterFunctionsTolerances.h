#pragma once
// The one table of geometric tolerances derived from a geometry quality, and
// the faceting settings made from it.

#include "engine/parameters/shared/GeometryQuality.h"

#include "kavri/host/FacetParams.h"
#include "kavri/host/Values.h"

namespace Kavri::Cam::MW {

// What a tolerance is used for.
enum class ToleranceType : int {
    FacetChord = 0,  // curve chord tolerance of faceting
    FacetPlane = 1,  // surface plane tolerance of faceting
    Milling = 2,     // milling geometry
    Turning = 3,     // turning geometry
};

// How coarse a tolerance is, from the finest (0) to the coarsest (3).
enum class ToleranceDegree : int { Finest = 0, Fine = 1, Coarse = 2, Coarsest = 3 };

namespace ConverterFunctions {

// The tolerance in metres; a type or quality outside the table gives 0
// without unit. Milling and turning tolerances know two steps: degrees up to
// 1 and degrees above 1. Faceting degrees outside 0-3 are clamped to it.
DoubleValue GetToleranceValue(ToleranceType type, GeometryQuality quality, ToleranceDegree degree);

// Faceting settings from the table (both tolerances in millimetres, angles
// of 15 degrees).
FacetParams GetFacetParams(GeometryQuality quality, ToleranceDegree degree);
// Coarse faceting settings: 10 mm for both tolerances, angles of 15 degrees.
FacetParams GetFacetParams();

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
