#include "kavri/scene/coin/SceneRenderer.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Units.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/pk/pk.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/HostManipulators.h"
#include "kavri/scene/LinConv.h"

#include <GL/gl.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/details/SoFaceDetail.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDepthBuffer.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPolygonOffset.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <numbers>
#include <set>

namespace Kavri::Scene::Coin {
using KVM::SSE::Vector3d;
namespace M = Kavri::Cam::MW::Manipulators;

namespace {
// Coin once per process; its own warnings about a missing GLX context (ours
// is EGL) are no news.
void InitCoin() {
    static const bool done = [] {
        SoDB::init();
        SoDebugError::setHandlerCallback(
            [](const SoError* error, void*) {
                const char* text = error->getDebugString().getString();
                if (std::strstr(text, "glxglue") || std::strstr(text, "GLX")) return;
                std::cerr << "Coin: " << text << '\n';
            },
            nullptr);
        return true;
    }();
    (void)done;
}

SbVec3f F(const Vector3d& v) { return SbVec3f(float(v.x), float(v.y), float(v.z)); }

SbColor ColorRef(int colorRef) {
    const auto c = Kavri::Color::FromColorRef(colorRef);
    return SbColor(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
}

SbColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return SbColor(r / 255.0f, g / 255.0f, b / 255.0f); }

// A faceted body: points, normals and triangles, the face of each triangle.
struct BodyMesh {
    std::vector<SbVec3f> points;
    std::vector<SbVec3f> normals;
    std::vector<int32_t> indices;  // three and -1 per triangle
    std::vector<int> faces;
};

BodyMesh Facet(const GeometricBody& body) {
    BodyMesh mesh;
    int tag = 0, transf = 0;
    if (!body.GetInstance(&tag, &transf, nullptr)) return mesh;
    PK_TOPOL_facet_o_t options;
    options.surface_plane_ang = 0.2;
    options.curve_chord_ang = 0.2;
    PK_TOPOL_facet_r_t facets{};
    if (PK_TOPOL_facet(1, &tag, &transf, &options, &facets) == PK_ERROR_no_errors) {
        for (int i = 0; i < facets.n_points; ++i) {
            mesh.points.emplace_back(float(facets.points[3 * i]), float(facets.points[3 * i + 1]), float(facets.points[3 * i + 2]));
            mesh.normals.emplace_back(float(facets.normals[3 * i]), float(facets.normals[3 * i + 1]),
                                      float(facets.normals[3 * i + 2]));
        }
        for (int t = 0; t < facets.n_triangles; ++t) {
            mesh.indices.insert(mesh.indices.end(), {facets.triangles[3 * t], facets.triangles[3 * t + 1], facets.triangles[3 * t + 2], -1});
            mesh.faces.push_back(facets.faces[t]);
        }
        PK_TOPOL_facet_r_f(&facets);
    }
    kvpk::concurrency::Manager::flushLastError(false);
    return mesh;
}

SoSeparator* MeshNode(const std::vector<SbVec3f>& points, const std::vector<SbVec3f>* normals,
                      const std::vector<int32_t>& indices) {
    auto* group = new SoSeparator;
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, static_cast<int>(points.size()), points.data());
    group->addChild(coords);
    if (normals) {
        auto* n = new SoNormal;
        n->vector.setValues(0, static_cast<int>(normals->size()), normals->data());
        group->addChild(n);
        auto* binding = new SoNormalBinding;
        binding->value = SoNormalBinding::PER_VERTEX_INDEXED;
        group->addChild(binding);
    }
    auto* faces = new SoIndexedFaceSet;
    faces->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
    if (normals) faces->normalIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
    group->addChild(faces);
    return group;
}

SoSeparator* Lines(const std::vector<std::vector<Vector3d>>& lines, float width, unsigned short pattern = 0xFFFF) {
    auto* group = new SoSeparator;
    auto* style = new SoDrawStyle;
    style->lineWidth = width;
    style->linePattern = pattern;
    group->addChild(style);
    auto* coords = new SoCoordinate3;
    auto* set = new SoLineSet;
    int n = 0, k = 0;
    for (const auto& line : lines) {
        if (line.size() < 2) continue;
        for (const Vector3d& p : line) coords->point.set1Value(n++, F(p));
        set->numVertices.set1Value(k++, static_cast<int>(line.size()));
    }
    group->addChild(coords);
    group->addChild(set);
    return group;
}

// The edges of a faceted body where two of its faces meet, or where the
// facets end: the body's outline. Facets of different faces do not share
// their points, so edges are matched by position.
std::vector<std::vector<Vector3d>> OutlineEdges(const BodyMesh& mesh) {
    using Key = std::array<long long, 3>;
    const auto key = [&mesh](int32_t i) {
        const SbVec3f& p = mesh.points[static_cast<size_t>(i)];
        return Key{std::llround(p[0] * 1e6), std::llround(p[1] * 1e6), std::llround(p[2] * 1e6)};
    };
    struct Use {
        int32_t a, b;
        int face;
        int count = 0;
        bool faces = false;  // met by facets of more than one face
    };
    std::map<std::pair<Key, Key>, Use> edges;
    for (size_t t = 0; 4 * t + 2 < mesh.indices.size(); ++t) {
        const int face = t < mesh.faces.size() ? mesh.faces[t] : 0;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = mesh.indices[4 * t + static_cast<size_t>(k)];
            const int32_t b = mesh.indices[4 * t + static_cast<size_t>((k + 1) % 3)];
            Key ka = key(a), kb = key(b);
            if (kb < ka) std::swap(ka, kb);
            if (ka == kb) continue;
            auto [it, added] = edges.try_emplace({ka, kb}, Use{a, b, face});
            ++it->second.count;
            if (!added && it->second.face != face) it->second.faces = true;
        }
    }
    std::vector<std::vector<Vector3d>> lines;
    const auto point = [&mesh](int32_t i) {
        const SbVec3f& p = mesh.points[static_cast<size_t>(i)];
        return Vector3d(p[0], p[1], p[2]);
    };
    for (const auto& [ends, use] : edges)
        if (use.faces || use.count == 1) lines.push_back({point(use.a), point(use.b)});
    return lines;
}

