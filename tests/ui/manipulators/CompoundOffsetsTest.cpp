// The compound model reference markup and the manipulator drivers over the
// plate's pocket machining: the markup's texts, removals, picks and input
// swaps; the box, plane and cylinder drivers' sizes, drags and typing; the
// update strategy of picked faces; the threading drivers; and every driver
// operation before its manipulator exists.

#include "TestData.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/strategies/wireframe/TwoAxisProfileParametersAccessor.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"
#include "ui/framework/manipulators/ThreadManipDrivers.h"
#include "ui/framework/manipulators/UpdateStrategy.h"
#include "ui/milling/MillingFormTraits.h"

#include <gtest/gtest.h>

#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using namespace Kavri::Cam::MW::Manipulators;
using Wireframe::TwoAxisProfileStrategy;
using KVM::SSE::Vector3d;

namespace {

using Geometry = Wireframe::TwoAxisProfileGeometryParametersAccessor;
using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }
double InMm(const DoubleValue& value) { return value.GetValueAs(KVUnits::Millimeter.GetUnit()); }

// A page of three markups of the geometry group: MaxZ (top), MinZ (bottom)
// and SectionLevel (level), and, on the manipulator update, the box and the
// plane driver over them.
class LimitsTab : public TStrategyFormTab<TwoAxisProfileStrategy> {
public:
    LimitsTab(StrategyForm* form, IStrategyFormContext* context, std::function<DoubleValue()> source)
        : TStrategyFormTab(form, L"Geometry", context), source_(std::move(source)) {}

    void BuildUI(StrategyFormBuilder&& builder) override {
        auto p = GetParametersAccessor();
        top = Markup(builder, p, &Geometry::MaxZ);
        bottom = Markup(builder, p, &Geometry::MinZ);
        level = Markup(builder, p, &Geometry::SectionLevel);
    }
    void UpdateDialog() override {}
    void UpdateModel() override {}
    void UpdateManips(IManipulatorContext& context) override {
        if (!box) box = std::make_shared<BiDirectedBoxManipDriver>(*top, *bottom);
        box->UpdateManip(context);
        if (!plane) plane = std::make_shared<MonoDirectedPlaneManipDriver>(*level);
        plane->UpdateManip(context);
    }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override {
        for (auto* markup : {top.get(), bottom.get(), level.get()}) markup->updateSelectionFilters(active, filters);
    }

    std::shared_ptr<CompoundModelRefMarkup> top, bottom, level;
    std::shared_ptr<BiDirectedBoxManipDriver> box;
    std::shared_ptr<MonoDirectedPlaneManipDriver> plane;

private:
    std::shared_ptr<CompoundModelRefMarkup> Markup(StrategyFormBuilder& builder, ParametersAccessor& p, Compound Geometry::*member) {
        Machining* machining = GetContext()->GetMachining();
        auto group = [machining, member]() -> CompoundModelRefParametersAccessor {
            ParametersAccessor fresh(&machining->GetParameters());
            return *((*fresh.Geometry.Get()).*member).Get();
        };
        auto markup = std::make_shared<CompoundModelRefMarkup>(*GetContext()->GetDocument(), false, group, source_);
        markup->BuildUI(builder.CreateSubBuilder({}), {&p.Geometry, &((*p.Geometry.Get()).*member)});
        return markup;
    }

    std::function<DoubleValue()> source_;
};

class LimitsUI : public Kavri::Cam::UI::IStrategyUI {
public:
    std::function<DoubleValue()> source;
    LimitsTab* tab = nullptr;
    std::shared_ptr<Kavri::Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, L"LimitsForm");
        auto page = std::make_unique<LimitsTab>(form.get(), context.get(), source);
        tab = page.get();
        form->AddTab(std::move(page));
        return form;
    }
};

