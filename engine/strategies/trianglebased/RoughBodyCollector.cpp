#include "engine/strategies/trianglebased/RoughBodyCollector.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsSheets.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Identification.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Text.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Kavri::Cam::MW::TriangleBased {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace CF = ConverterFunctions;
namespace Algo = Kavri::Cam::Algorithms;

namespace {

constexpr int kBodyWarningLevel = 500;

// Pocket keys: one target (or bounding element) with its allowance; the way
// is not part of the key.
struct AllowanceKeyEqual {
    bool operator()(const CamGeometryAllowance& a, const CamGeometryAllowance& b) const {
        if (!(a.Geometry == b.Geometry) || a.Allowance.Type != b.Allowance.Type) return false;
        const auto same = [](const DoubleValue& x, const DoubleValue& y) {
            return std::fabs(InMillimetres(x) - InMillimetres(y)) <= 1e-8;
        };
        if (a.Allowance.Type == 0) return same(a.Allowance.Common, b.Allowance.Common);
        return same(a.Allowance.Axial, b.Allowance.Axial) && same(a.Allowance.Radial, b.Allowance.Radial);
    }
};
struct AllowanceKeyHash {
    size_t operator()(const CamGeometryAllowance& a) const {
        return std::hash<const void*>()(a.Geometry.GetInfo().object);
    }
};

// The keys in the order they were first entered, each with its pocket elements.
class PocketMap {
public:
    std::vector<CamGeometryAllowance>& operator[](const CamGeometryAllowance& key) {
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (inserted) entries_.push_back({key, {}});
        return entries_[it->second].second;
    }
    bool Contains(const CamGeometryAllowance& key) const { return index_.count(key) != 0; }
    // Takes the key's list out of the map (empty when it is no key).
    std::vector<CamGeometryAllowance> Take(const CamGeometryAllowance& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return {};
        std::vector<CamGeometryAllowance> list = std::move(entries_[it->second].second);
        entries_[it->second].first.Geometry = CamGeometryWrap();  // marks the entry as taken
        taken_.push_back(it->second);
        index_.erase(it);
        return list;
    }
    template <class F>
    void ForEach(F&& f) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (std::find(taken_.begin(), taken_.end(), i) == taken_.end()) f(entries_[i].first, entries_[i].second);
    }

private:
    std::unordered_map<CamGeometryAllowance, size_t, AllowanceKeyHash, AllowanceKeyEqual> index_;
    std::vector<std::pair<CamGeometryAllowance, std::vector<CamGeometryAllowance>>> entries_;
    std::vector<size_t> taken_;
};

AllowanceData AllowanceOf(BoundingElementParametersAccessor& item) {
    if (item.AllowanceType.GetValue() == 0) return {0, item.Common.GetValue(), DoubleValue(0.0), DoubleValue(0.0)};
    return {1, DoubleValue(0.0), item.Axial.GetValue(), item.Radial.GetValue()};
}

bool IsFaceOrLoop(const GenericObjectInfo& info) { return CF::IsFace(info) || CF::IsLoop(info); }

// Whether the candidate holds the element. A picked face, loop or edge holds
// no other element, though it shares its body with it.
bool HoldsElement(const GenericObjectInfo& element, const GenericObjectInfo& candidate) {
    if (!candidate.object || candidate.object->AsIdentify()) return false;
    return CF::IsParent(element, candidate);
}

void AddBodiesWithAllowance(const CamGeometryAllowance& geometry, std::vector<PkBodyInfoAllowance>& out) {
    for (const PKBodyInfo& body : geometry.Geometry.GetPkInfos()) out.push_back({body, geometry.Allowance});
}

// The filled curve or profile standing for the geometry, else its bodies.
void AddCurveOrProfileOrBodies(const CamGeometryAllowance& geometry, std::vector<PkBodyInfoAllowance>& out) {
    PKBodyInfo filled;
    if (CF::FillCurveOrProfile(geometry.Geometry.GetInfo(), filled))
        out.push_back({filled, geometry.Allowance});
    else
        AddBodiesWithAllowance(geometry, out);
}

std::vector<PkBodyInfoAllowance>& WayList(const CamGeometryAllowance& element, RoughCollectedBodies& out) {
    return element.Way == 0 ? out.ProcessingBodies : out.AvoidBodies;
}

void AddBodyInstanceOnce(const GeometricBody& body, std::vector<PKBodyInfo>& out) {
    PKBodyInfo info;
    if (!body.getInstanceAux(info.body, info.placement)) return;
    if (FindSameBodyInfo(out.begin(), out.end(), info) == out.end()) out.push_back(info);
}

