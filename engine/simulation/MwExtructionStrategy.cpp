#include "engine/simulation/MwExtructionStrategy.h"

#include "engine/convert/MeshConverter.h"
#include "engine/simulation/MwExtructionStrategyPart.h"
#include "engine/simulation/MwExtructionStrategySim4D.h"
#include "engine/simulation/MwSourceMeshes.h"
#include "engine/strategies/turning/TurningPlacedTool.h"
#include "engine/convert/MwUnits.h"
#include "kavri/kernel/mwTools.h"

#include "kavri/host/CamProject.h"
#include "kavri/host/Com3D.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Pictures.h"
#include "kavri/host/Text.h"
#include "kavri/host/Tool.h"
#include "kavri/kernel/LargeArrays.h"
#include "kavri/scene/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace Kavri::Cam::Simulation::MW {

namespace Mw = Kavri::Cam::MW;

namespace {

const UniqueIdentifier kMwId = UniqueIdentifier::FromString(L"95B09F90-500E-4D0A-9FFF-DB5679C035F7");
const UniqueIdentifier kExampleId = UniqueIdentifier::FromString(L"82236613-7F53-4CC9-992C-BD8BF4903E4E");

constexpr Mw::Rgb kGrey{128, 128, 128};
// The host's state bits a saved simulation result carries.
constexpr uint32_t kSimulationResultFlags = 0xc000200;

Mw::Rgb FromIndex(int index) {
    const Color::Rgba c = Color::FromKvIndex(index);
    return {c.red, c.green, c.blue};
}

// Presentation colours (0..1) to bytes, truncated.
Mw::Rgb FromFloats(const float color[3]) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return {byte(color[0]), byte(color[1]), byte(color[2])};
}

Tool* ToolOf(const Machining& machining) { return machining.GetTool().GetReferencedTool(); }

// The part that checks the tools against the finished part (kind 1) or a fixture (kind 2).
std::unique_ptr<Mw::MwExtructionStrategyPart> MakeCollisionPart(Mw::MwVerifierSession& session,
                                                                MachiningPresentation& presentation,
                                                                Mw::SourceBodyType kind) {
    return std::make_unique<Mw::MwCollisionStrategyPart>(session, presentation, kind);
}

}  // namespace

// ---- identity -------------------------------------------------------------------

const UniqueIdentifier& MwExtructionStrategy::Id() { return kMwId; }
const UniqueIdentifier& ExampleExtructionStrategy::Id() { return kExampleId; }

ExtructionStrategyInfo MwExtructionStrategy::GetInfo() {
    ExtructionStrategyInfo info;
    info.id = kMwId;
    info.name = I18n::Translate(L"KavriCAM:ExtructionStrategy.Mw.DisplayName");
    info.description = I18n::Translate(L"KavriCAM:ExtructionStrategy.Mw.Description");
    info.image = L"MeshDensity.svg";
    info.flag = true;
    return info;
}

ExtructionStrategyInfo ExampleExtructionStrategy::GetInfo() {
    ExtructionStrategyInfo info;
    info.id = kExampleId;
    info.name = L"Тестовый съем материала";
    info.image = L"KavriCAM/HoleDrillingMachining";
    info.flag = true;
    return info;
}

IExtructionStrategy* ExtructionStrategyFactory::CreateStrategy(const UniqueIdentifier& id,
                                                               const ExtructionStrategyArgs& args) {
    if (id == kExampleId) return new ExampleExtructionStrategy(args);
    if (id == kMwId) return new MwExtructionStrategy(args);
    return nullptr;
}

void ExtructionStrategyFactory::GetSupportedStrategies(IAddOnlyContainer<ExtructionStrategyInfo>& out) {
    out.Add(MwExtructionStrategy::GetInfo());
}

// ---- set-up -----------------------------------------------------------------------

MwExtructionStrategy::MwExtructionStrategy(const ExtructionStrategyArgs& args)
    : IExtructionStrategy(args), fourAxis_(args.fourAxis), turningFrame_(!args.keepGlobalFrame) {}

MwExtructionStrategy::~MwExtructionStrategy() = default;

bool MwExtructionStrategy::Cancelled() const {
    return getRegenContext() && getRegenContext()->IsCancelRequested();
}

