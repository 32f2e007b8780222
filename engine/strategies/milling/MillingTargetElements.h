#pragma once
// The target elements of a milling machining whose geometry takes either
// chosen elements or the part's.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/ValidityChecker.h"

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

// A machining that takes chosen elements needs some (`targets`, the elements
// it machines): without them there is nothing to machine, which the
// calculation would only find after it was sent. Reported on the source.
template <class Geometry>
void ExpectChosenElements(BaseValidityChecker& checker, const BaseParameterAccessor& geometryGroup, Geometry& geometry,
                          int partSource, const std::vector<CamGeometryWrap>& targets) {
    if (geometry.SourceGeometry.GetValue() == partSource || !targets.empty()) return;
    auto path = checker.WithParametersPath({&geometryGroup});
    auto asserted = checker.ForceAssertedParameter(geometry.SourceGeometry);
    checker.ExpectTrue(false, TranslatedFormat(L"KavriCAM:MW.Milling.Geometry.NoChosenElements",
                                               L"The geometry is taken from chosen elements, and none is chosen: "
                                               L"pick the faces or bodies to machine, or machine the part."));
}

}  // namespace Kavri::Cam::MW
