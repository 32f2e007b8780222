// The five auxiliary pages of each milling strategy on a form laid out as the
// milling forms lay them out (a tab control of four pages and a movement-level
// expander), over the machinings of examples/mould and examples/milling: the
// chains the pages are built along, their refreshes, what each strategy
// answers, the entry and exit types plunge and three-axis profile leave out,
// the level-below-elements test, and the transitions page over every strategy
// variant against tests/ui/data/transition-listing.txt (KAVRI_UPDATE_GOLDEN=1
// rewrites it).

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "tests/ui/framework/TestForms.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "kavri/scene/DocumentScene.h"
#include "tests/support/formplugin/MillingExpanders.h"
#include "ui/framework/ProxyTab.h"
#include "ui/milling/expanders/MillingExpanders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::UI;
namespace MWM = Kavri::Cam::MW::Milling;
using Kavri::Cam::MW::UI::Milling::ApproachRetractMarkup;
using Kavri::Cam::MW::UI::Milling::MovementLevelMarkup;
using Kavri::Cam::MW::UI::Milling::RoughLeadInOutMarkup;
using Kavri::Cam::MW::UI::Milling::StartEndMarkup;
using Kavri::Cam::MW::UI::Milling::TransitionMarkup;
using KVM::SSE::Vector3d;

namespace {

// ---- Pages that record what the form and the markup ask of them ----------

// Counts the calls of one getter that the markup's refresh makes, so that a
// test can tell how many refreshes ran.
template <class E, class M = typename E::Markup>
class Probe;
template <class E>
class Probe<E, ApproachRetractMarkup> : public E {
public:
    using E::E;
    int probes = 0;
    Kavri::Cam::MW::UI::Milling::ApproachRetractAccessor getApproachRetractAccessor() override {
        ++probes;
        return E::getApproachRetractAccessor();
    }
};
// The rough lead-in/out and transition pages ask for the strategy kind.
template <class E, class M>
    requires std::same_as<M, RoughLeadInOutMarkup> || std::same_as<M, TransitionMarkup>
class Probe<E, M> : public E {
public:
    using E::E;
    int probes = 0;
    int getStrategyKind() override {
        ++probes;
        return E::getStrategyKind();
    }
};
template <class E>
class Probe<E, MovementLevelMarkup> : public E {
public:
    using E::E;
    int probes = 0;
    Kavri::Cam::MW::UI::Milling::MovementLevelAccessor getMovementLevelAccessor() override {
        ++probes;
        return E::getMovementLevelAccessor();
    }
};
template <class E>
class Probe<E, StartEndMarkup> : public E {
public:
    using E::E;
    int probes = 0;
    Kavri::Cam::MW::UI::Milling::StartEndAccessor getStartEndAccessor() override {
        ++probes;
        return E::getStartEndAccessor();
    }
};

// The parameter names of each chain the page was asked for.
template <class E>
class Recorded : public Probe<E> {
public:
    using Probe<E>::Probe;
    std::vector<std::vector<std::string>> chains;