Mw::SourceBodyType MwExtructionStrategy::SessionKind() const {
    return static_cast<Mw::SourceBodyType>(static_cast<int>(GetSourceBodyType()));
}

bool MwExtructionStrategy::IsCorrect() const {
    return session_ && session_->GetActivePart() && !Cancelled();
}

void MwExtructionStrategy::Init(KVDocRegenContext* context) {
    setRegenContext(context);
    MachiningPresentation* presentation = getMachiningPresentation();
    if (!presentation || !presentation->GetSimulation()) return;
    // The old body leaves the scene before the new one is made; the new session
    // is installed only once it is complete, so a failure or a cancel leaves none.
    session_.reset();
    auto session = std::make_unique<Mw::MwVerifierSession>();
    KVM::SSE::Matrix4d frame = KVM::SSE::Matrix4d::IDENTITY;
    if (turningFrame_ && !OptimizeToolAxis(frame, *session)) OptimizeTurning(frame, *session);
    const std::vector<mwvMeshPtr> meshes = BuildSourceMeshes(frame);
    if (meshes.empty()) return;
    session->SetStock(meshes, accuracy_, GetSourceBodyType() == SourceBodyType::Stock);
    if (Cancelled()) return;
    MachiningSimulation& simulation = *presentation->GetSimulation();
    const Mw::Rgb body = FromIndex(simulation.GetBaseProp().GetBodyColor(GetSourceBodyType()));
    session->SetStockColor(body.red, body.green, body.blue);
    InitTools(*session);
    session->SetToolsReloadCallback([this, raw = session.get()] { InitTools(*raw); });
    if (presentation->GetCount() > 0) session->SetMachining(presentation->GetMachining(0), 0);
    if (ISourceBodiesPresentation* sources = getSourceBodies()) {
        const SourceBodyAppearance look = sources->GetAppearance(GetSourceBodyType());
        if (look.transparency) session->SetTransparency(*look.transparency);
    }
    session->SetSourceKind(SessionKind());
    if (!AddStrategies(*session)) return;
    session->Activate(0);
    session_ = std::move(session);
    sessionPlaying_.reset();
}

bool MwExtructionStrategy::AddStrategies(Mw::MwVerifierSession& session) {
    CancellableTask task(getRegenContext(), I18n::Translate(L"Tavrel.MachiningImitation.PrecalculateImitation"));
    MachiningPresentation& presentation = *getMachiningPresentation();
    std::unique_ptr<Mw::MwExtructionStrategyPart> part;
    switch (GetSourceBodyType()) {
    case SourceBodyType::Stock: part = std::make_unique<Mw::MwExtructionStrategyPart>(session, presentation); break;
    case SourceBodyType::Part: part = MakeCollisionPart(session, presentation, Mw::SourceBodyType::Part); break;
    case SourceBodyType::Fixture: part = MakeCollisionPart(session, presentation, Mw::SourceBodyType::Fixture); break;
    }
    if (part && fourAxis_) {
        // The wrapper runs the whole project through the part once; the part
        // itself is not needed afterwards.
        KVDocRegenContext* context = getRegenContext();
        auto progress = [context](std::size_t machining, std::size_t done, std::size_t total) {
            if (context) context->ReportProgress(machining, done, total);
        };
        session.AddPart(0, std::make_unique<Mw::MwExtructionStrategySim4D>(
                               *part, session, presentation, [this] { return Cancelled(); }, progress));
    } else if (part) {
        session.AddPart(0, std::move(part));
    }
    return !Cancelled();
}