// The plate's pocket machining with the page open in the plate's scene; no
// coordinate system is given to the markups, so levels are global Z.
class LimitsPage : public ::testing::Test {
protected:
    void Open(bool inch = false, std::function<DoubleValue()> source = {}) {
        DocumentLoadOptions options;
        options.strategies = &catalog_;
        loaded_ = LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"), options);
        if (inch) Doc().SetLinearUnit(KVUnits::Inch.GetUnit());
        for (const auto& machining : Doc().GetMachinings())
            if (machining->GetName() == CString(L"Mill the pocket")) pocket_ = machining.get();
        ASSERT_NE(pocket_, nullptr);
        // A clean start: no reference objects, offsets 0 mm, numeric mode.
        auto p = TwoAxisProfileStrategy::GetParameters(*pocket_);
        for (Compound* member : {&p.Geometry->MaxZ, &p.Geometry->MinZ, &p.Geometry->SectionLevel}) {
            (*member)->Geometry.SetBaseValue(ModelRefValue());
            (*member)->Numeric.SetValue(Mm(0));
            (*member)->TotalOffset.SetValue(Mm(0));
            (*member)->TotalOffsetMode.SetValue(false);
        }
        scene_ = std::make_unique<Kavri::Scene::DocumentScene>(Doc(), &loaded_);
        ui_.source = std::move(source);
        host_ = std::make_unique<Kavri::Cam::UI::FormHost>(Doc(), *pocket_, ui_);
        host_->SetManipulatorContext(scene_.get());
        host_->Open();
        user_ = std::make_unique<Kavri::Cam::UI::ScriptedUser>(*host_);
        scene_->SetForm(host_->GetForm());
        scene_->Connect(*user_);
    }
    void TearDown() override {
        user_.reset();
        if (host_) host_->Close();
    }

    CKvw32Doc& Doc() { return *loaded_.document; }
    LimitsTab& Tab() { return *ui_.tab; }
    Kavri::Cam::UI::BaseStrategyForm& Form() { return *host_->GetForm(); }
    // A block from z = 0 to z = top (mm), x and y from `at` for 10 mm; the
    // scene names it by its document id.
    CKVBodyRepresentation& Block(double top, double at = 200.0) {
        const std::string id = "block" + std::to_string(++blocks_);
        auto& object = Doc().AddObject(std::make_unique<CKVBodyRepresentation>(false), UidOfDocumentId(id), CString(id));
        object.AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::MakeBox(Vector3d(at, at, 0) / 1000.0, 0.01, 0.01, top / 1000.0)),
                       KVM::SSE::Matrix4d::IDENTITY);
        return object;
    }
    SelectableObject* FirstFace(CKVBodyRepresentation& body) { return Doc().GetElement(body, IdentifyType::Face, 0); }
    CompoundModelRefParametersAccessor Group(Compound Geometry::*member) {
        auto p = TwoAxisProfileStrategy::GetParameters(*pocket_);
        return *((*p.Geometry.Get()).*member).Get();
    }

    ModuleStrategyCatalog catalog_;
    LoadedDocument loaded_;
    Machining* pocket_ = nullptr;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene_;
    LimitsUI ui_;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host_;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user_;
    int blocks_ = 0;
};

// ---------------------------------------------------------------- markup

TEST_F(LimitsPage, BothInputsShowTheObjectsLevelAndTheOffsetAsManyValuesText) {
    Open();
    CompoundModelRefMarkup& markup = *Tab().top;
    markup.GetModel().SetObject(&Block(12.5));
    const struct {
        double offset;
        const wchar_t* text;
    } cases[] = {{0.0, L"12.50"}, {2.0, L"14.50 (2.00)"}, {5e-9, L"12.50"}, {-1.25, L"11.25 (-1.25)"}};
    for (const auto& c : cases) {
        markup.GetModel().SetDynamicOffset(Mm(c.offset), nullptr);
        Form().UpdateDialog();
        for (kvpf::NumericInputControl* input : {markup.GetValueInput(), markup.GetTotalOffsetInput()}) {
            EXPECT_TRUE(input->IsManyValues()) << c.offset;
            EXPECT_EQ(input->GetManyValuesText(), CString(c.text)) << c.offset;
            EXPECT_EQ(input->GetHintText(), CString(c.text)) << c.offset;
        }
    }
    // Without an object the number itself shows; the hint is the offset.
    markup.GetModel().SetObject(nullptr).SetDynamicOffset(Mm(3), nullptr);
    Form().UpdateDialog();
    EXPECT_FALSE(markup.GetValueInput()->IsManyValues());
    EXPECT_EQ(markup.GetValueInput()->GetHintText(), CString(L"3.00"));
}