    AggregateAccessorList GetAggregateAccessors(typename E::ParametersAccessor& accessor) override {
        AggregateAccessorList chain = E::GetAggregateAccessors(accessor);
        std::vector<std::string> names;
        for (const AggregateParameterAccessor* entry : chain) {
            // The descriptor's key ends with the member's name.
            const std::string key = entry->GetParameterDescriptor()->GetName().ToUtf8();
            names.push_back(key.substr(key.rfind('.') + 1));
        }
        chains.push_back(names);
        return chain;
    }
};

using Kavri::Testing::EmptyTab;

// What a strategy's pages are and which machining shows them.
#define KAVRI_PAGES(NAME, NS, PREFIX, FILE, MACHINING)                     \
    struct NAME {                                                          \
        using StartEnd = Kavri::Cam::MW::NS::PREFIX##StartEndExpander;     \
        using Approach = MWM::PREFIX##EntryExitExpander;                   \
        using Transition = MWM::PREFIX##TransitionExpander;                \
        using LeadInOut = MWM::PREFIX##LeadInOutExpander;                  \
        using Level = MWM::PREFIX##MovementLevelExpander;                  \
        static constexpr const char* kFile = FILE;                         \
        static constexpr const char* kMachining = MACHINING;               \
    };
KAVRI_PAGES(PlungePages, Plunge, Plunge, "examples/mould/mould.kcam.json", "plunge-rough")
KAVRI_PAGES(CuspPages, TriangleBased, ConstantCusp, "examples/mould/mould.kcam.json", "finish-cusp-offsets")
KAVRI_PAGES(RoughPages, TriangleBased, Rough, "examples/mould/mould.kcam.json", "rough-offsets")
KAVRI_PAGES(FacePages, Wireframe, Face, "examples/milling/milling.kcam.json", "face-stock")
KAVRI_PAGES(ThreeAxisPages, Wireframe, ThreeAxis, "examples/milling/milling.kcam.json", "slope-edge")
KAVRI_PAGES(TwoAxisPages, Wireframe, TwoAxis, "examples/milling/milling.kcam.json", "pocket-offsets")
#undef KAVRI_PAGES

// Header pages 0 and 1 empty; page 2 the auxiliary pages as a milling form
// lays them out.
template <class P>
class PagesUI : public Kavri::Cam::UI::IStrategyUI {
public:
    Recorded<typename P::StartEnd>* startEnd = nullptr;
    Recorded<typename P::Approach>* approach = nullptr;
    Recorded<typename P::Transition>* transition = nullptr;
    Recorded<typename P::LeadInOut>* leadInOut = nullptr;
    Recorded<typename P::Level>* level = nullptr;

    std::shared_ptr<Kavri::Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, L"PagesForm");
        IStrategyFormContext* ctx = context.get();
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Geometry"));
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Strategy"));
        auto auxiliary = std::make_unique<MultiFormTab>(form.get(), L"AuxiliaryTransformation");
        auto& tabs = auxiliary->SubTab<TabFormTab>(L"!Tab", {});
        startEnd = &tabs.SubTab<Recorded<typename P::StartEnd>>(L"StartAndEnd", &ReturnTrue, ctx);
        approach = &tabs.SubTab<Recorded<typename P::Approach>>(L"Approach", &ReturnTrue, ctx);
        transition = &tabs.SubTab<Recorded<typename P::Transition>>(L"Transformation", &ReturnTrue, ctx);
        leadInOut = &tabs.SubTab<Recorded<typename P::LeadInOut>>(L"ApproachExit", &ReturnTrue, ctx);
        auto& levels = auxiliary->SubTab<ExpanderFormTab>(L"MovementLevel", {});
        level = &levels.SubTab<Recorded<typename P::Level>>(L"MovementLevel", &ReturnTrue, ctx);
        form->AddTab(std::move(auxiliary));
        return form;
    }
};