void MwExtructionStrategy::InitTools(Mw::MwVerifierSession& session) {
    MachiningPresentation& presentation = *getMachiningPresentation();
    MachiningSimulation* simulation = presentation.GetSimulation();
    if (!simulation) return;
    const MachiningSimulationOptionsProp& options = simulation->GetOptionsProp();
    if (options.IsMarkToolTouchingColorEnable())
        session.SetTouchMarking(true, FromIndex(options.GetMarkToolTouchingColor()));
    const SourceBodyType type = GetSourceBodyType();
    session.SetAlsoRemove(type == SourceBodyType::Part ? options.IsPartExtructionEnable()
                                                       : options.IsFixtureExtructionEnable());
    const auto& tools = presentation.GetToolsPresentations();
    std::optional<std::array<float, 3>> appearance;
    if (ISourceBodiesPresentation* sources = getSourceBodies()) appearance = sources->GetAppearance(type).color;
    for (std::size_t i = 0; i < presentation.GetCount(); ++i) {
        Machining& machining = presentation.GetMachining(i);
        Tool* tool = ToolOf(machining);
        if (!tool) continue;
        if (i >= tools.size()) throw std::out_of_range("invalid vector subscript");
        Mw::Rgb color = kGrey;
        if (type == SourceBodyType::Part) {
            color = FromIndex(options.GetCutColor());
        } else if (type == SourceBodyType::Fixture) {
            color = FromIndex(options.GetCollisionColor());
        } else if (getMarkTool()) {
            color = FromFloats(tools[i].color);
        } else if (appearance) {
            color = FromFloats(appearance->data());
        }
        session.AddTool(*tool, color, static_cast<std::int32_t>(i), SessionKind(),
                        Mw::Turning::PlacedTurningToolOf(machining), Mw::MwVerifierSession::CutToleranceOf(machining));
    }
}

// ---- player ---------------------------------------------------------------------------

void MwExtructionStrategy::Execute(double& from, double& to) {
    if (std::fabs(from - to) < 1e-8 || !session_) return;
    if (playerStatus_ == PlayStepping) SetSessionPlaying(false);
    session_->Play(from, to);
}

void MwExtructionStrategy::OnPlayerStatusChanged(PlayStatus status) {
    playerStatus_ = status;
    if (session_) SetSessionPlaying(status != PlayStopped);
}

void MwExtructionStrategy::SetSessionPlaying(bool playing) {
    if (sessionPlaying_ == playing) return;
    session_->SetPlaying(playing);
    sessionPlaying_ = playing;
}

void MwExtructionStrategy::SetProgressPosition(double position) {
    if (!fourAxis_ || !session_) return;
    double from = position;
    session_->Play(from, position);
}

// ---- scene --------------------------------------------------------------------------------

void MwExtructionStrategy::AddToScene(Scene::IDocumentScene& scene, SelScnObj&) {
    MachiningSimulation* simulation = getMachiningPresentation()->GetSimulation();
    if (!simulation || !session_) return;
    const MachiningSimulationProp& base = simulation->GetBaseProp();
    session_->SetTransparency(static_cast<float>(base.GetBodyTransparency(GetSourceBodyType())));
    session_->SetVisible(base.IsBodyVisible(GetSourceBodyType()));
    session_->AddToScene(scene);
}

void MwExtructionStrategy::RemoveFromScene(Scene::IDocumentScene& scene, SelScnObj&) {
    if (session_) session_->RemoveFromScene(scene);
}

void MwExtructionStrategy::UpdateInScene(Scene::IDocumentScene& scene, SelScnObj&) {
    if (session_) session_->UpdateInScene(scene);
}

// ---- collisions -------------------------------------------------------------------------

bool MwExtructionStrategy::CheckNotch() { return session_ && session_->notchPosition > -1.0 + 1e-8; }
bool MwExtructionStrategy::CheckTouch() { return session_ && session_->touchPosition > -1.0 + 1e-8; }

bool MwExtructionStrategy::GetNotchParameter(double& position, CollisionParts& parts) {
    if (!CheckNotch()) return false;
    position = session_->notchPosition;
    parts = session_->notchParts;
    if (parts == 0) {
        switch (GetSourceBodyType()) {
        case SourceBodyType::Stock: parts = 2; break;
        case SourceBodyType::Part: parts = 1; break;
        case SourceBodyType::Fixture: parts = 3; break;
        }
    }
    return true;
}

bool MwExtructionStrategy::GetNotchDepth(double& depthMm) {
    if (!CheckNotch() || !(session_->notchDepth >= 0.0)) return false;
    depthMm = session_->notchDepth;
    return true;
}

bool MwExtructionStrategy::GetTouchParameter(double& position, CollisionParts& parts) {
    if (!CheckTouch()) return false;
    position = session_->touchPosition;
    parts = session_->touchParts;
    if (parts == 0) parts = GetSourceBodyType() == SourceBodyType::Fixture ? 3 : 2;
    return true;
}

