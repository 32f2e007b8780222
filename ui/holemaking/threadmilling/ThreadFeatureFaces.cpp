#include "ui/holemaking/threadmilling/ThreadFeatureFaces.h"

#include "kavri/forms/StrategyForm.h"
#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/ThreadHoles.h"

#include <set>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

// The faces of a threaded hole: those of the first solid of the body object
// it lies on whose data the hole owns, each as the document's face object,
// kept only when it carries a thread length.
ThreadFaceSource HoleFaces(Hole3D& hole, Cam::UI::IStrategyFormContext& context) {
    ThreadFaceSource source;
    CKvw32Doc* document = context.GetDocument();
    const std::set<FaceParentOperationKey> owners{FaceParentOperationKey::FromIdentifier(hole.GetIdentifier())};
    const FindFacesByOperation finder(document, true);

    Operation3DBase* top = hole.GetTopOperation(true);
    auto* body = dynamic_cast<CKVBodyRepresentation*>(top);
    if (!body) return source;
    const std::vector<GeometricBody*> solids = body->GetSolids();
    if (solids.empty() || !solids.front()) return source;
    const int instance = solids.front()->GetInstance(KVM::SSE::Matrix4d{});
    if (instance == 0) return source;

    std::set<int> faces;
    if (!finder.RunByIdentification(instance, owners, faces) || faces.empty()) return source;
    for (int face : faces) {
        const std::unique_ptr<TempTopolObject> temporary =
            MakeTempTopolObject(Kavri::GeomRefs::TopologyRef(top, solids.front(), face), document);
        if (!temporary) continue;
        SelectableObject* object = context.RegisterObject(*temporary);
        if (object && object->Properties().Has(kThreadLengthMeasure)) source.faces.push_back(object);
    }
    return source;
}

// The faces a thread feature lists, in its order, with the thread's sizes.
ThreadFaceSource ThreadFeatureFaces(const CKVThreadOper& thread) {
    ThreadFaceSource source;
    const ThreadFeatureBase::ThreadProp& prop = thread.GetThreadProp();
    for (const Reference3D2D& face : prop.GetFaces()) source.faces.push_back(Reference3D2D::GetObjectByPointer(&face));
    source.isThreadFeature = true;
    source.diameter = prop.GetSpecDiameter();
    source.length = prop.GetLength();
    source.pitch = prop.GetSpecStep();
    return source;
}

}  // namespace

std::optional<ThreadFaceSource> FindThreadFaces(SelectableObject* object, Cam::UI::IStrategyFormContext& context) {
    if (auto* hole = dynamic_cast<Hole3D*>(object)) return HoleFaces(*hole, context);
    if (auto* thread = dynamic_cast<CKVThreadOper*>(object)) return ThreadFeatureFaces(*thread);
    return std::nullopt;
}

Pemlo::ThreadHolesMap FindThreadHoleBodies(CKvw32Doc* document) {
    return Algorithms::ThreadHole3DHelper::GetThreadHolesBodyInfo(document);
}

std::optional<DoubleValue> FaceMeasure(const SelectableObject* face, int key) {
    if (!face) return std::nullopt;
    return face->Properties().Get(key);
}

}  // namespace Kavri::Cam::MW::HoleMaking
