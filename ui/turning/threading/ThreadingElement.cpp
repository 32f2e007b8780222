#include "ui/turning/threading/ThreadingElement.h"

#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kvpk/Info.h"

namespace Kavri::Cam::MW::Turning {

ThreadingElementKind ClassifyThreadingElement(SelectableObject* object) {
    ThreadingElementKind kind;
    if (!object) return kind;
    if (const auto* feature = dynamic_cast<const ThreadFeatureBase*>(object)) {
        kind.threadFeature = true;
        kind.notConical = !Tools2::IsTaperedThreadStandard(feature->GetThreadProp().GetStandardId());
        return kind;
    }
    if (dynamic_cast<const Point2Dto3D*>(object)) {
        kind.pointLike = true;
        return kind;
    }
    const IdentifyElem* identified = object->AsIdentify();
    if (!identified) return kind;
    if (identified->GetIdentifyType() == IdentifyType::Vertex) {
        kind.pointLike = true;
    } else if (identified->GetIdentifyType() == IdentifyType::Face) {
        const kvpk::FaceInfo face(identified->GetEntityTag());
        kind.turnedFace = face.GetSurfaceClass() == PK_CLASS_cyl || face.GetSurfaceClass() == PK_CLASS_cone;
        kind.notConical = face.GetSurfaceClass() == PK_CLASS_cyl;
    }
    return kind;
}

}  // namespace Kavri::Cam::MW::Turning