template <class UI>
class FormFixture {
public:
    void Load(const char* file, const char* machiningId) {
        loaded = Kavri::Testing::LoadExample(file);
        machining = Kavri::Testing::FindMachining(loaded, machiningId);
        ASSERT_NE(machining, nullptr) << machiningId;
    }
    void Open() {
        Kavri::Testing::OpenOverScene(loaded, *machining, ui, scene, host, user);
    }
    void Close() {
        if (host) host->Close();
    }
    template <class T>
    T* Object(const std::string& id) {
        for (const auto& [object, name] : loaded.ids)
            if (name == id) return const_cast<T*>(static_cast<const T*>(object));
        return nullptr;
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    UI ui;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene;
    std::unique_ptr<Kavri::Cam::UI::FormHost> host;
    std::unique_ptr<Kavri::Cam::UI::ScriptedUser> user;
};

// ---- Every strategy ---------------------------------------------------------

template <class P>
class MillingPages : public ::testing::Test, public FormFixture<PagesUI<P>> {
protected:
    void SetUp() override { this->Load(P::kFile, P::kMachining); }
    void TearDown() override { this->Close(); }
};

using AllPages = ::testing::Types<PlungePages, CuspPages, RoughPages, FacePages, ThreeAxisPages, TwoAxisPages>;
TYPED_TEST_SUITE(MillingPages, AllPages);

// The page is built along the same chain twice: once for its sub-builder,
// once for the markup. The chain starts at the strategy's auxiliary group
// (its name differs by strategy), then the members leading to the page's group.
template <class Page>
void ExpectChain(const Page& page, const std::vector<std::string>& members) {
    ASSERT_EQ(page.chains.size(), 2u);
    const std::vector<std::string>& chain = page.chains[0];
    ASSERT_EQ(chain.size(), members.size() + 1);
    EXPECT_NE(chain[0].find("AuxiliaryTransformation"), std::string::npos) << chain[0];
    EXPECT_EQ(std::vector<std::string>(chain.begin() + 1, chain.end()), members);
    EXPECT_EQ(page.chains[1], chain);
}

TYPED_TEST(MillingPages, ChainsLeadFromTheAuxiliaryGroupToEachPagesGroup) {
    this->Open();
    auto& ui = this->ui;
    ExpectChain(*ui.startEnd, {"EntryAndExit", "StartEndPoint"});
    ExpectChain(*ui.approach, {"EntryAndExit", "ApproachRetract"});
    ExpectChain(*ui.transition, {"Transition"});
    ExpectChain(*ui.leadInOut, {"ExtLeadInOut"});
    ExpectChain(*ui.level, {"MovementLevel"});
    EXPECT_TRUE(ui.level->isBuilt());
    EXPECT_TRUE(ui.transition->isBuilt());
}

// The markup's own refresh request runs its page twice (its own refresh, then
// the tab's); the form's dialog and model updates run it once.
template <class Page>
void ExpectRefreshCounts(Page& page, const char* name) {
    SCOPED_TRACE(name);
    using M = typename Page::Markup;
    page.UpdateDialog();
    page.UpdateDialog();  // settled: a refresh may change selections once
    page.probes = 0;
    page.UpdateDialog();
    const int once = page.probes;
    ASSERT_GT(once, 0);
    page.probes = 0;
    static_cast<M&>(page).updateMarkupDialog();
    EXPECT_EQ(page.probes, 2 * once);
    page.probes = 0;
    page.UpdateModel();
    EXPECT_EQ(page.probes, once);
    page.probes = 0;
    static_cast<M&>(page).updateMarkupModel();
    EXPECT_EQ(page.probes, once);
}

TYPED_TEST(MillingPages, RefreshesRunThePageOnceFromTheFormAndTwiceFromTheMarkup) {
    this->Open();
    this->user->Page(2);
    auto& ui = this->ui;
    ExpectRefreshCounts(*ui.startEnd, "start and end");
    ExpectRefreshCounts(*ui.approach, "approach");
    ExpectRefreshCounts(*ui.transition, "transition");
    ExpectRefreshCounts(*ui.leadInOut, "lead-in and lead-out");
    ExpectRefreshCounts(*ui.level, "movement level");
}

TYPED_TEST(MillingPages, TransitionsPageHasNoSceneObjectsOrPickFilters) {
    this->Open();
    auto& transition = *this->ui.transition;
    const size_t manips = this->scene->GetManips().size();
    transition.UpdateManips(*this->scene);
    EXPECT_EQ(this->scene->GetManips().size(), manips);
    CFilterOrSet filters;
    transition.UpdateSelectionFilters(nullptr, filters);
    EXPECT_TRUE(filters.IsEmpty());
}

// ---- What each strategy answers -----------------------------------------------

// The member whose value 0 shows the working gap, for the strategies that have one.
void SetGapMode(Machining& machining, int value) {
    const UniqueIdentifier& uid = machining.GetStrategyId();
    if (uid == MW::Plunge::PlungeStrategy::UID)
        MW::Plunge::PlungeStrategy::GetParameters(machining).Strategy->Strategy.SetValue(value);
    else if (uid == MW::TriangleBased::RoughStrategy::UID)
        MW::TriangleBased::RoughStrategy::GetParameters(machining).Strategy->Strategies.SetValue(value);
    else if (uid == MW::Wireframe::TwoAxisProfileStrategy::UID)
        MW::Wireframe::TwoAxisProfileStrategy::GetParameters(machining).Strategy->StrategyType.SetValue(value);
}

struct StrategyAnswers {
    const char* machining;
    int kind;
    bool gapWithModeZero;  // the working gap shows while the mode member is 0
    bool inheritedStartEnd;
    bool hidesAuto;
};
const StrategyAnswers kAnswers[] = {
    {"plunge-rough", 6, true, false, true},  {"finish-cusp-offsets", 2, false, false, false},
    {"rough-offsets", 1, true, true, false}, {"face-stock", 3, false, false, true},
    {"slope-edge", 4, false, false, true},   {"pocket-offsets", 5, true, false, true},
};

TYPED_TEST(MillingPages, StrategyAnswersKindGapInheritedPointsAndEntryTypes) {
    const auto* row = std::find_if(std::begin(kAnswers), std::end(kAnswers), [](const StrategyAnswers& a) {
        return std::string(a.machining) == TypeParam::kMachining;
    });
    ASSERT_NE(row, std::end(kAnswers));
    Machining& machining = *this->machining;
    auto approachGroup = [this] { return this->ui.approach->getApproachRetractAccessor(); };
    // A machining that holds the automatic entry and exit.
    {
        this->Open();
        auto group = approachGroup();
        group->FirstEntry.SetValue(1);
        group->LastExit.SetValue(1);
        this->Close();
    }
    SetGapMode(machining, 0);
    this->Open();
    auto& ui = this->ui;
    this->user->Page(2);
    EXPECT_EQ(ui.transition->getStrategyKind(), row->kind);
    EXPECT_EQ(ui.leadInOut->getStrategyKind(), row->kind);

    // The working-gap select shows exactly while the strategy's mode is 0.
    const kvpf::SelectControl* gap = ui.level->controls().workingGap;
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(ui.level->isWorkingMovementGapVisible(), row->gapWithModeZero);
    EXPECT_EQ(gap->IsVisible(), row->gapWithModeZero);
    SetGapMode(machining, 1);
    this->host->GetForm()->UpdateDialog();
    EXPECT_FALSE(ui.level->isWorkingMovementGapVisible());
    EXPECT_FALSE(gap->IsVisible());

    // Only the rough's start-and-end page shows inherited points.
    EXPECT_EQ(ui.startEnd->createDefaultGetter() != nullptr, row->inheritedStartEnd);
    EXPECT_NE(ui.level->createDefaultGetter(), nullptr);

    // Plunge, face, three-axis and two-axis profile offer no automatic entry
    // or exit: the page shows the start-and-end point after the build and after each
    // activation of the page.
    if (!row->hidesAuto) return;
    const auto expectNoAuto = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const kvpf::SelectControl* select : {ui.approach->getFirstEntrySelect(), ui.approach->getLastExitSelect()}) {
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(select->GetCustomId(), 3);
            const int autoIndex = select->FindIndexByCustomId(1);
            ASSERT_GE(autoIndex, 0);
            EXPECT_FALSE(select->GetItem(autoIndex).visible);
        }
    };
    expectNoAuto("built");
    // The held Auto stays: the strategy makes the start-and-end point of it.
    EXPECT_EQ(approachGroup()->FirstEntry.GetValue(), 1);
    for (int round = 0; round < 2; ++round) {
        {
            auto group = approachGroup();
            group->FirstEntry.SetValue(1);
            group->LastExit.SetValue(1);
        }
        this->user->Page("!Tab", 0);
        ui.approach->getFirstEntrySelect()->SetIndexByCustomId(1);
        ui.approach->getLastExitSelect()->SetIndexByCustomId(1);
        this->user->Page("!Tab", 1);
        ASSERT_TRUE(ui.approach->isActive());
        expectNoAuto("activated");
    }
}