TEST_F(LimitsPage, RemovingTheObjectKeepsItsLevelAsAPlainNumber) {
    Open();
    CompoundModelRefMarkup& markup = *Tab().bottom;
    markup.GetModel().SetObject(&Block(10)).SetDynamicOffset(Mm(2), nullptr).SetTotalOffsetMode(true);
    Form().UpdateDialog();
    ASSERT_EQ(markup.GetGeometrySelect()->GetObjectCount(), 1);

    user_->Remove("MinZ/Geometry", 0);
    EXPECT_EQ(markup.GetModel().GetObject(), nullptr);
    EXPECT_NEAR(InMm(Group(&Geometry::MinZ).Numeric.GetValue()), 12.0, 1e-9);
    EXPECT_FALSE(markup.GetModel().GetTotalOffsetMode().GetValue());
    EXPECT_TRUE(markup.GetValueInput()->IsVisible());
    EXPECT_FALSE(markup.GetTotalOffsetInput()->IsVisible());
}

TEST_F(LimitsPage, APickInTheSceneMeasuresFromTheObjectInTotalOffsetMode) {
    Open();
    CompoundModelRefMarkup& markup = *Tab().top;
    auto& block = Block(7);
    markup.GetModel().SetDynamicOffset(Mm(4), nullptr);
    user_->Focus("MaxZ/Numeric");
    ASSERT_EQ(Form().GetActiveObjectSelect(), markup.GetGeometrySelect()) << "the offset input hands picks to its select";
    ASSERT_TRUE(scene_->Pick(FirstFace(block)));

    const CompoundModelRefParametersAccessor group = Group(&Geometry::MaxZ);
    EXPECT_NE(markup.GetModel().GetObject(), nullptr);
    EXPECT_EQ(InMm(group.Numeric.GetValue()), 0.0);
    EXPECT_FALSE(group.Numeric.GetValue().IsFromSource());
    EXPECT_TRUE(group.TotalOffsetMode.GetValue());
    EXPECT_TRUE(markup.GetTotalOffsetInput()->IsVisible());
    EXPECT_FALSE(markup.GetValueInput()->IsVisible());
    // A whole body is no level the select takes.
    std::string why;
    EXPECT_FALSE(scene_->Pick(&block, &why)) << why;
}

TEST_F(LimitsPage, FocusShowsTheSwapButtonsOnceAndTheButtonsSwapTheInputs) {
    Open();
    CompoundModelRefMarkup& markup = *Tab().top;
    markup.GetModel().SetObject(&Block(5)).SetDynamicOffset(Mm(1), nullptr).SetTotalOffsetMode(false);
    Form().UpdateDialog();
    kvpf::NumericInputControl* value = markup.GetValueInput();
    kvpf::NumericInputControl* total = markup.GetTotalOffsetInput();
    const int toTotal = value->FindAdditionalButton(CompoundModelRefMarkup::kDynamicOffsetButton);
    const int toValue = total->FindAdditionalButton(CompoundModelRefMarkup::kTotalOffsetButton);
    EXPECT_FALSE(value->IsAdditionalButtonVisible(toTotal));

    int focusEvents = 0;
    value->OnGotFocus() += [&] { ++focusEvents; };
    kvpf::EventNesting::ResetDroppedCount();
    user_->Focus("MaxZ/Numeric");
    // Focus went to the select and came back: the input's reaction ran once
    // and raised no focus cascade.
    EXPECT_EQ(kvpf::EventNesting::DroppedCount(), 0u);
    EXPECT_EQ(focusEvents, 2);
    EXPECT_TRUE(value->HasFocus());
    EXPECT_EQ(Form().GetActiveObjectSelect(), markup.GetGeometrySelect());
    EXPECT_TRUE(value->IsAdditionalButtonVisible(toTotal));
    EXPECT_TRUE(total->IsAdditionalButtonVisible(toValue));

    user_->Button("MaxZ/Numeric", "DynamicOffset");
    EXPECT_TRUE(markup.GetModel().GetTotalOffsetMode().GetValue());
    EXPECT_TRUE(total->IsVisible());
    EXPECT_FALSE(value->IsVisible());
    EXPECT_TRUE(total->HasFocus());
    user_->Button("MaxZ/TotalOffset", "TotalOffset");
    EXPECT_FALSE(markup.GetModel().GetTotalOffsetMode().GetValue());
    EXPECT_TRUE(value->IsVisible());
    EXPECT_TRUE(value->HasFocus());

    user_->Focus("SectionLevel/Numeric");
    EXPECT_FALSE(value->IsAdditionalButtonVisible(toTotal)) << "losing the focus hides the buttons";
}

