// Holders, arbors, mesh solids and tools built from a logic's profiles.

#include "engine/convert/MeshConverter.h"
#include "engine/convert/ToolConverter.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CurveOutlines.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelObject.h"

namespace Kavri::Cam::MW {

namespace {

cadcam::mwRevolvedSolidDefinition<double> Revolve(const Geometry2D::Curve& profile, double baseHeight) {
    return cadcam::mwRevolvedSolidDefinition<double>(MakeMwContour(profile, baseHeight), 1);
}

double InMetres(const kvaux::RealParameter& value) { return value.GetValueAs(KVUnits::Meter); }

using PartPtr = cadcam::mwGenericRevolvedTool::PartPtr;

// The two parts of a tool (cutting first) as its logic describes them with
// the part mask; nothing when either request goes unanswered.
struct PartRequests {
    PartRequests(Tool& tool, uint32_t mask)
        : cutting(&tool, 0, mask, ToolPartSide::Cutting), nonCutting(&tool, 0, mask, ToolPartSide::NonCutting) {}
    bool Fill() { return cutting.Fill() && nonCutting.Fill(); }
    ToolGeometryRequest cutting;
    ToolGeometryRequest nonCutting;
};

std::vector<const GeometricBody*> BodiesOf(const ToolGeometryRequest& request) {
    std::vector<const GeometricBody*> bodies;
    for (const auto& body : request.bodies)
        if (body) bodies.push_back(body.get());
    return bodies;
}

// The generic tool of two revolved profiles standing on height 0.
cadcam::mwGenericRevolvedTool ProfileTool(Tool& tool, const PartRequests& requests) {
    std::vector<PartPtr> parts{PartPtr(new cadcam::mwCuttingPartDefinition<double>(Revolve(requests.cutting.contour, 0.0))),
                               PartPtr(new cadcam::mwNonCuttingPartDefinition<double>(
                                   Revolve(requests.nonCutting.contour, 0.0)))};
    const Holder holder = MakeHolder(tool);
    const Arbor arbor = MakeArbor(tool);
    return cadcam::mwGenericRevolvedTool(holder, arbor, parts, 1);
}

}  // namespace

Arbor MakeArbor(const Tool& tool) {
    const ToolShankProp& shank = tool.GetToolShankProp();
    if (!shank.HasShank()) return Arbor(1);
    return Arbor(Revolve(shank.GetContour(false), 0.0));
}

double HolderBase(const Tool& tool) {
    const double height = InMetres(tool.GetAssemblyProp().GetToolHeight());
    if (!(height > 0.0)) return 0.0;
    const KVRect own = tool.GetContour().GetBoundRect();
    double base = height - (own.upper - own.lower);
    if (tool.GetToolShankProp().HasShank()) base -= InMetres(tool.GetToolShankProp().GetLength());
    return base;
}

Geometry2D::Curve HolderOnItsExtension(const Tool& tool) {
    Geometry2D::Curve holder = tool.GetHolderProp().GetContour(true);
    KVM::SSE::Matrix3d up;
    up(2, 1) = Tools::ExtensionHeightAsMounted(tool);
    holder *= up;
    return holder;
}

Holder MakeHolder(const Tool& tool) {
    const ToolHolderProp& holder = tool.GetHolderProp();
    const ToolExtensionProp& extension = tool.GetExtensionProp();
    const bool hasHolder = holder.HasHolder(), hasExtension = extension.HasExtension();
    if (!hasHolder && !hasExtension) return Holder(1);

    const double base = HolderBase(tool);
    Geometry2D::Curve profile;
    if (hasHolder && hasExtension) {
        if (holder.GetCreateType() == 0 || extension.GetCreateType() == 0) {
            // Parts made of bodies: the host's holder and extension carry
            // none, so the holder is the (empty) mesh of what they have.
            return Holder(cadcam::mwMeshSolidDefinition<double>(cadcam::mwTMesh<double>(1)));
        }
        profile = GeometryHelper::GetOutlineCurve(extension.GetContour(true), HolderOnItsExtension(tool));
    } else {
        profile = hasExtension ? extension.GetContour(true) : holder.GetContour(true);
    }
    return Holder(Revolve(profile, base));
}

cadcam::mwMeshSolidDefinition<double> MakeMeshSolid(int units, const std::vector<const GeometricBody*>& bodies,
                                                     FacetParams params) {
    std::vector<int> tags, transforms;
    std::vector<KVM::SSE::Matrix4d> placements;
    for (const GeometricBody* body : bodies) {
        int tag = 0, transform = 0;
        if (!body || !body->GetInstance(&tag, &transform, nullptr)) continue;
        tags.push_back(tag);
        transforms.push_back(transform);
        placements.push_back(body->GetTransform());
    }
    cadcam::mwTMesh<double> mesh(1);
    if (!tags.empty()) {
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get(tags, transforms, LCSystem::GLOBAL);
        const KVM::SSE::Matrix4d lift = KVM::SSE::Matrix4d::Translation({0.0, 0.0, -box.coord[2]});
        for (size_t i = 0; i < tags.size(); ++i) {
            // Each body in its place, then lifted with the others.
            const KVM::SSE::Matrix4d placement = placements[i] * lift;
            const mwMeshArray parts = MeshConverter::FacetBody(tags[i], &placement, params);
            for (const auto& part : parts.GetMeshes()) mesh.Append(part);
        }
    }
    mesh.SetUnits(units);
    return cadcam::mwMeshSolidDefinition<double>(mesh);
}

cadcam::mwGenericRevolvedTool MakeShapedTool(Tool& tool, const ShapedToolFacets& facets, mwGeoLib* geoLib) {
    Tools2::ShapedMillParametersAccessor accessor(&tool.GetParameters());
    const CKVBodyRepresentation* model = nullptr;
    if (CKvw32Doc* document = tool.GetDocument())
        model = dynamic_cast<const CKVBodyRepresentation*>(accessor.ProfileModel.GetObjectInfo(*document).object);

    if (!model) {
        PartRequests requests(tool, ToolGeometryParts::Contour);
        if (!requests.Fill()) return cadcam::mwGenericRevolvedTool(1);
        return ProfileTool(tool, requests);
    }
    PartRequests requests(tool, ToolGeometryParts::Bodies);
    if (!requests.Fill()) return cadcam::mwGenericRevolvedTool(1);
    std::vector<PartPtr> parts{
        PartPtr(new cadcam::mwCuttingPartDefinition<double>(MakeMeshSolid(1, BodiesOf(requests.cutting), facets.first))),
        PartPtr(new cadcam::mwNonCuttingPartDefinition<double>(
            MakeMeshSolid(1, BodiesOf(requests.nonCutting), facets.second)))};
    if (geoLib) {
        geoLib->GetMachParam().SetToolGeometryForNonCuttingPart(1);
        geoLib->GetMachParam().SetToolGeometryForCuttingPart(1);
    }
    const Holder holder = MakeHolder(tool);
    const Arbor arbor = MakeArbor(tool);
    return cadcam::mwGenericRevolvedTool(holder, arbor, parts, 1);
}

MwToolPtr ConvertShapedMillTool(Tool& tool, const ShapedToolFacets& facets, mwGeoLib* geoLib) {
    return ToToolPtr(MakeShapedTool(tool, facets, geoLib));
}

MwToolPtr MakeRevolvedTool(Tool& tool) {
    PartRequests requests(tool, ToolGeometryParts::Contour);
    if (!requests.Fill()) return ToToolPtr(cadcam::mwGenericRevolvedTool(1));
    return ToToolPtr(ProfileTool(tool, requests));
}

}  // namespace Kavri::Cam::MW