// ---- tool colours -------------------------------------------------------------------------

void MwExtructionStrategy::SetMarkTool(bool mark) {
    IExtructionStrategy::SetMarkTool(mark);
    MachiningPresentation& presentation = *getMachiningPresentation();
    MachiningSimulation* simulation = presentation.GetSimulation();
    if (!simulation || !session_) return;
    const MachiningSimulationOptionsProp& options = simulation->GetOptionsProp();
    const auto& tools = presentation.GetToolsPresentations();
    std::optional<std::array<float, 3>> appearance;
    if (ISourceBodiesPresentation* sources = getSourceBodies())
        appearance = sources->GetAppearance(GetSourceBodyType()).color;
    auto recolour = [&](Mw::Rgb c, std::size_t i) {
        session_->SetToolColor(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, i);
    };
    for (std::size_t i = 0; i < presentation.GetCount(); ++i) {
        if (!ToolOf(presentation.GetMachining(i))) continue;
        if (i >= tools.size()) throw std::out_of_range("invalid vector subscript");
        if (!mark && appearance) {
            session_->SetToolColor((*appearance)[0], (*appearance)[1], (*appearance)[2], i);
        } else if (GetSourceBodyType() == SourceBodyType::Part) {
            recolour(FromIndex(options.GetCutColor()), i);
        } else if (GetSourceBodyType() == SourceBodyType::Fixture) {
            recolour(FromIndex(options.GetCollisionColor()), i);
        } else {
            session_->SetToolColor(tools[i].color[0], tools[i].color[1], tools[i].color[2], i);
        }
    }
}

void MwExtructionStrategy::ToolColorChange(int index) {
    const auto& tools = getMachiningPresentation()->GetToolsPresentations();
    if (!session_ || index < 0 || static_cast<std::size_t>(index) >= tools.size()) return;
    const ToolPresentation& tool = tools[static_cast<std::size_t>(index)];
    session_->SetToolColor(tool.color[0], tool.color[1], tool.color[2], static_cast<std::size_t>(index));
}

// ---- the document --------------------------------------------------------------------------

bool MwExtructionStrategy::SaveToDoc(CKvw32Doc& document, std::vector<BodyObjectType>& out) {
    SelScnObj* object = CreateSelScnObj(document);
    out.push_back({GetSourceBodyType(), object});
    return object != nullptr;
}