SoSeparator* At(const Vector3d& point, SoNode* shape) {
    auto* group = new SoSeparator;
    auto* move = new SoTranslation;
    move->translation = F(point);
    group->addChild(move);
    group->addChild(shape);
    return group;
}

SoSphere* Sphere(double radius) {
    auto* s = new SoSphere;
    s->radius = float(radius);
    return s;
}

// A cone of the height along the direction, its base at the point.
SoSeparator* Cone(const Vector3d& base, const Vector3d& direction, double radius, double height) {
    auto* group = new SoSeparator;
    auto* transform = new SoTransform;
    transform->rotation = SbRotation(SbVec3f(0, 1, 0), F(direction.Normalized()));
    transform->translation = F(base + direction.Normalized() * (height / 2));
    group->addChild(transform);
    auto* cone = new SoCone;
    cone->bottomRadius = float(radius);
    cone->height = float(height);
    group->addChild(cone);
    return group;
}

std::vector<Vector3d> Rectangle(const Vector3d& centre, const Vector3d& u, const Vector3d& v) {
    return {centre - u - v, centre + u - v, centre + u + v, centre - u + v, centre - u - v};
}

std::vector<Vector3d> Circle(const Vector3d& centre, const Vector3d& u, const Vector3d& v, double radius) {
    std::vector<Vector3d> points;
    for (int i = 0; i <= 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64;
        points.push_back(centre + u * (radius * std::cos(a)) + v * (radius * std::sin(a)));
    }
    return points;
}

SoSeparator* Quad(const Vector3d& centre, const Vector3d& u, const Vector3d& v) {
    const std::vector<SbVec3f> p{F(centre - u - v), F(centre + u - v), F(centre + u + v), F(centre - u + v)};
    return MeshNode(p, nullptr, {0, 1, 2, 3, -1});
}

std::vector<Vector3d> WirePoints(int wire) {
    std::vector<Vector3d> points;
    if (!wire) return points;
    kvpk::WireAccessor accessor(wire);
    const double length = accessor.FindLength();
    for (int i = 0; i <= 64 && length > 0; ++i) {
        Vector3d p, t;
        if (accessor.EvalByLength(length * i / 64, p, t)) points.push_back(p);
    }
    kvpk::concurrency::Manager::flushLastError(false);
    return points;
}

void ClearDepth(void*, SoAction* action) {
    if (action->isOfType(SoGLRenderAction::getClassTypeId())) glClear(GL_DEPTH_BUFFER_BIT);
}

SoCallback* DepthClear() {
    auto* cb = new SoCallback;
    cb->setCallback(ClearDepth, nullptr);
    return cb;
}

// The depth test of a path's lines, their depth taken a hair towards the
// eye (about a twentieth of a millimetre on a part of 100 mm) so that a line
// lying on a face is in front of it, not in and out of it.
SoDepthBuffer* PathDepth(SoDepthBuffer::DepthWriteFunction function) {
    auto* depth = new SoDepthBuffer;
    depth->function = function;
    depth->write = function != SoDepthBuffer::GREATER;
    depth->range.setValue(0.0f, 0.9995f);
    return depth;
}

SoPickStyle* Unpickable() {
    auto* style = new SoPickStyle;
    style->style = SoPickStyle::UNPICKABLE;
    return style;
}
}  // namespace

struct SceneRenderer::Impl {
    DocumentScene& scene;
    OffscreenContext context;
    uint32_t cacheContext = 0;
    SoOrthographicCamera* camera = nullptr;
    SoDirectionalLight* headlight = nullptr;  // follows the camera
    SoSeparator* normal = nullptr;  // the picture
    SoSeparator* ids = nullptr;     // the id picture
    // Groups, each in both pictures.
    struct Group {
        SoSeparator* normal = nullptr;
        SoSeparator* ids = nullptr;
        void Clear() {
            normal->removeAllChildren();
            ids->removeAllChildren();
        }
    };
    Group bodies, stock, zones, stages, visuals, highlight, shapes, grips;
    SoSeparator* labels = nullptr;

