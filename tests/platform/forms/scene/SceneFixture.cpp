#include "SceneFixture.h"

#include "TestData.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"

#include <sstream>

namespace SceneTest {
using namespace Kavri::Cam;
using namespace Kavri::Scene;
namespace M = Kavri::Cam::MW::Manipulators;

namespace {
std::string Fmt(double v) {
    std::ostringstream out;
    out.precision(6);
    out << (std::abs(v) < 5e-7 ? 0.0 : v);
    return out.str();
}

std::string Fmt(const Vector3d& p) { return "(" + Fmt(p.x) + "," + Fmt(p.y) + "," + Fmt(p.z) + ")"; }

DoubleValue Millimetres(double v) { return DoubleValue(v, KVUnits::Millimeter.GetUnit()); }

Vector3d Corner(const Vector3d& a, const Vector3d& b, int i) { return {i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z}; }
}  // namespace

// --- the box mesh ---

struct BoxVisualObject::Impl : IVisualMesh, IVisualObjectPart, Kavri::Scene::IEnumerator<IVisualObjectPart*> {
    std::vector<float> positions, normals, colours;
    std::vector<uint32_t> indices;
    float lo[3], hi[3];
    int cursor = 0;

    uint64_t GetIdentity() const override { return 1; }
    bool HasAttribute(int a) const override { return a >= 0 && a <= 2; }
    uint32_t GetVertexCount() const override { return static_cast<uint32_t>(positions.size() / 3); }
    const float* GetAttributeData(int a) const override {
        return a == 0 ? positions.data() : a == 1 ? normals.data() : a == 2 ? colours.data() : nullptr;
    }
    const uint32_t* GetIndexData() const override { return indices.data(); }
    uint32_t GetIndexCount() const override { return static_cast<uint32_t>(indices.size()); }
    std::array<uint8_t, 8> GetReserved() const override { return {}; }
    void GetBounds(float minimum[3], float maximum[3]) const override {
        for (int i = 0; i < 3; ++i) minimum[i] = lo[i], maximum[i] = hi[i];
    }
    const void* GetExtra1() const override { return nullptr; }
    const void* GetExtra2() const override { return nullptr; }

    const IVisualMesh* GetMesh() const override { return this; }
    std::array<float, 4> GetColor() const override { return {1, 1, 1, 0}; }
    const void* GetTexture() const override { return nullptr; }
    Appearance GetAppearance() const override { return {}; }
    int GetPrimitiveKind() const override { return 4; }
    bool IsTwoSided() const override { return false; }

    void Reset() override { cursor = 0; }
    bool MoveNext() override { return ++cursor == 1; }
    IVisualObjectPart* Current() override { return cursor == 1 ? this : nullptr; }
};

BoxVisualObject::BoxVisualObject(const Vector3d& minimum, const Vector3d& maximum) : impl_(std::make_unique<Impl>()) {
    for (int i = 0; i < 8; ++i) {
        const Vector3d c = Corner(minimum, maximum, i);
        impl_->positions.insert(impl_->positions.end(), {float(c.x), float(c.y), float(c.z)});
        const Vector3d n = (c - (minimum + maximum) * 0.5).Normalized();
        impl_->normals.insert(impl_->normals.end(), {float(n.x), float(n.y), float(n.z)});
        impl_->colours.insert(impl_->colours.end(), {0.2f, 0.8f, 0.3f});
    }
    // Two triangles per side, counter-clockwise seen from outside.
    impl_->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int i = 0; i < 3; ++i) impl_->lo[i] = float(minimum[static_cast<size_t>(i)]), impl_->hi[i] = float(maximum[static_cast<size_t>(i)]);
}

BoxVisualObject::~BoxVisualObject() = default;

std::array<float, 16> BoxVisualObject::GetTransform() const { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

std::array<float, 6> BoxVisualObject::GetBoundingBox() const {
    return {impl_->lo[0], impl_->lo[1], impl_->lo[2], impl_->hi[0], impl_->hi[1], impl_->hi[2]};
}

Kavri::Scene::IEnumerator<IVisualObjectPart*>* BoxVisualObject::GetParts() { return impl_.get(); }

// --- the page ---

HandleForm::HandleForm(std::shared_ptr<UI::IStrategyFormContext> context, LoadedDocument& loaded)
    : UI::BaseStrategyForm(std::move(context), L"HandleForm"), loaded_(loaded) {
    kvpf::GroupControl* root = GetRootControl();
    target = root->Add(kvpf::ObjectSelectControl::Create(L"Target"));
    target->SetSingle(true);
    auto input = [&](const wchar_t* name, double value) {
        auto* c = root->Add(kvpf::NumericInputControl::Create(name));
        c->SetUnit(KVUnits::Millimeter.GetUnit());
        c->SetValue(value);
        return c;
    };
    diameter = input(L"Diameter", 8.0);
    position = input(L"Position", 10.0);
    length = input(L"Length", 12.0);
    side = root->Add(kvpf::SelectControl::Create(L"Side"));
    side->AddItem(L"Outside", 0);
    side->AddItem(L"Inside", 1);
    side->SetIndex(0);
    conical = root->Add(kvpf::SelectControl::Create(L"Conical"));
    conical->AddItem(L"Left", 0);
    conical->AddItem(L"Right", 1);
    conical->SetIndex(0);
}

void HandleForm::Log(mnp3d::Manip& manip, const std::string& what) { events.push_back(manip.GetName() + " " + what); }

void HandleForm::DoUpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    BaseStrategyForm::DoUpdateSelectionFilters(active, filters);
    if (active == target)
        for (const auto& f : targetFilters) filters.AddFilter(f);
}