namespace {

using Mesh = cadcam::mwTMesh<float>;

// What merging a mesh's coplanar neighbours changes: the triangles replaced
// (a flag per triangle) and those made in their place, in the mesh's point
// numbers. Nothing is replaced when the merge finds nothing or fails.
struct PatchMerge {
    std::vector<std::uint8_t> replaced;
    std::vector<std::array<std::int32_t, 3>> made;
};

// Only a point all of whose triangles lie in one plane can go, so only the
// triangles round such points are handed to the merge, and its triangles take
// their place (the stock's export leaves few such points: its faces are
// already merged). The triangles are triangleAt(t) for t below count, each
// with its unit normal normalAt(t); a point for which kept(v) holds stays.
template <class TriangleAt, class NormalAt, class Kept>
PatchMerge MergePlanarPatches(const std::vector<Mesh::Point>& points, std::size_t count, TriangleAt triangleAt,
                              NormalAt normalAt, Kept kept) {
    // The merge's own test: within a degree of the first triangle's normal
    // (the export gives each triangle its face's unit normal).
    const double cosLimit = std::cos(1.0 * std::numbers::pi / 180.0);
    // Per point: the first triangle seen, or kMixed once another leaves its plane.
    constexpr std::int32_t kUnseen = -1, kMixed = -2;
    std::vector<std::int32_t> first(points.size(), kUnseen);
    for (std::size_t v = 0; v < points.size(); ++v)
        if (kept(static_cast<std::int32_t>(v))) first[v] = kMixed;
    for (std::size_t t = 0; t < count; ++t) {
        const Mesh::Point& n = normalAt(t);
        const bool flat = n.x() * n.x() + n.y() * n.y() + n.z() * n.z() < 0.5f;
        for (std::int32_t v : triangleAt(t)) {
            std::int32_t& f = first[static_cast<std::size_t>(v)];
            if (f == kMixed) continue;
            if (flat) {
                f = kMixed;
            } else if (f == kUnseen) {
                f = static_cast<std::int32_t>(t);
            } else {
                const Mesh::Point& m = normalAt(static_cast<std::size_t>(f));
                if (double(n.x()) * m.x() + double(n.y()) * m.y() + double(n.z()) * m.z() < cosLimit) f = kMixed;
            }
        }
    }
    // The triangles round those points, with their points numbered apart.
    std::vector<std::uint8_t> inside(count, 0);
    std::vector<std::int32_t> local(points.size(), -1), global;
    std::vector<float> subPoints;
    std::vector<std::int32_t> subIndices;
    for (std::size_t t = 0; t < count; ++t) {
        const std::array<std::int32_t, 3> p = triangleAt(t);
        if (std::none_of(p.begin(), p.end(), [&](std::int32_t v) { return first[static_cast<std::size_t>(v)] >= 0; }))
            continue;
        inside[t] = 1;
        for (std::int32_t v : p) {
            std::int32_t& l = local[static_cast<std::size_t>(v)];
            if (l < 0) {
                l = static_cast<std::int32_t>(global.size());
                global.push_back(v);
                const auto& q = points[static_cast<std::size_t>(v)];
                subPoints.insert(subPoints.end(), {q.x(), q.y(), q.z()});
            }
            subIndices.push_back(l);
        }
    }
    if (subIndices.empty()) return {};
    std::vector<float> outPoints;
    std::vector<std::int32_t> outIndices;
    if (!RemeshPlanarPatches(subPoints, subIndices, outPoints, outIndices, 1.0) || outPoints.size() % 3 != 0)
        return {};
    // The merge numbers its points afresh; each is one of those handed to it.
    struct Hash {
        std::size_t operator()(const std::array<float, 3>& p) const {
            std::size_t h = 0;
            for (float c : p) h = (h ^ std::hash<float>{}(c)) * 0x9E3779B97F4A7C15ull;
            return h;
        }
    };
    std::unordered_map<std::array<float, 3>, std::int32_t, Hash> byPlace;
    byPlace.reserve(global.size());
    for (std::size_t l = 0; l < global.size(); ++l)
        byPlace.emplace(std::array<float, 3>{subPoints[3 * l], subPoints[3 * l + 1], subPoints[3 * l + 2]}, global[l]);
    std::vector<std::int32_t> back(outPoints.size() / 3);
    for (std::size_t k = 0; k < back.size(); ++k) {
        auto it = byPlace.find({outPoints[3 * k], outPoints[3 * k + 1], outPoints[3 * k + 2]});
        if (it == byPlace.end()) return {};
        back[k] = it->second;
    }
    PatchMerge merge;
    for (std::size_t i = 0; i + 2 < outIndices.size(); i += 3) {
        std::array<std::int32_t, 3> t;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto o = outIndices[i + k];
            if (o < 0 || static_cast<std::size_t>(o) >= back.size()) return {};
            t[k] = back[static_cast<std::size_t>(o)];
        }
        merge.made.push_back(t);
    }
    merge.replaced = std::move(inside);
    return merge;
}

// The mesh's triangles after the merge, the kept ones first, in order, then
// those made, each as triangle(points, t) with its points numbered anew in the
// order they are first used (point(v) names each mesh point as it is numbered);
// t is the triangle's number in the mesh, or -1 for a made one.
template <class PointSink, class TriangleSink>
void ForEachMergedTriangle(const Mesh& mesh, const PatchMerge& merge, PointSink point, TriangleSink triangle) {
    const auto& triangles = mesh.GetTriangles();
    std::vector<std::int32_t> renumber(mesh.GetPoints().size(), -1);
    std::int32_t used = 0;
    auto use = [&](std::int32_t v) {
        std::int32_t& r = renumber[static_cast<std::size_t>(v)];
        if (r < 0) {
            r = used++;
            point(v);
        }
        return r;
    };
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        if (!merge.replaced.empty() && merge.replaced[t]) continue;
        const auto& p = triangles[t].points;
        triangle(std::array<std::int32_t, 3>{use(p[0]), use(p[1]), use(p[2])}, static_cast<std::ptrdiff_t>(t));
    }
    for (const auto& p : merge.made)
        triangle(std::array<std::int32_t, 3>{use(p[0]), use(p[1]), use(p[2])}, std::ptrdiff_t{-1});
}

