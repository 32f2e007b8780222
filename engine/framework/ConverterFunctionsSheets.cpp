#include "engine/framework/ConverterFunctionsSheets.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/KernelQueryRecords.h"

#include "kavri/host/Com3D.h"
#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Transf.h"

#include <vector>

namespace kvpk {

namespace common {
void ClearData(FillHoleData& d) {
    PK_TOPOL_track_r_f(&d.tracking);
    PK_MEMORY_free(d.faces);
    d.faces = nullptr;
    d.nFaces = 0;
}
}  // namespace common

bool FillHole::Run(PK_BODY_t body, int nEdges, const PK_EDGE_t* edges, double tolerance) {
    return RunCall([&] {
        int count = 0;
        PK_FACE_t* made = nullptr;
        const PK_ERROR_code_t code =
            PK_BODY_fill_hole(body, nEdges, edges, tolerance, &options, &tracking, &result, &count, &made);
        if (code == PK_ERROR_no_errors) {
            PK_MEMORY_free(faces);
            faces = made;
            nFaces = count;
        }
        return code;
    });
}

}  // namespace kvpk

namespace Kavri::Cam::MW::ConverterFunctions {

namespace {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

void DeleteBody(int body) { kvpk::DeleteEntities(1, &body); }

// A planar or fitted sheet filling the closed chain of edges, as a new body
// owned by the caller; empty when it cannot be made.
kvpk::UniqueEntityPtr<int> FillEdges(const PK_EDGE_t* edges, int count) {
    if (count <= 0) return {};
    kvpk::EdgeMakeWire wire;
    wire.options.allow_disjoint = PK_LOGICAL_false;
    wire.options.allow_general = PK_LOGICAL_true;
    wire.options.want_edge_index = PK_LOGICAL_false;
    wire.options.tolerance = 1e-5;
    if (!wire.Run(count, edges)) return {};
    // The wire is ours from here on: the record must not delete the sheet it becomes.
    kvpk::UniqueEntityPtr<int> body(wire.TakeBody());
    const AskBodyEdges wireEdges(body.get());
    kvpk::FillHole fill;
    fill.options.fill_mode = 22102;
    fill.options.sheet_surface = 22373;
    if (!fill.Run(body.get(), wireEdges.Count(), wireEdges.Edges(), 1e-6)) return {};
    return body;
}

// Moves the body by the placement; false (body deleted) when the kernel refuses.
bool Place(kvpk::UniqueEntityPtr<int>& body, const Matrix4d& placement) {
    const kvpk::Transf transf(&placement, true);
    if (TransformPkBody(body, transf.GetPkTransfPtr(), 1e-6)) return true;
    body.reset();
    return false;
}

bool Hand(kvpk::UniqueEntityPtr<int> body, PKBodyInfo& out) {
    if (!body) return false;
    out.body.SetEntity(body.release());
    return true;
}

// The sheet of a picked loop or a closed path, in global coordinates.
bool FillLoop(const GenericObjectInfo& element, PKBodyInfo& out) {
    Matrix4d placement;
    kvpk::UniqueEntityPtr<int> sheet;
    if (const IdentifyElem* identify = element.object ? element.object->AsIdentify() : nullptr) {
        int loop = PK_ENTITY_null;
        if (!TopologyInfo(identify).GetEntity(false, loop, placement)) return false;
        const kvpk::AskLoopEdges edges(&loop);
        sheet = FillEdges(edges.tags, edges.count);
    } else if (const auto* path = dynamic_cast<const Path2Dto3D*>(element.object)) {
        const AskBodyEdges edges(path->GetWireBody(placement));
        sheet = FillEdges(edges.Edges(), edges.Count());
    }
    if (!sheet || !Place(sheet, placement)) return false;
    return Hand(std::move(sheet), out);
}

// One body of the bodies: a copy of a single one, or the union of copies of
// all. Copies that cannot be united are deleted.
bool UniteCopies(std::vector<kvpk::UniqueEntityPtr<int>> copies, PKBodyInfo& out) {
    if (copies.size() == 1) {
        if (out.body.GetEntity() != PK_ENTITY_null) return true;  // keep what the caller holds
        return Hand(std::move(copies.front()), out);
    }
    for (const auto& copy : copies)
        if (!copy) return false;
    std::vector<PK_BODY_t> tools;
    for (size_t i = 1; i < copies.size(); ++i) tools.push_back(copies[i].get());
    PK_BODY_boolean_o_t options;
    options.function = PK_boolean_unite_c;
    kvpk::Boolean unite;
    if (!unite.Run(copies.front().get(), static_cast<int>(tools.size()), tools.data(), &options)) return false;
    // The kernel consumed the tools; the target is the united body unless
    // nothing was left of it.
    for (size_t i = 1; i < copies.size(); ++i) copies[i].release();
    const PK_BODY_t target = copies.front().release();
    bool united = false;
    for (PK_BODY_t result : unite.TakeBodies()) {
        if (result == target)
            united = true;
        else
            DeleteBody(result);
    }
    if (!united) return false;
    out.body.SetEntity(target);
    return true;
}

}  // namespace

bool FillCurveOrProfile(GenericObjectInfo element, PKBodyInfo& out) {
    if (IsLoop(element)) return FillLoop(element, out);
    const auto* profile = dynamic_cast<const Profile2Dto3D*>(element.object);
    if (!profile) return false;
    std::vector<int> bodies;
    BodyType type = BodyType::None;
    Matrix4d placement;
    if (!profile->GetProfile().GetBodies(bodies, type, placement) || bodies.empty()) return false;
    std::vector<kvpk::UniqueEntityPtr<int>> copies;
    for (int body : bodies) copies.push_back(CopyPkEntity(body));
    return UniteCopies(std::move(copies), out);
}

bool FillCurveOrProfile(CamGeometryWrap& geometry, PKBodyInfo& out) {
    if (IsLoop(geometry.GetInfo())) {
        const std::vector<kvpk::UniqueEntityPtr<int>> wires = geometry.GetWires(false);
        if (wires.empty() || !wires.front()) return false;
        const AskBodyEdges edges(wires.front().get());
        return Hand(FillEdges(edges.Edges(), edges.Count()), out);
    }
    if (!dynamic_cast<const Profile2Dto3D*>(geometry.GetInfo().object)) return false;
    return UnitePlacedCopies(geometry.GetPkInfos(), out);
}

bool UnitePlacedCopies(const std::vector<PKBodyInfo>& infos, PKBodyInfo& out) {
    if (infos.empty()) return false;
    std::vector<kvpk::UniqueEntityPtr<int>> copies;
    for (const PKBodyInfo& info : infos) {
        kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(info.body.GetEntity());
        if (copy) Place(copy, info.placement);
        copies.push_back(std::move(copy));
    }
    return UniteCopies(std::move(copies), out);
}

int ExtrudeSheet(int sheet, const ExtrudeData& data) {
    const double backward = data.Backward.GetValueAs(KVUnits::Meter);
    const double forward = data.Forward.GetValueAs(KVUnits::Meter);
    const Vector3d sweep = data.Direction * (forward + backward);
    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(sheet);
    if (!copy) return PK_ENTITY_null;
    const Matrix4d back = Matrix4d::Translation(data.Direction * -backward);
    if (!Place(copy, back)) return PK_ENTITY_null;
    std::vector<int> made;
    if (CKVCom_Is3D::Instance().ExtrudeSheet(copy.get(), sweep, data.Owner, made) != 0 || made.empty())
        return PK_ENTITY_null;
    kvpk::UniqueEntityPtr<int> result(made.front());
    for (size_t i = 1; i < made.size(); ++i) DeleteBody(made[i]);
    if (!kvpk::BodyAccessor(result.get()).Check(true)) return PK_ENTITY_null;
    if (result.get() == copy.get()) copy.release();
    return result.release();
}

void FixPkBody(kvpk::SharedEntityPtr& body) {
    PK_ASSEMBLY_t assembly = PK_ENTITY_null;
    if (PK_ASSEMBLY_create_empty(&assembly) != PK_ERROR_no_errors) {
        FlushPkError();
        return;
    }
    PK_INSTANCE_sf_t instance{assembly, body.GetEntity(), PK_ENTITY_null};
    PK_INSTANCE_t made = PK_ENTITY_null;
    if (PK_INSTANCE_create(&instance, &made) != PK_ERROR_no_errors) FlushPkError();
}

}  // namespace Kavri::Cam::MW::ConverterFunctions