    // Items: their id colours and names.
    std::vector<std::string> idNames{""};
    std::map<const void*, uint32_t> itemIds;

    std::map<PK_BODY_t, BodyMesh> meshes;
    std::map<const SoNode*, std::pair<CKVBodyRepresentation*, const GeometricBody*>> bodyNodes;
    int faceted = 0;
    bool built = false;

    // What was built of things that change.
    struct ManipState {
        uint64_t version;
        double scale;
        SoSeparator* shapeNormal;
        SoSeparator* shapeIds;
        SoSeparator* gripNormal;
        SoSeparator* gripIds;
    };
    std::map<const mnp3d::Manip*, ManipState> manips;
    std::vector<const mnp3d::Manip*> manipOrder;
    size_t stageCount = size_t(-1);
    float feedWidth = 0.0f;  // the width the stages were built with
    float feedOpacity = 1.0f;  // and their opacity
    std::vector<std::pair<ObjectIdentity, bool>> visualState;

    explicit Impl(DocumentScene& s) : scene(s) {}

    uint32_t IdOf(const void* key, const std::string& name) {
        auto it = itemIds.find(key);
        if (it != itemIds.end() && idNames[it->second] == name) return it->second;
        const auto id = static_cast<uint32_t>(idNames.size());
        idNames.push_back(name);
        itemIds[key] = id;
        return id;
    }

    static SbColor IdColor(uint32_t id) { return Rgb(id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF); }

    static SoBaseColor* BaseColor(const SbColor& c) {
        auto* b = new SoBaseColor;
        b->rgb = c;
        return b;
    }

    static SoMaterial* Material(const SbColor& c, float transparency = 0.0f, bool emissive = false) {
        auto* m = new SoMaterial;
        m->diffuseColor = c;
        m->transparency = transparency;
        if (emissive) m->emissiveColor = c;
        return m;
    }

    // Adds the shape to both pictures: with its look, and in its id colour.
    static void AddBoth(SoSeparator* normalGroup, SoSeparator* idGroup, SoNode* look, SoNode* shape, uint32_t id) {
        auto* n = new SoSeparator;
        n->addChild(look);
        n->addChild(shape);
        normalGroup->addChild(n);
        auto* i = new SoSeparator;
        i->addChild(BaseColor(IdColor(id)));
        i->addChild(shape);
        idGroup->addChild(i);
    }

    void MakeGroup(Group& g, bool pickable) {
        g.normal = new SoSeparator;
        g.ids = new SoSeparator;
        if (!pickable) {
            g.normal->addChild(Unpickable());
            g.ids->addChild(Unpickable());
        }
    }

    void BuildRoots() {
        normal = new SoSeparator;
        normal->ref();
        ids = new SoSeparator;
        ids->ref();
        camera = new SoOrthographicCamera;
        for (SoSeparator* root : {normal, ids}) root->addChild(camera);
        auto* hints = new SoShapeHints;
        hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
        hints->shapeType = SoShapeHints::UNKNOWN_SHAPE_TYPE;
        // A light from above and one from over the viewer's shoulder: faces
        // turned to the viewer read lit from any side, while together the
        // lights stay below full strength on a face turned to both, so that a
        // light face keeps its colour on the white background.
        auto* light = new SoDirectionalLight;
        light->direction = SbVec3f(-0.3f, 0.5f, -1.0f);
        light->intensity = 0.4f;
        headlight = new SoDirectionalLight;
        headlight->intensity = 0.6f;
        normal->addChild(hints);
        normal->addChild(light);
        normal->addChild(headlight);
        auto* flat = new SoLightModel;
        flat->model = SoLightModel::BASE_COLOR;
        ids->addChild(hints);
        ids->addChild(flat);
        for (Group* g : {&bodies, &zones, &stages, &visuals, &highlight, &stock, &shapes, &grips})
            MakeGroup(*g, g == &bodies);
        // The stock has no id: its id group is only kept in the graph.
        auto* none = new SoSwitch;
        none->whichChild = SO_SWITCH_NONE;
        none->addChild(stock.ids);
        ids->addChild(none);
        auto* offset = new SoPolygonOffset;
        highlight.normal->addChild(offset);
        for (Group* g : {&bodies, &zones, &stages, &visuals, &highlight}) {
            normal->addChild(g->normal);
            ids->addChild(g->ids);
        }
        // The stock is see-through: drawn last of the model, not in the id picture.
        normal->addChild(stock.normal);
        // Manipulators on top of everything, their handles on top of their shapes.
        for (SoSeparator* root : {normal, ids}) root->addChild(DepthClear());
        normal->addChild(shapes.normal);
        ids->addChild(shapes.ids);
        for (SoSeparator* root : {normal, ids}) root->addChild(DepthClear());
        normal->addChild(grips.normal);
        ids->addChild(grips.ids);
        labels = new SoSeparator;
        labels->addChild(Unpickable());
        normal->addChild(labels);
    }