// A whole mesh's merge: every point may go.
PatchMerge MergePlanarPatches(const Mesh& mesh) {
    const auto& triangles = mesh.GetTriangles();
    return MergePlanarPatches(
        mesh.GetPoints(), triangles.size(), [&](std::size_t t) { return triangles[t].points; },
        [&](std::size_t t) -> const Mesh::Point& { return triangles[t].facetNormal; }, [](std::int32_t) { return false; });
}

// The mesh with coplanar neighbours merged; the mesh as it was when that fails.
mwvMeshPtr SimplifyPlanarPatches(mwvMeshPtr mesh) {
    const PatchMerge merge = MergePlanarPatches(*mesh);
    if (merge.replaced.empty()) return mesh;
    const auto& points = mesh->GetPoints();
    const auto& triangles = mesh->GetTriangles();
    std::vector<Mesh::Triangle> merged;
    kvmw::ReserveLarge(merged, triangles.size() + merge.made.size());
    std::vector<Mesh::Point> kept;
    kvmw::ReserveLarge(kept, points.size());
    ForEachMergedTriangle(
        *mesh, merge, [&](std::int32_t v) { kept.push_back(points[static_cast<std::size_t>(v)]); },
        [&](const std::array<std::int32_t, 3>& p, std::ptrdiff_t t) {
            Mesh::Triangle m;
            m.points = p;
            m.normals = {-1, -1, -1};
            m.facetNormal = t >= 0 ? triangles[static_cast<std::size_t>(t)].facetNormal
                                   : Mw::FaceNormal(kept[p[0]], kept[p[1]], kept[p[2]]);
            merged.push_back(m);
        });
    const int units = mesh->GetUnits();
    mesh.Reset();
    return mwvMeshPtr(new Mesh(std::move(kept), {}, std::move(merged), units));
}

}  // namespace

bool MwExtructionStrategy::ExportShownBody(const std::function<bool()>& exportStock) {
    if (Cancelled() || !session_ || !session_->GetActivePart()) return false;
    bool done = false;
    if (auto* frames = dynamic_cast<Mw::MwExtructionStrategySim4D*>(session_->GetActivePart())) {
        // The verifier holds the uncut body; the shown frame's body goes in for the export.
        frames->LoadSelectedFrame();
        done = exportStock();
        frames->RestoreUncut();
    } else {
        done = exportStock();
    }
    return done && !Cancelled();
}

mwvMeshPtr MwExtructionStrategy::ResultMesh() {
    mwvMeshPtr mesh;
    if (!ExportShownBody([&] {
            mesh = session_->GetResultMesh();
            return !!mesh;
        }))
        return {};
    return mesh;
}

// Each band's coplanar neighbours are merged as it comes; the points on the
// line between two bands stay, as their other triangles are in the other band.
template <class TriangleSink>
bool MwExtructionStrategy::ForEachResultTriangle(const TriangleSink& triangle) {
    struct Merged : VerifierUtil::StockExportBandSink {
        const TriangleSink& triangle;
        explicit Merged(const TriangleSink& sink) : triangle(sink) {}
        void Band(const VerifierUtil::StockExportBand& band) override {
            const auto& points = band.points;
            const auto& triangles = band.triangles;
            const PatchMerge merge = MergePlanarPatches(
                points, triangles.size(), [&](std::size_t t) { return triangles[t]; },
                [&](std::size_t t) -> const Mesh::Point& { return band.axes[band.normals[t]]; },
                [&](std::int32_t v) { return band.shared[static_cast<std::size_t>(v)] != 0; });
            auto hand = [&](const std::array<std::int32_t, 3>& p) {
                triangle(points[static_cast<std::size_t>(p[0])], points[static_cast<std::size_t>(p[1])],
                         points[static_cast<std::size_t>(p[2])]);
            };
            // The kept triangles in order, then those the merge made.
            for (std::size_t t = 0; t < triangles.size(); ++t)
                if (merge.replaced.empty() || !merge.replaced[t]) hand(triangles[t]);
            for (const auto& p : merge.made) hand(p);
        }
    } merged(triangle);
    return ExportShownBody([&] { return session_->ExportResultBands(merged); });
}