// ---- Default getters' answers ---------------------------------------------------

class ScriptedGetter : public MW::DefaultValueGetter {
public:
    ScriptedGetter(Machining& machining, MW::VariantValue answer) : DefaultValueGetter(machining), answer_(answer) {}
    MW::VariantValue GetDefaultValue(BaseParameterAccessor) override { return answer_; }

private:
    MW::VariantValue answer_;
};

TEST(DefaultAnswers, OnlyALengthIsTakenAsALength) {
    FormFixture<PagesUI<PlungePages>> f;
    f.Load(PlungePages::kFile, PlungePages::kMachining);
    MW::Plunge::PlungeParametersAccessor p(&f.machining->GetParameters());
    const BaseParameterAccessor z = p.AuxiliaryTransformation->MovementLevel->Z;
    using Kavri::Cam::MW::UI::Milling::DoubleAnswer;
    ScriptedGetter none(*f.machining, MW::VariantValue());
    EXPECT_FALSE(DoubleAnswer(none, z));
    ScriptedGetter integer(*f.machining, MW::VariantValue(IntValue(3)));
    EXPECT_FALSE(DoubleAnswer(integer, z));
    ScriptedGetter length(*f.machining, MW::VariantValue(DoubleValue(0.04, KVUnits::Meter)));
    ASSERT_TRUE(DoubleAnswer(length, z));
    EXPECT_NEAR(DoubleAnswer(length, z)->GetValueAs(KVUnits::Millimeter), 40.0, 1e-9);
}