    const BodyMesh& MeshOf(const GeometricBody& body) {
        const PK_BODY_t tag = body.GetBodyTag();
        auto it = meshes.find(tag);
        if (it == meshes.end()) {
            it = meshes.emplace(tag, Facet(body)).first;
            ++faceted;
        }
        return it->second;
    }

    void BuildModel() {
        for (const BodyItem& item : scene.GetBodies()) {
            const bool isStock = item.role == "stock";
            const SbColor colour = isStock ? Rgb(170, 170, 160) : item.role == "part" ? Rgb(150, 170, 200)
                                           : item.role == "fixture" ? Rgb(120, 120, 120) : Rgb(180, 160, 120);
            const uint32_t id = IdOf(item.object, "body " + item.name);
            for (int b = 0; b < item.object->GetBodyCount(); ++b) {
                const GeometricBody* body = item.object->GetBody(b);
                if (!body) continue;
                const BodyMesh& mesh = MeshOf(*body);
                if (mesh.indices.empty()) continue;
                if (isStock) {
                    // A faint outline: the stock neither hides the part nor the path inside it.
                    auto* n = new SoSeparator;
                    n->addChild(BaseColor(colour));
                    n->addChild(Lines(OutlineEdges(mesh), 1.0f));
                    stock.normal->addChild(n);
                    continue;
                }
                SoSeparator* shape = MeshNode(mesh.points, &mesh.normals, mesh.indices);
                bodyNodes[shape->getChild(shape->getNumChildren() - 1)] = {item.object, body};
                AddBoth(bodies.normal, bodies.ids, Material(colour), shape, id);
            }
        }
        for (Kavri::Cam::SafetyZone* zone : scene.GetZones()) {
            const LCSystem lcs = zone->GetGeomLCS(false);
            const uint32_t colour = zone->GetBaseProp().GetColor();
            const SbColor c = Rgb((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
            const uint32_t id = IdOf(zone, "zone " + scene.NameOf(zone));
            if (zone->GetType() == static_cast<int>(Kavri::Cam::SafetyZoneType::Plane)) {
                const double l = zone->GetPlaneProp().GetPlaneLength().GetValueAs(KVUnits::Meter) / 2;
                const double w = zone->GetPlaneProp().GetPlaneWidth().GetValueAs(KVUnits::Meter) / 2;
                AddBoth(zones.normal, zones.ids, Material(c, float(zone->GetPlaneProp().GetTransparency())),
                        Quad(lcs.GetOrigin(), lcs.GetXAxis().Normalized() * l, lcs.GetYAxis().Normalized() * w), id);
            } else {
                const double r = zone->GetPointProp().GetVisualSize().GetValueAs(KVUnits::Meter) / 2;
                AddBoth(zones.normal, zones.ids, Material(c), At(lcs.GetOrigin(), Sphere(r > 0 ? r : 0.002)), id);
            }
        }
        for (Kavri::Cam::MCS* mcs : scene.GetSystems()) {
            const LCSystem& l = mcs->GetLCSystem();
            const uint32_t id = IdOf(mcs, "system " + scene.NameOf(mcs));
            const Vector3d axes[3] = {l.GetXAxis(), l.GetYAxis(), l.GetZAxis()};
            for (int a = 0; a < 3; ++a)
                AddBoth(zones.normal, zones.ids, BaseColor(ColorRef(mnp3d::LcsPart::DefAxisColor(a))),
                        Lines({{l.GetOrigin(), l.GetOrigin() + axes[a].Normalized() * 0.02}}, 2.0f), id);
        }
    }

    // How the feeds are drawn: 2.5 px wide, thinner where the path is so dense
    // (a finishing pass over a whole face) that thick lines would cover the
    // part, and see-through where even lines of one pixel would (the passes
    // of a whole job), so that the part's shading stays readable under them.
    struct FeedLook {
        float width;
        float opacity;
    };
    FeedLook FeedLookFor(double metresPerPixel, int width, int height) const {
        constexpr double kReadable = 0.15;  // the share of the picture lines may cover
        double length = 0.0;
        for (const StageItem& stage : scene.GetStages())
            for (const auto& line : stage.feeds)
                for (size_t i = 1; i < line.size(); ++i) length += (line[i] - line[i - 1]).Length();
        const double onePixel = std::max(length / metresPerPixel / (double(width) * height), 1e-9);
        return {float(std::clamp(kReadable / onePixel, 1.0, 2.5)), float(std::clamp(kReadable / onePixel, 0.3, 1.0))};
    }

    void BuildStages(FeedLook look) {
        const float width = look.width;
        if (scene.GetStages().size() == stageCount && width == feedWidth && look.opacity == feedOpacity) return;
        stages.Clear();
        for (const StageItem& stage : scene.GetStages()) {
            const uint32_t id = IdOf(&stage, "stage " + stage.name);
            // A path runs on the part's faces and, where it cuts below the
            // finished part (a thread's passes), inside it: the pieces a face
            // hides are drawn first, thinner and lighter, where a body lies in
            // front of them.
            auto* hidden = new SoSeparator;
            hidden->addChild(PathDepth(SoDepthBuffer::GREATER));
            hidden->addChild(BaseColor(Rgb(90, 140, 255)));
            hidden->addChild(Lines(stage.feeds, width * 0.6f));
            hidden->addChild(BaseColor(Rgb(255, 120, 120)));
            hidden->addChild(Lines(stage.rapids, 1.0f, 0xF0F0));
            stages.normal->addChild(hidden);
            // Feeds solid and thick enough to read; rapids dashed, in a colour of their own.
            stages.normal->addChild(PathDepth(SoDepthBuffer::LESS));
            AddBoth(stages.normal, stages.ids, Material(Rgb(20, 60, 200), 1.0f - look.opacity, true),
                    Lines(stage.feeds, width), id);
            AddBoth(stages.normal, stages.ids, BaseColor(Rgb(220, 40, 40)), Lines(stage.rapids, 1.5f, 0xF0F0), id);
        }
        stageCount = scene.GetStages().size();
        feedWidth = width;
        feedOpacity = look.opacity;
    }

    void BuildVisuals() {
        std::vector<std::pair<ObjectIdentity, bool>> now;
        for (const auto& [identity, entry] : scene.GetVisualEntries())
            now.emplace_back(identity, entry.object->IsVisible() && entry.state.visible != 0);
        if (now == visualState) return;
        visualState = now;
        visuals.Clear();
        for (const auto& [identity, entry] : scene.GetVisualEntries()) {
            if (!entry.object->IsVisible() || !entry.state.visible) continue;
            const uint32_t id = IdOf(entry.object, "visual " + std::to_string(identity.serial));
            auto* parts = entry.object->GetParts();
            if (!parts) continue;
            const auto m = entry.object->GetTransform();
            parts->Reset();
            while (parts->MoveNext()) {
                IVisualObjectPart* part = parts->Current();
                const IVisualMesh* mesh = part ? part->GetMesh() : nullptr;
                if (!mesh || !mesh->HasAttribute(0)) continue;
                const float* p = mesh->GetAttributeData(0);
                const float* nrm = mesh->HasAttribute(1) ? mesh->GetAttributeData(1) : nullptr;
                std::vector<SbVec3f> points, normals;
                for (uint32_t v = 0; v < mesh->GetVertexCount(); ++v) {
                    const float x = p[3 * v], y = p[3 * v + 1], z = p[3 * v + 2];
                    points.emplace_back(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                                        x * m[2] + y * m[6] + z * m[10] + m[14]);
                    if (nrm) normals.emplace_back(nrm[3 * v], nrm[3 * v + 1], nrm[3 * v + 2]);
                }
                std::vector<int32_t> indices;
                const uint32_t* index = mesh->GetIndexData();
                for (uint32_t t = 0; t + 2 < mesh->GetIndexCount(); t += 3) {
                    if (index[t] >= points.size() || index[t + 1] >= points.size() || index[t + 2] >= points.size()) continue;
                    indices.insert(indices.end(), {int32_t(index[t]), int32_t(index[t + 1]), int32_t(index[t + 2]), -1});
                }
                const auto c = part->GetColor();
                SoSeparator* shape = MeshNode(points, nrm ? &normals : nullptr, indices);
                if (!mesh->HasAttribute(2)) {
                    AddBoth(visuals.normal, visuals.ids, Material(SbColor(c[0], c[1], c[2]), c[3]), shape, id);
                    continue;
                }
                // A mesh with colours of its own (a simulated body: the stock's colour and
                // the cuts' colours) shows them; its id picture stays in its id colour.
                const float* rgb = mesh->GetAttributeData(2);
                std::vector<SbColor> colours;
                for (uint32_t v = 0; v < mesh->GetVertexCount(); ++v)
                    colours.emplace_back(rgb[3 * v], rgb[3 * v + 1], rgb[3 * v + 2]);
                auto* look = new SoSeparator;
                auto* material = Material(SbColor(c[0], c[1], c[2]), c[3]);
                material->diffuseColor.setValues(0, static_cast<int>(colours.size()), colours.data());
                look->addChild(material);
                auto* binding = new SoMaterialBinding;
                binding->value = SoMaterialBinding::PER_VERTEX_INDEXED;
                look->addChild(binding);
                look->addChild(shape);
                visuals.normal->addChild(look);
                auto* plain = new SoSeparator;
                plain->addChild(BaseColor(IdColor(id)));
                plain->addChild(shape);
                visuals.ids->addChild(plain);
            }
        }
    }

    void BuildHighlight() {
        highlight.normal->removeAllChildren();
        highlight.normal->addChild(new SoPolygonOffset);
        for (const CKVObject* object : scene.GetHighlighted()) {
            std::vector<std::pair<const GeometricBody*, int>> wanted;  // a body, a face (0: all)
            if (auto* element = dynamic_cast<const AddSelScnObj*>(object)) {
                if (element->AsIdentify()->GetIdentifyType() == IdentifyType::Face)
                    wanted.emplace_back(element->GetOwnerBody(), element->GetEntity());
            } else if (auto* body = dynamic_cast<const CKVBodyRepresentation*>(object)) {
                for (int b = 0; b < body->GetBodyCount(); ++b) wanted.emplace_back(body->GetBody(b), 0);
            }
            for (auto [body, face] : wanted) {
                if (!body) continue;
                const BodyMesh& mesh = MeshOf(*body);
                std::vector<int32_t> indices;
                for (size_t t = 0; t < mesh.faces.size(); ++t)
                    if (!face || mesh.faces[t] == face) indices.insert(indices.end(), mesh.indices.begin() + 4 * t, mesh.indices.begin() + 4 * t + 4);
                auto* n = new SoSeparator;
                n->addChild(Material(Rgb(255, 140, 0), 0.0f, true));
                n->addChild(MeshNode(mesh.points, &mesh.normals, indices));
                highlight.normal->addChild(n);
            }
        }
    }

    // The shape and the handles of one manipulator; sizes in pixels become
    // metres at the picture's scale.
    void BuildManip(const mnp3d::Manip& manip, ManipState& state, double scale) {
        state.shapeNormal->removeAllChildren();
        state.shapeIds->removeAllChildren();
        state.gripNormal->removeAllChildren();
        state.gripIds->removeAllChildren();
        if (!manip.IsVisible()) return;
        const uint32_t shapeId = IdOf(&manip, "manipulator " + manip.GetName());
        auto shape = [&](SoNode* look, SoNode* node) { AddBoth(state.shapeNormal, state.shapeIds, look, node, shapeId); };
        const SbColor handleColour = Rgb(255, 200, 0);

        if (auto* frame = dynamic_cast<const mnp3d::CoordSystemManipBase*>(&manip)) {
            const auto map = frame->GetDynamicMap();
            const Vector3d origin = LinConv::UserToModelPoint(manip.GetDocument(), map.GetTranslation());
            if (auto* plane = dynamic_cast<const Kavri::Cam::UI::PlaneManipDriver*>(&manip); plane && plane->IsPlaneVisible()) {
                const int a = plane->GetAxis();
                const Vector3d u = map.GetRow((a + 1) % 3).Normalized() * (plane->GetPlaneLength() / 2);
                const Vector3d v = map.GetRow((a + 2) % 3).Normalized() * (plane->GetPlaneWidth() / 2);
                const auto c = plane->GetPlaneColor();
                shape(Material(Rgb(c.red, c.green, c.blue), float(plane->GetPlaneTransparency())), Quad(origin, u, v));
            }
            if (frame->GetPointElem().IsVisible())
                for (int a = 0; a < 3; ++a)
                    shape(BaseColor(ColorRef(mnp3d::LcsPart::DefAxisColor(a))),
                          Lines({{origin, origin + map.GetRow(a).Normalized() * (40 * scale)}}, 2.0f));
        } else if (auto* axial = dynamic_cast<const M::AxialManipBase*>(&manip)) {
            const auto& basis = axial->GetBasis();
            const int a = axial->GetAxis();
            const Vector3d dir = basis.GetRow(a).Normalized();
            const Vector3d u = basis.GetRow((a + 1) % 3).Normalized();
            const Vector3d v = basis.GetRow((a + 2) % 3).Normalized();
            const Vector3d o = basis.GetTranslation();
            const auto c = axial->GetColor();
            const SbColor colour = Rgb(c.red, c.green, c.blue);
            const double top = axial->GetTopTranslationPart().GetOffset();
            if (auto* ring = dynamic_cast<const M::BoundingHollowCylinderManip*>(&manip)) {
                const double bottom = ring->IsZeroThickness() ? top : ring->GetBottomPart()->GetOffset();
                std::vector<std::vector<Vector3d>> circles;
                for (double level : {top, bottom})
                    for (double d : {ring->GetOuterPart().GetDiameter(), ring->GetInnerPart().GetDiameter()})
                        if (d > 0) circles.push_back(Circle(o + dir * level, u, v, d / 2));
                shape(BaseColor(colour), Lines(circles, 2.0f));
            } else {
                const double hx = axial->GetSizeX() / 2, hy = axial->GetSizeY() / 2;
                std::vector<std::vector<Vector3d>> edges{Rectangle(o + dir * top, u * hx, v * hy)};
                if (const mnp3d::TranslationManipBase* bottomPart = axial->GetBottomPart()) {
                    const double bottom = bottomPart->GetOffset();
                    edges.push_back(Rectangle(o + dir * bottom, u * hx, v * hy));
                    for (double su : {-1.0, 1.0})
                        for (double sv : {-1.0, 1.0})
                            edges.push_back({o + dir * bottom + u * (su * hx) + v * (sv * hy), o + dir * top + u * (su * hx) + v * (sv * hy)});
                } else {
                    shape(Material(colour, float(std::max(0.5, axial->GetPlaneTransparency()))), Quad(o + dir * top, u * hx, v * hy));
                }
                shape(BaseColor(colour), Lines(edges, 1.5f));
            }
        } else if (auto* arrow = dynamic_cast<const mnp3d::TranslationManip*>(&manip)) {
            if (arrow->GetArrow()->IsVisible()) {
                const Vector3d base = arrow->GetModelPosition();
                const double size = arrow->GetArrow()->GetSize() * 4 * scale;
                shape(BaseColor(ColorRef(arrow->GetArrow()->GetColor())), Lines({{base, base + arrow->GetDirection() * size}}, 2.0f));
                shape(BaseColor(ColorRef(arrow->GetArrow()->GetColor())),
                      Cone(base + arrow->GetDirection() * size, arrow->GetDirection(), size * 0.15, size * 0.4));
            }
        } else if (auto* wire = dynamic_cast<const mnp3d::WireManip*>(&manip)) {
            if (wire->GetWireElem()->IsVisible())
                shape(BaseColor(ColorRef(wire->GetWireElem()->GetColor())),
                      Lines({WirePoints(wire->GetWireElem()->GetWireBody())}, float(wire->GetWireElem()->GetSize())));
        } else if (auto* cone = dynamic_cast<const M::ConeManipulator*>(&manip)) {
            const auto& axis = cone->GetAxis();
            const Vector3d side = axis.GetRow(0).Normalized() * (cone->GetSide() == 0 ? 1.0 : -1.0);
            shape(BaseColor(Rgb(255, 160, 0)), Cone(axis.GetTranslation(), side, 8 * scale, 24 * scale));
        } else if (auto* segment = dynamic_cast<const M::LineSegmentManip*>(&manip)) {
            shape(BaseColor(Rgb(255, 160, 0)), Lines({{segment->GetStart(), segment->GetEnd()}}, 3.0f));
        }

        // The handles: a ball at each anchor, a marker ball at its place.
        for (const auto& elem : manip.GetElems()) {
            if (auto* ball = dynamic_cast<const mnp3d::BallElem*>(elem.get()); ball && ball->IsVisible()) {
                const uint32_t id = IdOf(ball, "handle " + ball->GetHandleName());
                AddBoth(state.gripNormal, state.gripIds, Material(ColorRef(ball->GetColor())),
                        At(LinConv::UserToModelPoint(manip.GetDocument(), ball->GetPosition()), Sphere(ball->GetSize() / 2 * scale)), id);
            }
        }
        for (const auto& [name, anchor] : manip.GetAnchors()) {
            const uint32_t id = IdOf(manip.FindElem(name.find('.') == std::string::npos ? "" : name.substr(name.find('.') + 1)),
                                     "handle " + name);
            AddBoth(state.gripNormal, state.gripIds, Material(handleColour), At(anchor, Sphere(5 * scale)), id);
        }
    }

    void BuildManips(double scale) {
        std::set<const mnp3d::Manip*> present(scene.GetManips().begin(), scene.GetManips().end());
        for (auto it = manips.begin(); it != manips.end();) {
            if (!present.count(it->first)) {
                shapes.normal->removeChild(it->second.shapeNormal);
                shapes.ids->removeChild(it->second.shapeIds);
                grips.normal->removeChild(it->second.gripNormal);
                grips.ids->removeChild(it->second.gripIds);
                it = manips.erase(it);
            } else {
                ++it;
            }
        }
        for (const mnp3d::Manip* manip : scene.GetManips()) {
            auto it = manips.find(manip);
            if (it == manips.end()) {
                ManipState state{~uint64_t(0), 0.0, new SoSeparator, new SoSeparator, new SoSeparator, new SoSeparator};
                shapes.normal->addChild(state.shapeNormal);
                shapes.ids->addChild(state.shapeIds);
                grips.normal->addChild(state.gripNormal);
                grips.ids->addChild(state.gripIds);
                it = manips.emplace(manip, state).first;
            }
            if (it->second.version != manip->GetVersion() || it->second.scale != scale) {
                BuildManip(*manip, it->second, scale);
                it->second.version = manip->GetVersion();
                it->second.scale = scale;
            }
        }
    }

    void BuildLabels(double scale) {
        labels->removeAllChildren();
        labels->addChild(Unpickable());
        auto* font = new SoFont;
        font->size = 14;
        labels->addChild(font);
        const Camera& cam = scene.GetCamera();
        for (const CKV3dActiveTextLabel* label : scene.GetLabels()) {
            const auto& a = label->GetAnchor();
            const Vector3d at = Vector3d(a[0], a[1], a[2]) + cam.GetRight() * (label->GetOffsetX() * scale) -
                                cam.GetUp() * (label->GetOffsetY() * scale);
            auto* text = new SoText2;
            std::string all = label->GetText().ToUtf8();
            int line = 0;
            size_t start = 0;
            while (start <= all.size()) {
                const size_t end = all.find('\n', start);
                text->string.set1Value(line++, all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
                if (end == std::string::npos) break;
                start = end + 1;
            }
            auto* group = new SoSeparator;
            group->addChild(BaseColor(ColorRef(label->GetBackgroundColor() == 0xFFFFFF ? 0 : label->GetBackgroundColor())));
            group->addChild(At(at, text));
            labels->addChild(group);
        }
    }

    void PlaceCamera(int width, int height) {
        const Camera& c = scene.GetCamera();
        camera->position = F(c.GetEye());
        camera->pointAt(F(c.GetTarget()), F(c.GetUp()));
        // With a picture narrower than high the camera's height is shown across the width.
        const double aspect = double(width) / double(height);
        camera->height = float(c.VisibleHeight(width, height) * std::min(1.0, aspect));
        camera->nearDistance = float(c.GetNear());
        camera->farDistance = float(c.GetFar());
        camera->aspectRatio = float(width) / float(height);
        camera->viewportMapping = SoCamera::ADJUST_CAMERA;
        headlight->direction = F(c.GetDirection() - c.GetUp() * 0.4 + c.GetRight() * 0.25);
    }

    void Update(int width, int height) {
        if (!built) {
            BuildModel();
            built = true;
        }
        PlaceCamera(width, height);
        const double scale = scene.GetCamera().MetresPerPixel(width, height);
        BuildStages(FeedLookFor(scale, width, height));
        BuildVisuals();
        BuildHighlight();
        BuildManips(scale);
        BuildLabels(scale);
    }

    Image Draw(SoSeparator* root, int width, int height, bool idPicture) {
        context.Bind(width, height);
        Update(width, height);
        if (idPicture)
            glClearColor(0, 0, 0, 1);
        else
            glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        if (idPicture) {
            glDisable(GL_MULTISAMPLE);
            glDisable(GL_DITHER);
        }
        SoGLRenderAction render{SbViewportRegion(short(width), short(height))};
        render.setCacheContext(cacheContext);
        render.setTransparencyType(idPicture ? SoGLRenderAction::NONE : SoGLRenderAction::SORTED_OBJECT_BLEND);
        render.apply(root);
        return context.Read();
    }
};

SceneRenderer::SceneRenderer(DocumentScene& scene) {
    InitCoin();
    impl_ = std::make_unique<Impl>(scene);
    impl_->cacheContext = SoGLCacheContextElement::getUniqueCacheContext();
    impl_->BuildRoots();
}

SceneRenderer::~SceneRenderer() {
    if (!impl_) return;
    impl_->normal->unref();
    impl_->ids->unref();
}

void SceneRenderer::Update(int width, int height) { impl_->Update(width, height); }

Image SceneRenderer::Render(int width, int height) { return impl_->Draw(impl_->normal, width, height, false); }

Image SceneRenderer::RenderIds(int width, int height) { return impl_->Draw(impl_->ids, width, height, true); }

std::string SceneRenderer::IdName(const std::array<uint8_t, 4>& pixel) const {
    const uint32_t id = pixel[0] | (uint32_t(pixel[1]) << 8) | (uint32_t(pixel[2]) << 16);
    return id < impl_->idNames.size() ? impl_->idNames[id] : std::string("?");
}

SelectableObject* SceneRenderer::PickFace(int x, int y, int width, int height) {
    impl_->Update(width, height);
    SoRayPickAction pick{SbViewportRegion(short(width), short(height))};
    pick.setPoint(SbVec2s(short(x), short(height - 1 - y)));
    pick.setRadius(1.0f);
    pick.apply(impl_->normal);
    const SoPickedPoint* picked = pick.getPickedPoint();
    if (!picked) return nullptr;
    const auto it = impl_->bodyNodes.find(picked->getPath()->getTail());
    const auto* detail = dynamic_cast<const SoFaceDetail*>(picked->getDetail());
    if (it == impl_->bodyNodes.end() || !detail) return nullptr;
    auto [object, body] = it->second;
    const BodyMesh& mesh = impl_->MeshOf(*body);
    const int triangle = detail->getFaceIndex();
    if (triangle < 0 || triangle >= int(mesh.faces.size())) return nullptr;
    CKvw32Doc& document = *impl_->scene.GetSceneDocument();
    const int count = document.CountElements(*object, IdentifyType::Face);
    for (int f = 0; f < count; ++f)
        if (AddSelScnObj* face = document.GetElement(*object, IdentifyType::Face, f);
            face && face->GetOwnerBody() == body && face->GetEntity() == mesh.faces[size_t(triangle)])
            return face;
    return nullptr;
}

int SceneRenderer::GetFacetedCount() const { return impl_->faceted; }

SoSeparator* SceneRenderer::GetRoot() const { return impl_->normal; }

const std::string& SceneRenderer::GetContextDescription() const { return impl_->context.GetDescription(); }

}  // namespace Kavri::Scene::Coin