// The merged body goes to the sink in the document's unit a block of
// triangles at a time, each block with its own corners, as the verifier makes
// it band by band: neither the whole mesh nor a list of all its triangles or
// points is held.
bool MwExtructionStrategy::WriteResultMesh(CKvw32Doc& document, ISimulationResultSink& sink) {
    const double scale = Mw::GetUnitFactor(KVUnits::Millimeter, document.GetLinearUnit());
    constexpr std::size_t kBlock = 1 << 16;
    // The block's corners, the first 9 * count of them filled.
    std::vector<float> corners(9 * kBlock);
    std::size_t count = 0;
    std::vector<std::int32_t> block(3 * kBlock);
    std::iota(block.begin(), block.end(), 0);
    // Scaling by 1 in double and back changes no float: millimetres are copied.
    const bool millimetres = scale == 1.0;
    const bool made = ForEachResultTriangle([&](const Mesh::Point& a, const Mesh::Point& b, const Mesh::Point& c) {
        float* at = corners.data() + 9 * count;
        for (const Mesh::Point* q : {&a, &b, &c}) {
            if (millimetres) {
                *at++ = q->x(), *at++ = q->y(), *at++ = q->z();
                continue;
            }
            *at++ = static_cast<float>(q->x() * scale);
            *at++ = static_cast<float>(q->y() * scale);
            *at++ = static_cast<float>(q->z() * scale);
        }
        if (++count < kBlock) return;
        sink.Triangles(corners, block.data(), kBlock);
        count = 0;
    });
    if (!made) return false;
    if (count > 0) sink.Triangles(corners, block.data(), count);
    return !Cancelled();
}

SelScnObj* MwExtructionStrategy::CreateSelScnObj(CKvw32Doc& document) {
    const CString name = I18n::Translate(L"KavriCAM:MW.Simulation.MwExtructionStrategy.CreateSelScnObj.SimulationResult");
    if (saveAsBody_) {
        mwvMeshPtr mesh = ResultMesh();
        if (!mesh) return nullptr;
        mesh = SimplifyPlanarPatches(std::move(mesh));
        if (Cancelled()) return nullptr;
        kvpk::SharedEntityPtr body = Mw::MeshConverter::MakeMeshBody(*mesh);
        SelScnObj* object = CKVCom_Is3D::Instance().CreateBodyObject(document, {body},
                                                                      KVM::SSE::Matrix4d::IDENTITY, CString(), name);
        if (!object || Cancelled()) return nullptr;
        object->SetFlags(kSimulationResultFlags);
        KVDocRegenContext regeneration(&document, true, false, false);
        document.Regenerate3D();
        return object;
    }
    // A flat mesh in the document's unit: three vertices of its own per
    // triangle, the triangles as WriteResultMesh hands them over.
    const double scale = Mw::GetUnitFactor(KVUnits::Millimeter, document.GetLinearUnit());
    std::vector<float> vertices, normals;
    std::vector<std::int32_t> triangles;
    const bool made = ForEachResultTriangle([&](const Mesh::Point& p0, const Mesh::Point& p1, const Mesh::Point& p2) {
        const float ax = p1.x() - p0.x(), ay = p1.y() - p0.y(), az = p1.z() - p0.z();
        const float bx = p2.x() - p0.x(), by = p2.y() - p0.y(), bz = p2.z() - p0.z();
        const float n[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
        for (const Mesh::Point* corner : {&p0, &p1, &p2}) {
            triangles.push_back(static_cast<std::int32_t>(triangles.size()));
            vertices.insert(vertices.end(), {static_cast<float>(corner->x() * scale), static_cast<float>(corner->y() * scale),
                                             static_cast<float>(corner->z() * scale)});
            normals.insert(normals.end(), n, n + 3);
        }
    });
    if (!made) return nullptr;
    KVDocRegenContext regeneration(&document, true, false, false);
    return CKVCom_Is3D::Instance().CreateMeshObject(document, std::move(vertices), std::move(normals),
                                                    std::move(triangles), 0x808080, name);
}

}  // namespace Kavri::Cam::Simulation::MW