// The body a target face or loop lies on (for a path, the bodies of its
// parents) as a check body.
void AddCarrierCheckBodies(const GenericObjectInfo& info, std::vector<PKBodyInfo>& out) {
    if (auto* path = dynamic_cast<Path2Dto3D*>(info.object)) {
        CParentsArray parents;
        path->GetParents(parents);
        for (CKVObject* parent : parents)
            if (auto* scene = dynamic_cast<SelScnObj*>(parent))
                for (GeometricBody* body : scene->GetSolids())
                    if (body) AddBodyInstanceOnce(*body, out);
        return;
    }
    const IdentifyElem* element = info.object ? info.object->AsIdentify() : nullptr;
    if (element && element->GetBody()) AddBodyInstanceOnce(*element->GetBody(), out);
}

enum class FaceOrientation { Horizontal, Vertical, Inclined };

FaceOrientation Classify(const Vector3d& n, const Vector3d& z) {
    constexpr double eps = 1.1920928955078125e-07;
    const double nl = n.Length(), zl = z.Length();
    const Vector3d c = n.Cross(z);
    const double limit = nl * zl * eps;
    if (zl < eps || nl < eps || (std::fabs(c.x) < limit && std::fabs(c.y) < limit && std::fabs(c.z) < limit))
        return FaceOrientation::Horizontal;
    if (std::fabs(n.Dot(z)) < eps) return FaceOrientation::Vertical;
    return FaceOrientation::Inclined;
}

// The larger of the radial and the axial value (the axial one on a tie).
DoubleValue LargerOf(const AllowanceData& a) {
    const DoubleValue r = a.RadialOrGlobal(), x = a.AxialOrGlobal();
    return r.IsValueGreater(x) ? r : x;
}

// The face a pocket element names, with its body's placement; 0 when there is none.
int PocketFace(const IdentifyElem& element, Matrix4d& placement) {
    int entity = PK_ENTITY_null;
    if (!TopologyInfo(&element).GetEntity(true, entity, placement)) return PK_ENTITY_null;
    if (element.GetIdentifyType() != IdentifyType::Loop) return entity;
    PK_FACE_t face = PK_ENTITY_null;
    if (PK_LOOP_ask_face(entity, &face) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return PK_ENTITY_null;
    }
    return face;
}

double BoxDiagonal(int entity) {
    PK_BOX_t box{};
    if (PK_TOPOL_find_box(entity, &box) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return 0.0;
    }
    return Vector3d(box.coord[3] - box.coord[0], box.coord[4] - box.coord[1], box.coord[5] - box.coord[2]).Length();
}

// The outline grown by the distance. The side the offset takes follows the
// wire's orientation, which a face's boundary does not fix: the grown one is
// the one with the larger extent.
kvpk::UniqueEntityPtr<int> WidenedOutline(int wire, double distance) {
    const double before = BoxDiagonal(wire);
    for (double signedDistance : {distance, -distance}) {
        kvpk::UniqueEntityPtr<int> wider = Algo::WireOutlineCalculator::ExpandOrientation(wire, signedDistance);
        if (wider && BoxDiagonal(wider.get()) > before) return wider;
    }
    return {};
}

// The sheet of the pocket's mouth in global coordinates: the element's own
// contour, or its outline widened by `widen` metres.
kvpk::UniqueEntityPtr<int> PocketSheet(const IdentifyElem& element, double widen) {
    if (widen < 1e-8) {
        Matrix4d placement;
        kvpk::UniqueEntityPtr<int> sheet = Algo::SheetConverter::MakeSheetFromContour(element, placement);
        if (!sheet) return {};
        const kvpk::Transf transf(&placement, true);
        if (!TransformPkBody(sheet, transf.GetPkTransfPtr(), 1e-6)) return {};
        return sheet;
    }
    kvpk::UniqueEntityPtr<int> outline = Algo::WireOutlineCalculator::Get(element);
    if (!outline) return {};
    if (kvpk::UniqueEntityPtr<int> wider = WidenedOutline(outline.get(), widen)) outline = std::move(wider);
    std::vector<kvpk::UniqueEntityPtr<int>> sheets = Algo::SheetConverter::GetFromWire(outline.get(), 0);
    if (sheets.empty()) return {};
    return std::move(sheets.back());
}

// Subtracts the tool from the working body; false (both left as they were,
// the tool deleted) when the kernel refuses.
bool SubtractPad(kvpk::SharedEntityPtr& working, kvpk::UniqueEntityPtr<int> pad) {
    PK_BODY_boolean_o_t options;
    options.function = PK_boolean_subtract_c;
    options.max_tolerance = 1e-5;
    kvpk::Boolean subtract;
    const int target = working.GetEntity();
    const int tool = pad.get();
    if (!subtract.Run(target, 1, &tool, &options)) return false;
    pad.release();
    bool kept = false;
    for (PK_BODY_t body : subtract.TakeBodies()) {
        if (body == target)
            kept = true;
        else
            kvpk::DeleteEntities(1, &body);
    }
    return kept;
}