TEST_F(LimitsPage, WithASourceTakingTheValueFromItDropsTheObjectAndFixingKeepsTheOffsets) {
    Open(false, [] { return Mm(30); });
    CompoundModelRefMarkup& markup = *Tab().top;
    markup.GetModel().SetObject(&Block(5)).SetDynamicOffset(Mm(1), nullptr).SetTotalOffsetMode(false);
    Form().UpdateDialog();
    kvpf::NumericInputControl* value = markup.GetValueInput();
    ASSERT_EQ(markup.GetGeometrySelect()->GetObjectCount(), 1);

    value->UserClickAdditionalButton(Kavri::Cam::UI::StrategyFormBuilder::FindLockButtonInNumeric(value, true));
    EXPECT_EQ(markup.GetGeometrySelect()->GetObjectCount(), 0);
    EXPECT_EQ(markup.GetModel().GetObject(), nullptr);
    EXPECT_TRUE(Group(&Geometry::MaxZ).Numeric.GetValue().IsFromSource());
    EXPECT_EQ(value->GetHintText(), CString(L"30.00"));

    value->UserClickAdditionalButton(Kavri::Cam::UI::StrategyFormBuilder::FindLockButtonInNumeric(value, false));
    EXPECT_FALSE(Group(&Geometry::MaxZ).Numeric.GetValue().IsFromSource());
    EXPECT_FALSE(Group(&Geometry::MaxZ).TotalOffset.GetValue().IsFromSource());
}

// ---------------------------------------------------------------- box and plane

class FixedBoxes : public IUpdateStrategy {
public:
    FixedBoxes(PK_BOX_s global, PK_BOX_s local) : global_(global), local_(local) {}
    PK_BOX_s GetGlobalBox() const override { return global_; }
    PK_BOX_s GetLocalBox() const override { return local_; }

private:
    PK_BOX_s global_, local_;
};

TEST_F(LimitsPage, TheBoxAndThePlaneAreSizedRoundTheStockWithTheirMargins) {
    Open();
    // A stock of 10 x 4 mm whose centre lies at (25, 32, 1.5) mm.
    auto& body = Doc().AddObject(std::make_unique<CKVBodyRepresentation>(false), UniqueIdentifier::FromWords(0x5700, 0, 0, 1), L"small");
    body.AddBody(kvpk::SharedEntityPtr(Kavri::Geometry::MakeBox(Vector3d(0.020, 0.030, 0), 0.010, 0.004, 0.003)),
                 KVM::SSE::Matrix4d::IDENTITY);
    auto& stock = Doc().AddObject(std::make_unique<Stock>(), UniqueIdentifier::FromWords(0x5700, 0, 0, 2), L"small stock");
    stock.AddReferencedObject(&body);
    Tab().top->SetStock(&stock);
    Tab().level->SetStock(&stock);
    Tab().top->GetModel().SetDynamicOffset(Mm(6), nullptr);
    Tab().bottom->GetModel().SetDynamicOffset(Mm(-1), nullptr);
    Tab().level->GetModel().SetDynamicOffset(Mm(2), nullptr);
    Tab().box->updateBox();
    Tab().plane->update();

    const BiDirectedBoxManipulator& box = *Tab().box->GetManipulator();
    EXPECT_NEAR(box.GetSizeX(), 0.011, 1e-12);
    EXPECT_NEAR(box.GetSizeY(), 0.005, 1e-12);
    EXPECT_TRUE(box.GetBasis().GetTranslation().IsEqual(Vector3d(0.025, 0.032, 0), 1e-12)) << box.GetBasis();
    EXPECT_NEAR(box.GetTopTranslationPart().GetOffset(), 0.006, 1e-12);
    EXPECT_NEAR(box.GetBottomPart()->GetOffset(), 0.001, 1e-12) << "the bottom handle stands at minus the bottom offset";
    EXPECT_DOUBLE_EQ(box.GetPlaneTransparency(), 0.8);
    const MonoDirectedPlaneManipulator& plane = *Tab().plane->GetManipulator();
    EXPECT_NEAR(plane.GetSizeX(), 0.0125, 1e-12);
    EXPECT_NEAR(plane.GetSizeY(), 0.0065, 1e-12);
    EXPECT_NEAR(plane.GetTopTranslationPart().GetOffset(), 0.002, 1e-12);

    // A strategy's boxes; an empty local box sends no size.
    Tab().box->applyUpdateStrategy(FixedBoxes({{0, 0, 0, 0.1, 0.1, 0.1}}, {{0, 0, 0, 0.02, 0.01, 0.1}}));
    EXPECT_NEAR(box.GetSizeX(), 0.022, 1e-12);
    EXPECT_NEAR(box.GetSizeY(), 0.012, 1e-12);
    Tab().box->applyUpdateStrategy(FixedBoxes({}, {}));
    EXPECT_NEAR(box.GetSizeX(), 0.022, 1e-12);
    EXPECT_TRUE(box.GetBasis().GetTranslation().IsEqual(Vector3d(0, 0, 0), 1e-12));
}