TEST(DefaultAnswers, InheritedLevelIsTheStrategysOwnDefault) {
    FormFixture<PagesUI<PlungePages>> f;
    f.Load(PlungePages::kFile, PlungePages::kMachining);
    f.Open();
    const std::optional<DoubleValue> level = f.ui.level->getInheritedLevel();
    ASSERT_TRUE(level);
    MW::Plunge::PlungeDefaultGetter getter(*f.machining);
    MW::Plunge::PlungeParametersAccessor p(&f.machining->GetParameters());
    const DoubleValue expected = getter(p.AuxiliaryTransformation->MovementLevel->Z).AsDoubleValue();
    EXPECT_NEAR(level->GetValueAs(KVUnits::Millimeter), expected.GetValueAs(KVUnits::Millimeter), 1e-9);
    f.Close();
}

// ---- The level below the elements ----------------------------------------------

class LevelBelowElements : public ::testing::Test, public FormFixture<PagesUI<PlungePages>> {
protected:
    void SetUp() override {
        Load(PlungePages::kFile, PlungePages::kMachining);
        Open();
    }
    void TearDown() override { Close(); }

    Kavri::Cam::MW::UI::Milling::MovementLevelAccessor Level() { return ui.level->getMovementLevelAccessor(); }
    // A plane of the level's own: normal n (turned into Orientation's Z row), through p (mm).
    void OwnPlane(const Vector3d& n, const Vector3d& pMm) {
        auto level = Level();
        level->SafetyZoneMode.SetValue(0);
        level->InheritedZ.SetValue(false);
        level->Element.SetValue(ModelReference());
        auto& o = *level->Orientation.Get();
        o.Rzx.SetValue(DoubleValue(n.x));
        o.Rzy.SetValue(DoubleValue(n.y));
        o.Rzz.SetValue(DoubleValue(n.z));
        level->X.SetValue(DoubleValue(pMm.x, KVUnits::Millimeter));
        level->Y.SetValue(DoubleValue(pMm.y, KVUnits::Millimeter));
        level->Z.SetValue(DoubleValue(pMm.z, KVUnits::Millimeter));
    }
    // The height of the highest element over the plane through the origin
    // with the unit normal n, in millimetres.
    double TopOverOrigin(const Vector3d& n) {
        const Vector3d x = Vector3d::VX.Cross(n).Normalized();
        const LCSystem lcs(Vector3d(), x, n.Cross(x).Normalized(), n);
        return MWM::MillingAuxDefaultGetter<MW::Plunge::PlungeStrategy>::GetElementsMaxZ(*machining, lcs, false)
            ->GetValueAs(KVUnits::Millimeter);
    }
};

