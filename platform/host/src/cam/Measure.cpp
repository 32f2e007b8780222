#include "kavri/host/Measure.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Identification.h"

namespace Measure {

Value SheetMeasurer::Measure(const Key& key, Context& context) const {
    const int* method = key.GetMethod();
    CKVObject* object = context.GetObject();
    const IdentifyElem* element = object ? object->AsIdentify() : nullptr;
    if (!method || !element || element->GetIdentifyType() != IdentifyType::Face || !element->GetBody()) return {};
    return GetSurfaceProperty(element->GetEntityTag(), element->GetBody()->GetTransform(), context, *method);
}

// A placement moves the face without changing its size, so the diameters
// are those of the face as the kernel keeps it.
Value SheetMeasurer::GetSurfaceProperty(int face, const KVM::SSE::Matrix4d&, Context&, int method) const {
    if (method != kConeLargerEndDiameter && method != kConeSmallerEndDiameter) return {};
    const auto [wide, narrow] = Kavri::Cam::Algorithms::CircleGeometryHelper::GetConeCircleParams(face);
    const auto& rim = method == kConeLargerEndDiameter ? wide : narrow;
    if (!rim) return {};
    return Value(2.0 * rim->radius);
}

const IMeasurer* GetMeasurer(const CKVObject* object) {
    static const SheetMeasurer sheet;
    const IdentifyElem* element = object ? object->AsIdentify() : nullptr;
    return element && element->GetIdentifyType() == IdentifyType::Face ? &sheet : nullptr;
}

}  // namespace Measure