// Drags in the document's unit: where the handle is dropped, minus the
// level of the reference object, is the offset written.
class LimitsDrags : public LimitsPage, public ::testing::WithParamInterface<bool> {};

TEST_P(LimitsDrags, ADroppedHandleWritesItsPlaceBeyondTheObjectsLevel) {
    Open(GetParam());
    const double unit = GetParam() ? 25.4 : 1.0;  // mm per document unit
    auto DocPoint = [unit](double zMm) { return Vector3d(0, 0, zMm / unit); };
    auto& low = Block(2, 200);
    auto& high = Block(12.5, 300);
    const struct {
        const char* handle;
        Compound Geometry::*member;
        SelScnObj* reference;
        double dropMm;
        const char* onto;
        double offsetMm, totalMm;
    } cases[] = {
        {"box1.bottom", &Geometry::MinZ, &low, -5, "", 3, 5},
        {"box1.top", &Geometry::MaxZ, &low, 9, "", 7, 9},
        {"box1.top", &Geometry::MaxZ, nullptr, 20, "high", 7.5, 20},
        {"level1", &Geometry::SectionLevel, nullptr, 4, "", 4, 4},
    };
    for (const auto& c : cases) {
        Tab().top->GetModel().SetObject(nullptr);
        CompoundModelRefMarkup& markup = c.member == &Geometry::MaxZ ? *Tab().top : c.member == &Geometry::MinZ ? *Tab().bottom : *Tab().level;
        markup.GetModel().SetObject(c.reference).SetDynamicOffset(Mm(0), nullptr);
        Form().UpdateDialog();
        user_->DragTo(c.handle, DocPoint(c.dropMm), c.onto[0] ? scene_->NameOf(&high) : std::string());
        const CompoundModelRefParametersAccessor group = Group(c.member);
        EXPECT_NEAR(InMm(group.Numeric.GetValue()), c.offsetMm, 1e-9) << c.handle << " " << c.dropMm;
        // The inputs show the document's length unit.
        EXPECT_NEAR(markup.GetValueInput()->GetValue(), c.offsetMm / unit, 1e-9) << c.handle;
        EXPECT_NEAR(markup.GetTotalOffsetInput()->GetValue(), c.totalMm / unit, 1e-9) << c.handle;
        EXPECT_NEAR(InMm(markup.GetModel().GetTotalOffset(nullptr)), c.totalMm, 1e-9) << c.handle;
        if (c.onto[0]) {
            EXPECT_EQ(markup.GetModel().GetObject(), &high) << "the drop target is the reference";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, LimitsDrags, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Inch" : "Millimetre"; });

TEST_F(LimitsPage, TypingAValueMovesItsHandle) {
    Open();
    user_->Type("MaxZ/Numeric", "9");
    EXPECT_NEAR(Tab().box->GetManipulator()->GetTopTranslationPart().GetOffset(), 0.009, 1e-12);
    user_->Type("MinZ/Numeric", "-3");
    EXPECT_NEAR(Tab().box->GetManipulator()->GetBottomPart()->GetOffset(), 0.003, 1e-12);
    // A total typed over an object: the handle goes to the total.
    Tab().level->GetModel().SetObject(&Block(5));
    Form().UpdateDialog();
    user_->Focus("SectionLevel/Numeric");
    user_->Button("SectionLevel/Numeric", "DynamicOffset");
    user_->Type("SectionLevel/TotalOffset", "15");
    EXPECT_NEAR(Tab().plane->GetManipulator()->GetTopTranslationPart().GetOffset(), 0.015, 1e-12);
    EXPECT_NEAR(InMm(Group(&Geometry::SectionLevel).Numeric.GetValue()), 10.0, 1e-9);
}

TEST_F(LimitsPage, ASecondManipulatorUpdateMakesNothingNew) {
    Open();
    const size_t manips = scene_->GetManips().size();
    BiDirectedBoxManipulator* box = Tab().box->GetManipulator();
    Form().RunUpdateManips(*scene_);
    EXPECT_EQ(scene_->GetManips().size(), manips);
    EXPECT_EQ(Tab().box->GetManipulator(), box);
    user_->DragTo("box1.top", Vector3d(0, 0, 6), "");
    EXPECT_NEAR(InMm(Group(&Geometry::MaxZ).Numeric.GetValue()), 6.0, 1e-9);
}

// ---------------------------------------------------------------- update strategy

TEST_F(LimitsPage, PickedFacesAndLoopsAreSizedByTheirBodiesUnlessAWholeObjectIsPicked) {
    Open();
    auto& plate = *dynamic_cast<CKVBodyRepresentation*>(scene_->Resolve("plate"));
    auto& block = Block(3, 300);
    const GenericObjectInfo face(Doc().GetElement(plate, IdentifyType::Face, 0));
    const GenericObjectInfo loop(Doc().GetElement(plate, IdentifyType::Loop, 0));
    const GenericObjectInfo whole(&block);
    auto boxOf = [](std::vector<GenericObjectInfo> objects) { return ConverterFunctions::GetBoundBox(objects, nullptr, nullptr); };
    auto same = [](const PK_BOX_s& a, const PK_BOX_s& b) {
        for (int i = 0; i < 6; ++i)
            if (std::abs(a.coord[i] - b.coord[i]) > 1e-9) return false;
        return true;
    };
    const SizeByParentUpdateStrategy byParents({face, loop}, nullptr);
    EXPECT_TRUE(same(byParents.GetGlobalBox(), boxOf({GenericObjectInfo(&plate)})));
    const SizeByParentUpdateStrategy asPicked({face, whole}, nullptr);
    EXPECT_TRUE(same(asPicked.GetGlobalBox(), boxOf({face, whole})));
    EXPECT_FALSE(same(asPicked.GetGlobalBox(), boxOf({GenericObjectInfo(&plate), whole})));
    // The local box is taken in the machining's system.
    const MCS* mcs = dynamic_cast<const MCS*>(scene_->Resolve("mcs"));
    ASSERT_NE(mcs, nullptr);
    const SizeByParentUpdateStrategy local({face, loop}, mcs);
    EXPECT_NEAR(local.GetLocalBox().coord[5] - local.GetGlobalBox().coord[5], -0.020, 1e-9);
}

// ---------------------------------------------------------------- before the manipulators exist

TEST_F(LimitsPage, DriverOperationsBeforeTheManipulatorExistDoNothing) {
    Open();
    CompoundModelRefMarkup& top = *Tab().top;
    CompoundModelRefMarkup& bottom = *Tab().bottom;
    Kavri::Cam::UI::FormManipHost headless(&Doc());

    BiDirectedBoxManipDriver box(top, bottom);
    box.SetColor({255, 0, 0, 0});
    box.SetVisible(false);
    box.updateBox();
    box.applyUpdateStrategy(FixedBoxes({}, {}));
    EXPECT_EQ(box.GetManipulator(), nullptr);

    BoundingHollowCylinderManipDriver ring(top, bottom, *Tab().level, top);
    ring.SetVisible(true);
    ring.SetRingParts(5);
    ring.update();
    EXPECT_EQ(ring.GetManipulator(), nullptr);

    MonoDirectedPlaneManipDriver plane(*Tab().level);
    plane.SetVisible(true);
    plane.update();
    EXPECT_EQ(plane.GetManipulator(), nullptr);
    // Typing reaches none of them.
    user_->Type("MaxZ/Numeric", "4");

    auto side = kvpf::SelectControl::Create(L"Side");
    side->AddItem(L"Left", 0);
    side->AddItem(L"Right", 1);
    side->SetIndex(0);
    KVM::SSE::Matrix4d axis = KVM::SSE::Matrix4d::Translation(Vector3d(0, 0, 0.05));
    ConeManipDriver cone(side.get(), KVM::SSE::Matrix4d::IDENTITY);
    cone.SetAxisMatrix(axis);
    cone.SetAxis();
    cone.SetVisible(false);
    side->SetIndex(1);
    EXPECT_EQ(cone.GetManipulator(), nullptr);
    cone.UpdateManip(headless);
    ASSERT_NE(cone.GetManipulator(), nullptr);
    EXPECT_EQ(cone.GetManipulator()->GetAxis(), axis) << "the axis kept before is put on at creation";
    EXPECT_EQ(cone.GetManipulator()->GetSide(), 1);

    auto diameter = kvpf::NumericInputControl::Create(L"Diameter");
    LineSegmentManipDriver segment(diameter.get(), nullptr, side.get(), nullptr, nullptr, LCSystem::GLOBAL);
    segment.SetSide(-1);
    segment.UpdateLineSegment();
    segment.SetVisible(false);
    EXPECT_FALSE(segment.GetYCoord().has_value());
    EXPECT_EQ(segment.GetManipulator(), nullptr);
    EXPECT_EQ(headless.GetManipCount(), 1u);
}

// ---------------------------------------------------------------- threading drivers

TEST_F(LimitsPage, TheConeFollowsItsSelectAndTheSegmentItsSideAndDrags) {
    Open();
    auto frame = kvpf::GroupControl::Create(L"Thread");
    auto* side = frame->Add(kvpf::SelectControl::Create(L"Side"));
    side->AddItem(L"Left", 0);
    side->AddItem(L"Right", 1);
    side->SetIndex(0);
    auto* diameter = frame->Add(kvpf::NumericInputControl::Create(L"Diameter"));
    auto* position = frame->Add(kvpf::NumericInputControl::Create(L"Position"));
    auto* length = frame->Add(kvpf::NumericInputControl::Create(L"Length"));
    for (auto* input : {diameter, position, length}) input->SetUnit(KVUnits::Millimeter.GetUnit());
    diameter->SetValue(20);
    position->SetValue(-4);
    length->SetValue(12);

    ConeManipDriver cone(side, KVM::SSE::Matrix4d::IDENTITY);
    cone.UpdateManip(*scene_);
    ConeManipulator* made = cone.GetManipulator();
    side->SetIndex(1);
    EXPECT_EQ(made->GetSide(), 1) << "a new side redraws the arc";
    cone.UpdateManip(*scene_);
    EXPECT_EQ(cone.GetManipulator(), made);
    const KVM::SSE::Matrix4d moved = KVM::SSE::Matrix4d::Translation(Vector3d(0, 0, 0.01));
    cone.SetAxisMatrix(moved);
    EXPECT_EQ(made->GetAxis(), KVM::SSE::Matrix4d::IDENTITY) << "keeping an axis leaves the cone alone";
    cone.SetAxis();
    EXPECT_EQ(made->GetAxis(), moved);

    LineSegmentManipDriver segment(diameter, position, side, length, nullptr, LCSystem::GLOBAL);
    segment.UpdateManip(*scene_);
    ASSERT_NE(segment.GetManipulator(), nullptr);
    for (int sign : {-1, 1}) {
        segment.SetSide(sign);
        EXPECT_EQ(segment.GetManipulator()->GetSide(), sign);
    }
    ASSERT_TRUE(segment.GetYCoord().has_value());
    EXPECT_NEAR(*segment.GetYCoord(), -0.004, 1e-12);
    const std::string start = segment.GetManipulator()->GetName() + ".start";
    user_->DragTo(start, Vector3d(15, 0, 7), "");
    EXPECT_NEAR(*segment.GetYCoord(), 0.007, 1e-12) << "the dragged axial position";
    EXPECT_NEAR(position->GetValue(), 7.0, 1e-9);
    EXPECT_NEAR(diameter->GetValue(), 30.0, 1e-9);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