// Cuts the pocket one element asks for into the working body; the body stays
// as it was when the pocket cannot be made.
void CutPocket(const CamGeometryAllowance& key, const CamGeometryAllowance& element, const Vector3d& mcsZ,
               kvpk::SharedEntityPtr& working) {
    const GenericObjectInfo info = element.Geometry.GetInfo();
    const IdentifyElem* identify = info.object ? info.object->AsIdentify() : nullptr;
    if (!identify) return;
    Matrix4d placement;
    const int face = PocketFace(*identify, placement);
    if (face == PK_ENTITY_null) return;
    KV3D::Axis axis;
    const kvpk::FaceInfo faceInfo(face);
    if (!faceInfo.GetNormal({0.5, 0.5}, axis)) return;
    // The face's normal in global coordinates, where the working body lies.
    const Vector3d n = placement.TransformVector(axis.direction).Normalized();

    const AllowanceData& k = key.Allowance;
    const AllowanceData& e = element.Allowance;
    const double radial = InMillimetres(k.RadialOrGlobal()) - InMillimetres(e.RadialOrGlobal());
    const double axial = InMillimetres(k.AxialOrGlobal()) - InMillimetres(e.AxialOrGlobal());
    double depth = 0.0, widen = 0.0;
    switch (Classify(n, mcsZ)) {
    case FaceOrientation::Vertical: depth = radial, widen = axial; break;
    case FaceOrientation::Horizontal: depth = axial, widen = radial; break;
    case FaceOrientation::Inclined: depth = widen = InMillimetres(LargerOf(k)) - InMillimetres(LargerOf(e)); break;
    }
    if (depth < 1e-8) return;

    kvpk::UniqueEntityPtr<int> sheet = PocketSheet(*identify, widen / 1000.0);
    if (!sheet) return;
    // The pad reaches from the face into the material, as deep as the
    // allowance the face keeps less than its body.
    CF::ExtrudeData extrusion;
    extrusion.Direction = n;
    extrusion.Forward = kvaux::RealParameter(0.0, L"m");
    extrusion.Backward = kvaux::RealParameter(depth / 1000.0, L"m");
    extrusion.Owner = key.Geometry.GetInfo().GetGeometryOwner();
    kvpk::UniqueEntityPtr<int> pad(CF::ExtrudeSheet(sheet.get(), extrusion));
    if (pad && SubtractPad(working, std::move(pad))) CF::FixPkBody(working);
}

// The key's bodies as one body record: its one body, or the union of its
// placed bodies (identity placement). When the union fails the bodies stay
// apart, so that no target is lost. Empty for a key without bodies.
std::vector<PKBodyInfo> KeyBodies(const CamGeometryAllowance& key) {
    std::vector<PKBodyInfo> infos = key.Geometry.GetPkInfos();
    if (infos.size() <= 1) return infos;
    PKBodyInfo united;
    if (CF::UnitePlacedCopies(infos, united)) {
        CF::FixPkBody(united.body);
        return {united};
    }
    const GenericObjectInfo info = key.Geometry.GetInfo();
    const CString text = FormatString(
        L"The %d bodies of \"%ls\" could not be united; their pockets are cut into each of them apart.",
        static_cast<int>(infos.size()), info.object ? info.object->GetName().GetString() : L"");
    KVLog_WriteW(kBodyWarningLevel, text.GetString(), text.GetLength());
    return infos;
}

}  // namespace

bool AllowanceExceeds(const AllowanceData& element, const AllowanceData& parent) {
    const auto greater = [](const DoubleValue& a, const DoubleValue& b) { return InMillimetres(a) > InMillimetres(b); };
    if (element.Type == 0 && parent.Type == 0) return greater(parent.Common, element.Common);
    if (element.Type == 0) return greater(parent.Radial, element.Common) || greater(parent.Axial, element.Common);
    if (parent.Type == 0) return greater(parent.Common, element.Radial) || greater(parent.Common, element.Axial);
    return greater(parent.Radial, element.Radial) || greater(parent.Axial, element.Axial);
}

