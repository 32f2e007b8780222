#pragma once
// The target elements of a milling machining whose geometry takes either
// chosen elements or the part's.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/ChosenElements.h"

#include <vector>

namespace Kavri::Cam::MW {

// The chosen elements unless the geometry's source is `partSource`; then
// what `partElements()` gives.
template <class Geometry, class PartElements>
std::vector<CamGeometryWrap> ChosenOrPartElements(Machining& machining, Geometry& geometry, int partSource,
                                                  PartElements partElements) {
    if (geometry.SourceGeometry.GetValue() != partSource)
        return CamGeometryWrap::Create(ConverterFunctions::ConvertModelRefValues(geometry.Elements, DocumentOf(machining)));
    return partElements();
}

}  // namespace Kavri::Cam::MW