TEST_F(LevelBelowElements, OnlyAnInclinedPlaneUnderTheElementsCounts) {
    const Vector3d inclined = Vector3d(0.0, -0.5, std::sqrt(0.75));
    const double top = TopOverOrigin(inclined);
    auto& page = *ui.level;

    // A point zone never counts, nor a plane whose normal is Z.
    OwnPlane(inclined, inclined * (top - 50.0));
    EXPECT_TRUE(page.isLevelBelowElements());
    Level()->SafetyZoneMode.SetValue(1);
    EXPECT_FALSE(page.isLevelBelowElements());
    OwnPlane(Vector3d::VZ, Vector3d(0, 0, -100.0));
    EXPECT_FALSE(page.isLevelBelowElements());

    // Along the inclined normal: elements 2e-8 m below the plane do not
    // count, 0.5e-8 m below it still do.
    struct Case {
        double offsetMm;  // plane above the highest element
        bool below;
    };
    for (const Case c : {Case{20.0, false}, Case{2e-5, false}, Case{0.5e-5, true}, Case{-20.0, true}}) {
        SCOPED_TRACE(c.offsetMm);
        OwnPlane(inclined, inclined * (top + c.offsetMm));
        EXPECT_EQ(page.isLevelBelowElements(), c.below);
        // A normal that points down is turned up first.
        OwnPlane(-inclined, inclined * (top + c.offsetMm));
        EXPECT_EQ(page.isLevelBelowElements(), c.below);
    }
}

TEST_F(LevelBelowElements, TheSafetyZonesPlaneAndAMachiningWithoutElements) {
    // The mould's clearance plane is level: it never counts.
    auto* zone = Object<SafetyZone>("clearance");
    ASSERT_NE(zone, nullptr);
    machining->GetGeometrySet().SetModelObject(CommonGeometries::SafetyZoneKind(), zone);
    auto level = Level();
    level->SafetyZoneMode.SetValue(0);
    level->InheritedZ.SetValue(true);
    EXPECT_FALSE(ui.level->isLevelBelowElements());

    // Without elements to machine nothing lies above any plane.
    const Vector3d inclined = Vector3d(0.5, 0.0, std::sqrt(0.75));
    OwnPlane(inclined, inclined * (TopOverOrigin(inclined) - 50.0));
    ASSERT_TRUE(ui.level->isLevelBelowElements());
    auto geometry = MW::Plunge::PlungeStrategy::GetParameters(*machining).Geometry;
    geometry->SourceGeometry.SetValue(2);
    geometry->Elements.RemoveAll();
    EXPECT_FALSE(ui.level->isLevelBelowElements());
}

// ---- The transitions page over every strategy variant ----------------------------

using Kavri::Testing::FormPlugin::MillingAnswers;
using Kavri::Testing::FormPlugin::SteeredTransitionExpander;

class SteeredTransitionUI : public Kavri::Cam::UI::IStrategyUI {
public:
    SteeredTransitionExpander* page = nullptr;
    std::shared_ptr<Kavri::Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, L"TransitionForm");
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Geometry"));
        form->AddTab(std::make_unique<EmptyTab>(form.get(), L"Strategy"));
        auto tab = std::make_unique<SteeredTransitionExpander>(form.get(), L"Transformation", context.get());
        page = tab.get();
        form->AddTab(std::move(tab));
        return form;
    }
};