RoughCollectedBodies CollectRoughBodies(RoughBodySelection selection) {
    RoughCollectedBodies out;
    PocketMap pockets;

    // Bounding elements as geometry records.
    std::vector<CamGeometryAllowance> bounds;
    for (const auto& item : selection.BoundingElements) {
        if (!item) continue;
        CamGeometryAllowance record;
        if (selection.Document)
            record.Geometry = CamGeometryWrap(item->Element.GetObjectInfo(*selection.Document));
        record.Allowance = AllowanceOf(*item);
        record.Way = item->WayProcessing.GetValue();
        bounds.push_back(std::move(record));
    }

    // Pockets: a face or loop goes to the first target, else the first other
    // bounding element, that holds it and leaves more material.
    for (size_t i = 0; i < bounds.size(); ++i) {
        const CamGeometryAllowance& b = bounds[i];
        const GenericObjectInfo info = b.Geometry.GetInfo();
        bool placed = false;
        if (IsFaceOrLoop(info)) {
            for (const CamGeometryAllowance& t : selection.Geometries)
                if (HoldsElement(info, t.Geometry.GetInfo()) && AllowanceExceeds(b.Allowance, t.Allowance)) {
                    pockets[t].push_back(b), placed = true;
                    break;
                }
            for (size_t j = 0; !placed && j < bounds.size(); ++j)
                if (j != i && HoldsElement(info, bounds[j].Geometry.GetInfo()) &&
                    AllowanceExceeds(b.Allowance, bounds[j].Allowance))
                    pockets[bounds[j]].push_back(b), placed = true;
        }
        if (!placed && !pockets.Contains(b)) pockets[EmptyGeometryAllowance].push_back(b);
    }

    // Targets.
    bool partCheck = selection.CollectCheckBodies && selection.MachiningPart;
    for (const CamGeometryAllowance& t : selection.Geometries) {
        const GenericObjectInfo info = t.Geometry.GetInfo();
        if (!dynamic_cast<Profile2Dto3D*>(info.object)) partCheck = false;
        if (selection.CollectCheckBodies && IsFaceOrLoop(info)) {
            bool hasParent = false;
            for (const CamGeometryAllowance& other : selection.Geometries)
                if (&other != &t && HoldsElement(info, other.Geometry.GetInfo())) hasParent = true;
            if (hasParent) continue;  // its parent stands for it
            AddCarrierCheckBodies(info, out.CheckBodies);
        }
        if (!pockets.Contains(t)) AddCurveOrProfileOrBodies(t, out.Bodies);
    }
    if (partCheck)
        for (const CamGeometryWrap& geometry : CamGeometryWrap::Create(*selection.MachiningPart))
            if (!dynamic_cast<Profile2Dto3D*>(geometry.GetInfo().object))
                for (const PKBodyInfo& body : geometry.GetPkInfos()) out.CheckBodies.push_back(body);

    // Bounding elements that pocket nothing stand alone (those that are
    // pocketed themselves are listed once, with their pockets, below).
    for (const CamGeometryAllowance& e : pockets.Take(EmptyGeometryAllowance))
        if (!pockets.Contains(e)) AddCurveOrProfileOrBodies(e, WayList(e, out));

    // Bodies with pockets, worked on global copies of the key's bodies. A
    // bounding element keeps its way: it is machined or avoided, never made a target.
    const Vector3d mcsZ = CF::GetLcs(selection.Mcs).GetZAxis();
    pockets.ForEach([&](const CamGeometryAllowance& key, const std::vector<CamGeometryAllowance>& elements) {
        const bool target = std::any_of(selection.Geometries.begin(), selection.Geometries.end(),
                                        [&](const CamGeometryAllowance& t) { return AllowanceKeyEqual()(t, key); });
        std::vector<PkBodyInfoAllowance>& list = target ? out.Bodies : WayList(key, out);
        for (const CamGeometryAllowance& element : elements) AddCurveOrProfileOrBodies(element, WayList(element, out));
        for (const PKBodyInfo& keyBody : KeyBodies(key)) {
            if (selection.CollectCheckBodies) out.CheckBodies.push_back(keyBody);
            kvpk::SharedEntityPtr working;
            working.SetEntity(CopyAndTransformPkBody(keyBody.body.GetEntity(), &keyBody.placement, 1e-6).release());
            if (working.GetEntity() == PK_ENTITY_null) continue;
            for (const CamGeometryAllowance& element : elements) CutPocket(key, element, mcsZ, working);
            PKBodyInfo pocketed;
            pocketed.body = working;
            list.push_back({pocketed, key.Allowance});
        }
    });

    // Into the machining coordinate system.
    const Matrix4d toMcs = CF::GetLcs(selection.Mcs).GetMapFromGlobal();
    for (PKBodyInfo& body : out.CheckBodies) body.placement = body.placement * toMcs;
    TransformBodyInfoAllowances(out.Bodies, toMcs);
    TransformBodyInfoAllowances(out.ProcessingBodies, toMcs);
    TransformBodyInfoAllowances(out.AvoidBodies, toMcs);
    return out;
}

}  // namespace Kavri::Cam::MW::TriangleBased
