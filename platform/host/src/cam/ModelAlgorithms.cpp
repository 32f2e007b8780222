#include "kavri/host/ModelAlgorithms.h"

#include "KernelHelpers.h"

#include <cmath>

namespace Kavri::Cam::Algorithms {
namespace {

using KVM::SSE::Vector3d;

// Placed bodies as the tag-level algorithms take them: body tags and
// transform tags (made here and deleted with the list).
class PlacedBodies {
public:
    PlacedBodies() = default;
    PlacedBodies(const PlacedBodies&) = delete;
    PlacedBodies& operator=(const PlacedBodies&) = delete;
    ~PlacedBodies() {
        for (int t : transforms_)
            if (t) PK_ENTITY_delete(1, &t);
    }
    void Add(int body, const Matrix4d& placement) {
        if (!body) return;
        bodies_.push_back(body);
        transforms_.push_back(placement.IsIdentity(1e-12) ? 0 : Kernel::MakeTransf(placement));
    }
    void Add(const std::vector<GeometricBody*>& bodies) {
        for (const GeometricBody* b : bodies) Add(b->GetBodyTag(), b->GetTransform());
    }
    const std::vector<int>& Bodies() const { return bodies_; }
    const std::vector<int>& Transforms() const { return transforms_; }

private:
    std::vector<int> bodies_;
    std::vector<int> transforms_;
};

PK_BOX_s PointBox(const Vector3d& global, const LCSystem& system) {
    bool ok = true;
    const Vector3d p = system.GetMapToGlobal().Inverse(&ok).TransformPoint(global);
    return PK_BOX_s{{p.x, p.y, p.z, p.x, p.y, p.z}};
}

PK_BOX_s BoxOf(const SelScnObj& object, const LCSystem& system) {
    PlacedBodies placed;
    placed.Add(object.GetSolids());
    return NABoxCalculator::Get(placed.Bodies(), placed.Transforms(), system);
}

// The element's own body (owned) with its body's placement.
struct ElementBody {
    kvpk::UniqueEntityPtr<int> body;
    Matrix4d placement;
    explicit ElementBody(const IdentifyElem& element)
        : body(Kernel::BodyOfElement(element)),
          placement(element.GetBody() ? element.GetBody()->GetTransform() : Matrix4d::IDENTITY) {}
};

// The vertex's point in global coordinates.
std::optional<Vector3d> VertexPoint(const IdentifyElem& element) {
    if (element.GetIdentifyType() != IdentifyType::Vertex || !element.GetBody()) return std::nullopt;
    PK_POINT_t point = PK_ENTITY_null;
    PK_POINT_sf_t sf{};
    if (PK_VERTEX_ask_point(element.GetEntityTag(), &point) != PK_ERROR_no_errors ||
        PK_POINT_ask(point, &sf) != PK_ERROR_no_errors) {
        Kernel::Flush();
        return std::nullopt;
    }
    const Vector3d p(sf.position.coord[0], sf.position.coord[1], sf.position.coord[2]);
    return element.GetBody()->GetTransform().TransformPoint(p);
}

double RadiusOf(const Vector3d& global, const LCSystem& system) {
    const Vector3d foot = system.ProjectOnZAxis(global);
    return (global - foot).Length();
}

const LCSystem& SystemOf(const MCS* mcs) { return mcs ? mcs->GetLCSystem() : LCSystem::GLOBAL; }

DoubleValue Metres(double v) { return DoubleValue(v, KVUnits::Meter); }

}  // namespace

namespace NABoxCalculator {

PK_BOX_s Get(const Part& part, const LCSystem& system) { return BoxOf(part, system); }
PK_BOX_s Get(const Stock& stock, const LCSystem& system) { return BoxOf(stock, system); }
PK_BOX_s Get(const Fixture& fixture, const LCSystem& system) { return BoxOf(fixture, system); }

PK_BOX_s Get(const IdentifyElem& element, const LCSystem& system) {
    if (auto point = VertexPoint(element)) return PointBox(*point, system);
    const ElementBody made(element);
    PlacedBodies placed;
    placed.Add(made.body.get(), made.placement);
    return Get(placed.Bodies(), placed.Transforms(), system);
}

PK_BOX_s Get(const Path2Dto3D& path, const LCSystem& system) {
    Matrix4d placement;
    PlacedBodies placed;
    placed.Add(path.GetWireBody(placement), placement);
    return Get(placed.Bodies(), placed.Transforms(), system);
}

PK_BOX_s Get(const Profile2Dto3D& profile, const LCSystem& system) {
    PlacedBodies placed;
    placed.Add(profile.GetSheet(), Matrix4d::IDENTITY);
    return Get(placed.Bodies(), placed.Transforms(), system);
}

PK_BOX_s Get(const EuclideanWorkplane& workplane, const LCSystem& system) {
    return PointBox(workplane.GetCommonWorkplanesProp().GetLCSystem().GetOrigin(), system);
}

PK_BOX_s Get(const LCSystem2Dto3D& lcs, const LCSystem& system) { return PointBox(lcs.GetLCSystem().GetOrigin(), system); }

}  // namespace NABoxCalculator

DoubleValue GetMaxRadiusOnZAxis(const Part& part, const MCS* mcs) {
    PlacedBodies placed;
    placed.Add(part.GetSolids());
    return Metres(GetMaxRadiusOnZAxis(placed.Bodies(), placed.Transforms(), SystemOf(mcs)));
}

DoubleValue GetMinRadiusOnZAxis(const Part& part, const MCS* mcs) {
    PlacedBodies placed;
    placed.Add(part.GetSolids());
    return Metres(GetMinRadiusOnZAxis(placed.Bodies(), placed.Transforms(), SystemOf(mcs)));
}

DoubleValue GetMaxRadiusOnZAxis(const Stock& stock, const MCS* mcs) {
    PlacedBodies placed;
    placed.Add(stock.GetSolids());
    return Metres(GetMaxRadiusOnZAxis(placed.Bodies(), placed.Transforms(), SystemOf(mcs)));
}

DoubleValue GetMinRadiusOnZAxis(const Stock& stock, const MCS* mcs) {
    PlacedBodies placed;
    placed.Add(stock.GetSolids());
    return Metres(GetMinRadiusOnZAxis(placed.Bodies(), placed.Transforms(), SystemOf(mcs)));
}

double GetMaxRadiusOnZAxis(const IdentifyElem& element, const LCSystem& system) {
    if (auto point = VertexPoint(element)) return RadiusOf(*point, system);
    const ElementBody made(element);
    PlacedBodies placed;
    placed.Add(made.body.get(), made.placement);
    return GetMaxRadiusOnZAxis(placed.Bodies(), placed.Transforms(), system);
}

double GetMaxRadiusOnZAxis(const EuclideanWorkplane& workplane, const LCSystem& system) {
    return RadiusOf(workplane.GetCommonWorkplanesProp().GetLCSystem().GetOrigin(), system);
}

double GetMaxRadiusOnZAxis(const Profile2Dto3D& profile, const LCSystem& system) {
    PlacedBodies placed;
    placed.Add(profile.GetSheet(), Matrix4d::IDENTITY);
    return GetMaxRadiusOnZAxis(placed.Bodies(), placed.Transforms(), system);
}

namespace WireOutlineCalculator {

kvpk::UniqueEntityPtr<int> Get(const IdentifyElem& element) {
    if (element.GetIdentifyType() == IdentifyType::Vertex) return {};
    const ElementBody made(element);
    if (!made.body) return {};
    return Get(made.body.get(), made.placement);
}

std::vector<kvpk::UniqueEntityPtr<int>> Get(const Profile2Dto3D& profile) {
    std::vector<kvpk::UniqueEntityPtr<int>> wires;
    for (PK_BODY_t wire : profile.GetCurves().GetWires()) wires.emplace_back(Kernel::CopyOf(wire));
    return wires;
}

kvpk::UniqueEntityPtr<int> Get(const PKBodyInfo& body) { return Get(body.body.GetEntity(), body.placement); }

}  // namespace WireOutlineCalculator

namespace SheetConverter {

kvpk::UniqueEntityPtr<int> MakeSheetFromContour(const IdentifyElem& element, Matrix4d& placement) {
    const IdentifyType type = element.GetIdentifyType();
    if (type != IdentifyType::Face && type != IdentifyType::Loop) return {};
    ElementBody made(element);
    if (!made.body) return {};
    if (type == IdentifyType::Loop) {
        // The loop comes as a wire; the sheet is the region it bounds.
        std::vector<kvpk::UniqueEntityPtr<int>> sheets = GetFromWire(made.body.get(), 0);
        if (sheets.empty() || !sheets.back()) return {};
        made.body = std::move(sheets.back());
    }
    placement = made.placement;
    return std::move(made.body);
}

}  // namespace SheetConverter

}  // namespace Kavri::Cam::Algorithms
