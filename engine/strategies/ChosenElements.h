#pragma once
// The check that a machining whose geometry takes chosen elements has some,
// shared by the milling and turning validators.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/ValidityChecker.h"

#include <vector>

namespace Kavri::Cam::MW {

// A machining that takes chosen elements needs some (`targets`, the elements
// it machines): without them there is nothing to machine, which the
// calculation would only find after it was sent. Reported on the source, in
// `message`, which says what to pick.
template <class Geometry>
void ExpectChosenElements(BaseValidityChecker& checker, const BaseParameterAccessor& geometryGroup, Geometry& geometry,
                          int partSource, const std::vector<CamGeometryWrap>& targets,
                          const CString& message = TranslatedFormat(
                              L"KavriCAM:MW.Milling.Geometry.NoChosenElements",
                              L"The geometry is taken from chosen elements, and none is chosen: "
                              L"pick the faces or bodies to machine, or machine the part.")) {
    if (geometry.SourceGeometry.GetValue() == partSource || !targets.empty()) return;
    auto path = checker.WithParametersPath({&geometryGroup});
    auto asserted = checker.ForceAssertedParameter(geometry.SourceGeometry);
    checker.ExpectTrue(false, message);
}

}  // namespace Kavri::Cam::MW