void HandleForm::DoUpdateManips(UI::IManipulatorContext& context) {
    if (point) return;
    mnp3d::IManipHost* host = context.GetManipHost();
    CKvw32Doc* document = host->GetDocument();
    using Dynamic = mnp3d::Manip::DynamicEvent;
    using End = mnp3d::Manip::EndEvent;
    auto logFrame = [this](mnp3d::CoordSystemManipBase* m) {
        Dynamic::Connect(m->EvOnDynamicUserAction, [this, m](CKVAssocReference<const Kavri::GeomFixes::GeomFix>) {
            Log(*m, "dynamic " + Fmt(m->GetDynamicMap().GetTranslation()) + (m->IsInteracting() ? " interacting" : ""));
        });
        End::Connect(m->EvOnEndAction, [this, m] {
            auto* bound = m->GetPointElem().GetBindObject();
            Log(*m, "end " + Fmt(m->GetDynamicMap().GetTranslation()) + (bound ? " on " + bound->GetName().ToUtf8() : "") +
                        (m->IsInteracting() ? " interacting" : ""));
        });
    };

    point = std::make_shared<UI::PointManipDriver>(host);
    point->SetOrigin(Mm(10, 10, 20));
    point->SetDraggable(true);
    logFrame(point.get());

    plane = std::make_shared<UI::PlaneManipDriver>(host, 2);
    plane->SetOrigin(Mm(90, 60, 30));
    plane->SetPlaneLength(Millimetres(40));
    plane->SetPlaneWidth(Millimetres(30));
    plane->SetPlaneColor({48, 160, 255, 0});
    plane->SetPlaneTransparency(0.6);
    logFrame(plane.get());

    ball = std::make_shared<mnp3d::SimpleManip<mnp3d::BallElem>>(host);
    ball->Init();
    ballElem = new mnp3d::BallElem(ball.get());
    ballElem->Position() = LinConv::ModelToUserPoint(document, Mm(100, 70, 30));
    ballElem->SetSize(12);
    ballElem->SetColor(255);
    ballElem->SetActive(false);
    ballElem->SetClickable(false);

    arrow = std::make_shared<M::ArrowManip>(host, kvmath::Z);
    arrow->Init();
    arrow->SetAxis(Mm(100, 20, 20), {0, 0, 1});
    arrow->GetArrow()->SetColor(255);
    arrow->GetArrow()->SetDraggable(false);
    End::Connect(arrow->GetArrow()->EvOnClick(), [this] { Log(*arrow, "click"); });

    const LCSystem& mcs = loaded_.document->GetObjectsOf<MCS>().front()->GetLCSystem();
    box = std::make_shared<M::BiDirectedBoxManipulator>(host, 2);
    box->SetPlaneTransparency(0.8);
    box->SetSizeX(0.132);
    box->SetSizeY(0.088);
    // Over the plate's middle, as the box driver places it.
    LCSystem middle = mcs;
    middle.SetOrigin(Mm(60, 40, 20));
    box->SetBasis(middle.GetMapToGlobal(), KVUnits::Meter.GetUnit());
    box->SetTopOffset(Millimetres(5));
    box->SetBottomOffset(Millimetres(20), false);
    box->OnTopEndAction3D() += [this](mnp3d::DragElem* elem) {
        SelectableObject* bound = M::GetBindObject(elem);
        Log(*box, "top end " + Fmt(box->GetTopTranslationPart().GetDynamicOffset()) + (bound ? " on " + bound->GetName().ToUtf8() : ""));
    };
    box->OnBottomEndAction3D() += [this](mnp3d::DragElem*) {
        Log(*box, "bottom end " + Fmt(box->GetBottomTranslationPart().GetDynamicOffset()));
    };

    level = std::make_shared<M::MonoDirectedPlaneManipulator>(host, 2);
    LCSystem corner = mcs;
    corner.SetOrigin(Mm(20, 70, 20));
    level->SetBasis(corner.GetMapToGlobal());
    level->SetSizeX(0.05);
    level->SetSizeY(0.05);
    level->SetOffset(Millimetres(50));
    level->OnEndAction3D() += [this](mnp3d::DragElem*) { Log(*level, "end " + Fmt(level->GetTranslationPart().GetDynamicOffset())); };

    ring = std::make_shared<M::BoundingHollowCylinderManip>(host, 2);
    ring->SetBasis(LCSystem(Mm(60, 22, 20), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}).GetMapToGlobal(), nullptr);
    ring->SetTopOffset(Millimetres(6));
    ring->SetBottomOffset(Millimetres(2), false);
    ring->SetOuterDiameter(Millimetres(30));
    ring->SetInnerDiameter(Millimetres(10));
    ring->GetExtertnalTranslationPart().SetRange(0, 100000, KVUnits::Millimeter.GetUnit());
    ring->GetInternalTranslationPart().SetRange(0, 100000, KVUnits::Millimeter.GetUnit());
    ring->OnTopEndAction3D() += [this](mnp3d::DragElem*) { Log(*ring, "top end"); };
    ring->OnBottomEndAction3D() += [this](mnp3d::DragElem*) { Log(*ring, "bottom end"); };
    ring->OnExternalEndAction3D() += [this](mnp3d::DragElem*) {
        Log(*ring, "external end " + Fmt(ring->GetExtertnalTranslationPart().GetDynamicDistance()));
    };
    ring->OnInternalEndAction3D() += [this](mnp3d::DragElem*) {
        Log(*ring, "internal end " + Fmt(ring->GetInternalTranslationPart().GetDynamicDistance()));
    };

    auto* engraving = dynamic_cast<Path2Dto3D*>(loaded_.document->FindObject(UidOfDocumentId("engraving")));
    KVM::SSE::Matrix4d placement;
    const int wireTag = engraving ? engraving->GetWireBody(placement) : 0;
    wire = std::make_shared<mnp3d::WireManip>(host);
    wire->GetWireElem()->SetWireBody(wireTag, false);

    path = std::make_shared<mnp3d::PointOnPathManip>(host);
    path->SetWire(kvpk::SharedEntityPtr(wireTag, kvpk::kEntityBorrowed), 118, true);
    path->GetPositionElem()->SetDraggable(true);
    path->GetPositionElem()->SetColor(0xFF0000);
    mnp3d::Manip::ElemEvent::Connect(path->EvOnDrag3D(), [this](mnp3d::DragElem*) {
        Log(*path, "drag " + Fmt(path->GetDynamicPosition()) + " mm at " + Fmt(path->GetDynamicGeom().GetPoint(path->GetDocument())));
    });
    mnp3d::Manip::ElemEvent::Connect(path->EvOnEndDrag3D(), [this](mnp3d::DragElem*) {
        Log(*path, "end " + Fmt(path->GetDynamicPosition()) + " mm");
    });

    cone = std::make_shared<M::ConeManipulator>(host, side);
    cone->SetAxis(LCSystem(Mm(110, 40, 20), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}).GetMapToGlobal());

    segment = std::make_shared<M::LineSegmentManip>(host, diameter, position, side, length, conical,
                                                    LCSystem(Mm(30, 40, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    segment->UpdateLineSegment();
}

// --- the scene ---

PlateScene::PlateScene(bool inch) : loaded(LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"))) {
    kvpf::UiDispatcher::Instance().Reset();
    CKvw32Doc& document = *loaded.document;
    if (inch) document.SetLinearUnit(KVUnits::Inch.GetUnit());
    scene = std::make_unique<DocumentScene>(document, &loaded);
    context = std::make_shared<UI::StrategyFormContext>(&document, document.GetMachinings().front().get());
    form = std::make_shared<HandleForm>(context, loaded);
    scene->SetForm(form.get());
    form->RunAddExternalControls();
    form->UpdateDialog();
    form->RunUpdateSelectionFilters();
    form->RunUpdateManips(*scene);
    user = std::make_unique<UI::ScriptedUser>(*form, &document);
    scene->Connect(*user);

    visual = std::make_unique<BoxVisualObject>(Mm(125, 30, 0), Mm(135, 50, 10));
    scene->Add(ObjectIdentity{1, 1000016}, visual.get(), 0, 0x3F);

    auto& labelManager = CLabelManager::GetLabelManager();
    auto* coordinates = new CKV3dActiveTextLabel;
    coordinates->SetBackgroundColor(0x800000);
    coordinates->SetTransparentColor(0x800000);
    coordinates->SetTransparency(50);
    coordinates->SetAnchorAndOffset({0.06f, 0.04f, 0.04f}, 40, -100);
    coordinates->SetText(L"X=60.00\nY=40.00\nZ=40.00");
    labels.push_back(labelManager.AddLabel(AbstractIntIdentifier(0, 26502, 0, 0, 0), scene.get(), coordinates, true));
    auto* pocket = new CKV3dActiveTextLabel;
    pocket->SetAnchorAndOffset({0.06f, 0.058f, 0.014f}, 0, 0);
    pocket->SetText(L"Pocket");
    labels.push_back(labelManager.AddLabel(AbstractIntIdentifier(0, 26503, 0, 0, 0), scene.get(), pocket, true));
}

PlateScene::~PlateScene() {
    for (int handle : labels) CLabelManager::GetLabelManager().RemoveLabel(loaded.document.get(), handle, false);
    if (scene) scene->Remove(ObjectIdentity{1, 1000016}, 0);
    user.reset();
    if (form) form->PreDestroy();
    form.reset();
    context.reset();
    scene.reset();
}

}  // namespace SceneTest