// The visible controls below the control, each with its selection and
// visible items (selects) or state; one line.
void List(const kvpf::BaseControl& control, std::ostream& out) {
    if (!control.IsVisible()) return;
    out << ' ' << control.GetName().ToUtf8();
    if (auto* select = dynamic_cast<const kvpf::SelectControl*>(&control)) {
        out << '=' << select->GetCustomId() << '[';
        for (const auto& item : select->GetItems())
            if (item.visible) out << item.customId;
        out << ']';
    }
    if (!control.IsEnabled()) out << "(off)";
    for (const auto& child : control.GetChildren()) List(*child, out);
}

TEST(TransitionListing, EveryStrategyVariantShowsWhatTheGoldenFileSays) {
    FormFixture<SteeredTransitionUI> f;
    f.Load(PlungePages::kFile, PlungePages::kMachining);
    f.Open();
    const MillingAnswers saved = MillingAnswers::Current();
    struct Kind {
        int kind;
        std::vector<int> schemes;
        std::vector<std::optional<int>> passForms;
        std::vector<std::optional<int>> passes;
    };
    const std::optional<int> none;
    const Kind kinds[] = {
        {1, {1, 2, 3, 4}, {0, 1, 2, 4, 5}, {none}},   // rough
        {2, {5, 6, 7}, {0, 1, 2}, {1, 2}},            // constant cusp
        {3, {0}, {none}, {none}},                     // face
        {4, {0}, {none}, {1, 2}},                     // three-axis profile
        {5, {1, 2}, {0, 1, 2, 4, 5}, {1, 2}},         // two-axis profile
        {6, {1, 2}, {1, 2, 4}, {none}},               // plunge
    };
    const auto text = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
    std::ostringstream listing;
    for (const Kind& k : kinds)
        for (int s : k.schemes)
            for (const auto& p : k.passForms)
                for (const auto& n : k.passes) {
                    MillingAnswers::Current() = MillingAnswers{[&](Machining&) { return k.kind; }, [&](Machining&) { return s; },
                                                               [&](Machining&) { return p; }, [&](Machining&) { return n; }};
                    // The same stored selections before every variant.
                    auto g = f.ui.page->getTransitionAccessor();
                    for (auto* type : {&g->TransitionType, &g->InGroupTransitionType, &g->OutGroupTransitionType,
                                       &g->LayerTransitionType, &g->LayerInGroupTransitionType,
                                       &g->LayerOutGroupTransitionType, &g->AreaTransitionType,
                                       &g->AreaSmallTransitionType, &g->AreaLargeTransitionType})
                        type->SetValue(2);
                    g->InGroupMovementType.SetValue(2);
                    g->OutGroupMovementType.SetValue(3);
                    g->LayerMovementType.SetValue(3);
                    f.host->GetForm()->UpdateDialog();
                    std::ostringstream first;
                    List(*f.ui.page->controls().frame, first);
                    List(*f.ui.page->controls().layerFrame, first);
                    List(*f.ui.page->controls().areaFrame, first);
                    f.host->GetForm()->UpdateDialog();
                    std::ostringstream second;
                    List(*f.ui.page->controls().frame, second);
                    List(*f.ui.page->controls().layerFrame, second);
                    List(*f.ui.page->controls().areaFrame, second);
                    const std::string variant = "K" + std::to_string(k.kind) + " S" + std::to_string(s) + " P" + text(p) +
                                                " N" + text(n);
                    EXPECT_EQ(first.str(), second.str()) << variant << ": a second refresh changed the page";
                    listing << variant << ':' << first.str() << '\n';
                }
    MillingAnswers::Current() = saved;
    f.Close();

    const auto golden = Kavri::Testing::SourcePath("tests/ui/data/transition-listing.txt");
    if (const char* update = std::getenv("KAVRI_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(golden) << listing.str();
        GTEST_SKIP() << "rewrote " << golden;
    }
    std::ifstream in(golden);
    ASSERT_TRUE(in) << "no " << golden << "; run with KAVRI_UPDATE_GOLDEN=1 to write it";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(listing.str(), expected.str());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
