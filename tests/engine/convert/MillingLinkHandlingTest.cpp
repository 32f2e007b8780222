#include "MillingTestSupport.h"

#include "engine/convert/LinkParametersConverter.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::Conversion;
using Testing::Mm;
using Family = MillingLinkFamily;
using T = Enums::EntryExitType;
using Transition = Milling::AuxiliaryTransitionParametersAccessor;
using Level = Milling::AuxiliaryMovementLevelParametersAccessor;

using Testing::Bound;
using namespace Testing;

// The conversion with the family's setters callable by family value.
struct FamilyConversion : MillingConversion {
    using MillingConversion::MillingConversion;
    template <Family F>
    void Clearance(Level& level) { Converter().SetMillingClearance<F>(&level); }
    template <Family F>
    void Handling(Transition& transition, std::optional<int> passForm = {}, std::optional<DoubleValue> gap = {}) {
        Converter().SetLinkHandling<F>(&transition, passForm, gap);
    }
};

// ---------------------------------------------------------------- clearance

Bound<Level> LevelGroup() {
    Bound<Level> g;
    g->RapidMovementGap.SetValue(Mm(20));
    g->SafetyMovementGap.SetValue(DoubleValue(0.008, KVUnits::Meter));
    g->WorkingMovementGap.SetValue(1);
    g->SafetyZoneMode.SetValue(1);  // point: no custom direction
    g->X.SetValue(Mm(10));
    g->Y.SetValue(Mm(-5));
    g->Z.SetValue(Mm(60));
    return g;
}

struct LevelState {
    int feedDistanceMode;
    double retract, safety;
    bool incrementalFlag;
    double incremental;
    friend bool operator==(const LevelState&, const LevelState&) = default;
    friend std::ostream& operator<<(std::ostream& os, const LevelState& s) {
        return os << "feed mode " << s.feedDistanceMode << ", retract " << s.retract << ", safety " << s.safety
                  << ", incremental " << s.incrementalFlag << " " << s.incremental;
    }
};

TEST(MillingClearance, LevelDistancesByFamilyAndPattern) {
    struct Case {
        Family family;
        int pattern, method;
        LevelState expected;  // -1 and 99: untouched
    } cases[] = {
        {Family::WireframeAndPlunge, 1, 1, {1, 20, 8, false, 99}},
        {Family::WireframeAndPlunge, 0, 1, {-1, 20, 8, true, 8}},
        {Family::WireframeAndPlunge, 2, 1, {-1, 20, 8, false, 99}},
        {Family::WireframeAndPlunge, 8, 1, {-1, 20, 8, true, 8}},
        {Family::WireframeAndPlunge, 3, 1, {-1, 99, 99, false, 99}},
        {Family::TriangleMeshRough, 0, 1, {1, 20, 8, false, 99}},
        {Family::TriangleMeshRough, 13, 1, {-1, 20, 8, false, 99}},
        {Family::TriangleMeshRough, 7, 1, {-1, 99, 99, false, 99}},
        {Family::ConstantCusp, 1, 1, {-1, 20, 8, false, 99}},
        {Family::ConstantCusp, 1, 0, {-1, 20, 99, true, 8}},
        {Family::ConstantCusp, 1, 2, {-1, 20, 99, false, 99}},
    };
    auto level = LevelGroup();
    for (const Case& test : cases) {
        FamilyConversion c(test.family, test.pattern, test.method);
        mwLinkParams& links = c.Links();
        links.SetFeedDistanceMode(-1);
        links.SetRetractPlaneIncremental(99);
        links.SetAirMoveSafetyDistance(99);
        links.SetClearancePlaneIncrementalHeight(99);
        if (test.family == Family::WireframeAndPlunge) c.Clearance<Family::WireframeAndPlunge>(*level);
        if (test.family == Family::TriangleMeshRough) c.Clearance<Family::TriangleMeshRough>(*level);
        if (test.family == Family::ConstantCusp) c.Clearance<Family::ConstantCusp>(*level);
        const LevelState state{links.GetFeedDistanceMode(), links.GetRetractPlaneIncremental(),
                               links.GetAirMoveSafetyDistance(), links.GetClearancePlaneIncrementalHeightFlg(),
                               links.GetClearancePlaneIncrementalHeight()};
        EXPECT_EQ(state, test.expected) << "case " << (&test - cases);
        // Whatever the pattern: the clearance plane of the level.
        EXPECT_EQ(links.GetClearanceType(), 0);
        EXPECT_EQ(links.GetClearanceAxis(), 3);
        EXPECT_EQ(links.GetClearancePlaneHeightDefinition(), 1);
        EXPECT_EQ(links.GetClearancePlaneHeight(), 60);
    }
}

TEST(MillingClearance, CustomDirectionFromTheOrientationOrTheReferencedPlane) {
    const double h = std::sqrt(0.5);
    struct Case {
        int mode;
        bool inherited;
        KVM::SSE::Vector3d row;
        bool direction;
        KVM::SSE::Vector3d normal, point;  // point in mm
    } cases[] = {
        {1, false, {1, 0, -1}, false, {}, {}},
        {0, false, {0, 0, 2}, false, {}, {}},
        {0, false, {0, 0, -1e-9}, false, {}, {}},
        {0, false, {1, 0, -1}, true, {-h, 0, h}, {10, -5, 60}},
        {0, false, {0, 3, 4}, true, {0, 0.6, 0.8}, {10, -5, 60}},
        // The machining's tilted safety zone, in the MCS.
        {0, true, {1, 0, -1}, true, {0, -h, h}, {25, -40, 100}},
    };
    for (const Case& test : cases) {
        FamilyConversion c(Family::WireframeAndPlunge, 4);
        auto level = LevelGroup();
        level->SafetyZoneMode.SetValue(test.mode);
        level->InheritedZ.SetValue(test.inherited);
        auto& orientation = *level->Orientation.Get();
        orientation.Rzx.SetValue(DoubleValue(test.row.x));
        orientation.Rzy.SetValue(DoubleValue(test.row.y));
        orientation.Rzz.SetValue(DoubleValue(test.row.z));
        c.Clearance<Family::WireframeAndPlunge>(*level);
        const mwLinkParams& links = c.Links();
        const std::string what = "case " + std::to_string(&test - cases);
        EXPECT_EQ(links.GetClearanceAxis(), test.direction ? 2 : 3) << what;
        EXPECT_EQ(links.GetConnectToClearanceAlongToolAxisFlag(), test.direction) << what;
        EXPECT_EQ(links.GetClearancePlaneHeight(), 60) << what;
        if (!test.direction) continue;
        const mwAxisDefinition& axis = links.GetPlaneCustomDirectionDef();
        EXPECT_NEAR(axis.GetDirection().x(), test.normal.x, 1e-12) << what;
        EXPECT_NEAR(axis.GetDirection().y(), test.normal.y, 1e-12) << what;
        EXPECT_NEAR(axis.GetDirection().z(), test.normal.z, 1e-12) << what;
        EXPECT_NEAR(axis.GetBasePoint().x(), test.point.x, 1e-9) << what;
        EXPECT_NEAR(axis.GetBasePoint().y(), test.point.y, 1e-9) << what;
        EXPECT_NEAR(axis.GetBasePoint().z(), test.point.z, 1e-9) << what;
    }
}

// ---------------------------------------------------------------- link handling

// Sets the transition and movement types of every prefix.
struct Pairs {
    std::pair<int, int> plain{}, inGroup{}, outGroup{}, layer{}, layerInGroup{}, layerOutGroup{}, area{}, areaSmall{},
        areaLarge{};
};

Bound<Transition> TransitionGroup(const Pairs& p) {
    Bound<Transition> g;
    auto set = [](IntParameterAccessor& t, IntParameterAccessor& m, std::pair<int, int> value) {
        t.SetValue(value.first);
        m.SetValue(value.second);
    };
    set(g->TransitionType, g->MovementType, p.plain);
    set(g->InGroupTransitionType, g->InGroupMovementType, p.inGroup);
    set(g->OutGroupTransitionType, g->OutGroupMovementType, p.outGroup);
    set(g->LayerTransitionType, g->LayerMovementType, p.layer);
    set(g->LayerInGroupTransitionType, g->LayerInGroupMovementType, p.layerInGroup);
    set(g->LayerOutGroupTransitionType, g->LayerOutGroupMovementType, p.layerOutGroup);
    set(g->AreaTransitionType, g->AreaMovementType, p.area);
    set(g->AreaSmallTransitionType, g->AreaSmallMovementType, p.areaSmall);
    set(g->AreaLargeTransitionType, g->AreaLargeMovementType, p.areaLarge);
    // Gaps: out of group 150 % of the tool, between layers 6 mm, the areas'
    // extension 250 %; single values 9 and 11 mm.
    g->OutGroupMinDistanceParams.SetValue(0);
    g->OutGroupMinDistancePercent.SetValue(DoubleValue(150));
    g->OutGroupMinDistanceValue.SetValue(Mm(1));
    g->LayerOutGroupMinDistanceParams.SetValue(1);
    g->LayerOutGroupMinDistancePercent.SetValue(DoubleValue(1));
    g->LayerOutGroupMinDistanceValue.SetValue(DoubleValue(0.006, KVUnits::Meter));
    g->AreaLargeExtMinDistanceParams.SetValue(0);
    g->AreaLargeExtMinDistancePercent.SetValue(DoubleValue(250));
    g->AreaLargeMinDistanceValue.SetValue(Mm(9));
    g->LayerOutGroupExtMinDistanceValue.SetValue(Mm(11));
    g->AdaptiveMinDistancePercent.SetValue(DoubleValue(40));
    return g;
}

constexpr int WP = static_cast<int>(T::WorkPlane);
constexpr int SEP = static_cast<int>(T::StartEndPoint);
constexpr int CP = static_cast<int>(T::ClearancePlane);
constexpr int CA = static_cast<int>(T::ClearanceArea);
constexpr int NL = static_cast<int>(T::NextLayer);

// The six move handlings and three gaps as text: "G 3 5 p150 | S ..."; a
// handling the call left alone shows "-", an untouched gap "-".
std::string Describe(const mwLinkParams& links) {
    std::ostringstream os;
    auto link = [&os](const char* name, const mwInterlinkHandeler& l) {
        auto action = [&os](const mwMoveHandling& h) {
            if (h.GetAction() == 99)
                os << " -";
            else
                os << ' ' << h.GetAction();
        };
        os << name;
        action(l.GetSmallMoveHandling());
        action(l.GetLargeMoveHandling());
        const mwPercentOrValueParameter& gap = l.GetGapSize();
        if (gap.GetUnits() == 99)
            os << " -";
        else if (gap.IsPercent())
            os << " p" << gap.GetPercent();
        else
            os << " v" << gap.GetValue();
    };
    link("G", links.GetGapsAlongCut());
    os << " | ";
    link("S", links.GetLinkBetweenSlices());
    os << " | ";
    link("P", links.GetLinkBetweenPasses());
    return os.str();
}

void Untouched(mwLinkParams& links) {
    for (mwInterlinkHandeler* l : {&links.GetGapsAlongCut(), &links.GetLinkBetweenSlices(), &links.GetLinkBetweenPasses()}) {
        l->GetSmallMoveHandling().SetAction(99);
        l->GetLargeMoveHandling().SetAction(99);
        l->SetGapSize(mwPercentOrValueParameter(99));
    }
}

// Every map of transition and movement types, seen through one move handling
// that applies it: work plane with each movement type, then start-end point,
// clearance plane, clearance area, next layer and a type outside the maps.
TEST(LinkHandling, ActionMaps) {
    struct Case {
        const char* map;
        Family family;
        int pattern, method;
        std::optional<int> passForm;
        std::pair<int, int> Pairs::*member;
        const char* handling;  // which of G.s G.l S.s S.l P.s P.l
        std::vector<int> expected;  // 99: no call
    } cases[] = {
        {"W", Family::WireframeAndPlunge, 0, 1, {}, &Pairs::inGroup, "Gs", {1, 0, 99, 3, 4, 99, 5, 11, 2, 7, 99}},
        {"WL", Family::WireframeAndPlunge, 1, 1, {}, &Pairs::layer, "Ss", {1, 0, 99, 99, 4, 99, 5, 99, 2, 7, 99}},
        {"WA", Family::WireframeAndPlunge, 1, 1, {}, &Pairs::area, "Ps", {1, 0, 99, 3, 4, 99, 5, 99, 2, 99, 99}},
        {"AD", Family::WireframeAndPlunge, 4, 1, {}, &Pairs::plain, "Gs", {1, 1, 1, 1, 1, 1, 5, 99, 2, 99, 99}},
        {"R", Family::TriangleMeshRough, 3, 1, {}, &Pairs::outGroup, "Gl", {1, 0, 99, 3, 4, 99, 5, 9, 2, 7, 99}},
        {"R with arc", Family::TriangleMeshRough, 3, 1, {}, &Pairs::inGroup, "Gs", {1, 0, 10, 3, 4, 99, 5, 9, 2, 7, 99}},
        {"RI", Family::TriangleMeshRough, 0, 1, {}, &Pairs::inGroup, "Gs", {1, 0, 10, 99, 4, 99, 5, 99, 2, 99, 99}},
        {"RS", Family::TriangleMeshRough, 0, 1, {}, &Pairs::layer, "Ss", {1, 0, 99, 99, 4, 99, 5, 99, 2, 99, 99}},
        {"RS with next layer", Family::TriangleMeshRough, 5, 1, {}, &Pairs::outGroup, "Gl",
         {1, 0, 99, 99, 4, 99, 5, 99, 2, 7, 99}},
        {"C method 1", Family::ConstantCusp, 1, 1, {}, &Pairs::inGroup, "Ss", {1, 0, 99, 3, 4, 7, 5, 9, 2, 99, 99}},
        {"C method 0", Family::ConstantCusp, 1, 0, {}, &Pairs::inGroup, "Ss", {1, 0, 99, 3, 4, 7, 5, 11, 2, 99, 99}},
        {"C method 2", Family::ConstantCusp, 6, 2, {}, &Pairs::inGroup, "Ss", {1, 0, 99, 3, 4, 7, 5, 99, 2, 99, 99}},
    };
    const std::pair<int, int> inputs[] = {{WP, Horizontal}, {WP, Direct}, {WP, Arc},     {WP, Surface},
                                          {WP, Spline},     {WP, Step},   {SEP, Direct}, {CP, Direct},
                                          {CA, Direct},     {NL, Direct}, {1, Direct}};
    for (const Case& test : cases) {
        for (size_t i = 0; i < std::size(inputs); ++i) {
            FamilyConversion c(test.family, test.pattern, test.method);
            Untouched(c.Links());
            Pairs pairs{};
            pairs.*test.member = inputs[i];
            auto g = TransitionGroup(pairs);
            if (test.family == Family::WireframeAndPlunge) c.Handling<Family::WireframeAndPlunge>(*g, test.passForm);
            if (test.family == Family::TriangleMeshRough) c.Handling<Family::TriangleMeshRough>(*g, test.passForm);
            if (test.family == Family::ConstantCusp) c.Handling<Family::ConstantCusp>(*g, test.passForm);
            const std::string h = test.handling;
            mwInterlinkHandeler& link = h[0] == 'G'   ? c.Links().GetGapsAlongCut()
                                        : h[0] == 'S' ? c.Links().GetLinkBetweenSlices()
                                                      : c.Links().GetLinkBetweenPasses();
            const int action = (h[1] == 's' ? link.GetSmallMoveHandling() : link.GetLargeMoveHandling()).GetAction();
            EXPECT_EQ(action, test.expected[i]) << test.map << ", input " << i;
        }
    }
}

// Each prefix gets a pair that every map turns into an action of its own
// where it can, so the text shows which pair reached which move handling.
TEST(LinkHandling, WireframeSlotsByPattern) {
    const Pairs pairs{.plain = {WP, Spline}, .inGroup = {WP, Surface}, .outGroup = {SEP, 0}, .layer = {NL, 0},
                      .layerInGroup = {CA, 0}, .layerOutGroup = {WP, Direct}, .area = {WP, Horizontal},
                      .areaSmall = {CP, 0}, .areaLarge = {NL, 0}};
    struct Case {
        int pattern;
        bool multiCut;
        std::optional<int> passForm;
        std::optional<DoubleValue> gap;
        const char* expected;
    } cases[] = {
        {0, false, {}, {}, "G 3 5 p150 | S 11 7 p250 | P - - -"},
        {1, false, {}, {}, "G - - - | S 7 - - | P 1 - -"},
        {1, false, Adaptive, {}, "G - 1 - | S 7 - - | P 1 - -"},
        {2, true, {}, Mm(13), "G - - - | S 2 0 v6 | P 4 1 v13"},
        {2, false, {}, Mm(13), "G - - - | S 7 1 v13 | P 4 - -"},
        {2, false, {}, {}, "G - - - | S 7 1 - | P 4 - -"},
        {4, false, Cycloid, {}, "G 1 - - | S - - - | P 1 - -"},
        {5, false, {}, {}, "G 1 - - | S 7 - - | P 5 - -"},
        {8, false, {}, {}, "G - - - | S 2 0 v6 | P 11 7 v9"},
        {3, false, {}, Mm(13), "G - - - | S - - - | P - - -"},
    };
    for (const Case& test : cases) {
        FamilyConversion c(Family::WireframeAndPlunge, test.pattern);
        if (test.multiCut) c.MultiCut();
        Untouched(c.Links());
        auto g = TransitionGroup(pairs);
        c.Handling<Family::WireframeAndPlunge>(*g, test.passForm, test.gap);
        EXPECT_EQ(Describe(c.Links()), test.expected) << "pattern " << test.pattern;
    }
}

TEST(LinkHandling, TriangleMeshRoughSlotsByPatternAndPassForm) {
    const Pairs pairs{.plain = {WP, Horizontal}, .inGroup = {WP, Arc}, .outGroup = {NL, 0}, .layer = {WP, Spline},
                      .layerInGroup = {CA, 0}, .layerOutGroup = {SEP, 0}, .area = {WP, Direct},
                      .areaSmall = {CP, 0}, .areaLarge = {WP, Surface}};
    struct Case {
        int pattern, roughType;
        std::optional<int> passForm;
        const char* expected;
    } cases[] = {
        {0, 2, Adaptive, "G 0 1 - | S 4 - - | P 0 - -"},
        {5, 2, Adaptive, "G 0 1 - | S - - - | P 0 - -"},
        {0, 1, ParallelPasses, "G 10 - - | S 4 - - | P 0 - -"},
        {0, 0, Spiral, "G 10 - p150 | S 4 - - | P 0 - -"},
        {0, 0, Cycloid, "G 10 - p150 | S - - - | P - - -"},
        {5, 0, Equidistant, "G 10 7 - | S 0 - - | P - - -"},
        {5, 0, ParallelPasses, "G 10 7 - | S - - - | P 0 - -"},
        {3, 0, ParallelPasses, "G 10 7 p150 | S 2 5 v6 | P 9 3 v9"},
        {3, 0, Cycloid, "G 10 7 p150 | S - - - | P - - -"},
        {13, 0, Equidistant, "G - - - | S 2 5 v6 | P 9 3 v9"},
        {14, 0, Adaptive, "G - - - | S - - - | P - - -"},
        {7, 0, Equidistant, "G - - - | S - - - | P - - -"},
    };
    for (const Case& test : cases) {
        FamilyConversion c(Family::TriangleMeshRough, test.pattern);
        c.Params().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetRoughType(test.roughType);
        Untouched(c.Links());
        auto g = TransitionGroup(pairs);
        c.Handling<Family::TriangleMeshRough>(*g, test.passForm);
        EXPECT_EQ(Describe(c.Links()), test.expected) << "pattern " << test.pattern << ", pass form " << *test.passForm;
    }
}

TEST(LinkHandling, ConstantCuspSlotsByMethodAndPattern) {
    const Pairs pairs{.inGroup = {WP, Step}, .outGroup = {CP, 0}, .layerInGroup = {CA, 0}, .layerOutGroup = {SEP, 0},
                      .areaSmall = {WP, Surface}, .areaLarge = {WP, Spline}};
    struct Case {
        int method, pattern;
        bool multiPencil;
        const char* expected;
    } cases[] = {
        {0, 3, false, "G 3 4 v9 | S 7 11 p150 | P 2 5 v11"},
        {1, 1, false, "G 2 5 v11 | S 7 9 p150 | P 3 4 v9"},
        {1, 4, false, "G - - - | S 7 9 p150 | P 3 4 v9"},
        {2, 6, false, "G 3 4 v9 | S 7 - p150 | P - - -"},
        {2, 6, true, "G - - - | S 7 - p150 | P 3 4 v9"},
        {1, 2, false, "G - - - | S - - - | P - - -"},
    };
    for (const Case& test : cases) {
        FamilyConversion c(Family::ConstantCusp, test.pattern, test.method);
        c.Params().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetMultiPencilFlg(test.multiPencil);
        Untouched(c.Links());
        auto g = TransitionGroup(pairs);
        c.Handling<Family::ConstantCusp>(*g);
        EXPECT_EQ(Describe(c.Links()), test.expected) << "method " << test.method << ", pattern " << test.pattern;
    }
}

TEST(LinkHandling, AdaptiveLinkSettings) {
    for (double length : {0.0, 3.0}) {
        FamilyConversion c(Family::WireframeAndPlunge, 1);
        auto g = TransitionGroup({});
        g->AdaptiveGap.SetValue(Mm(2));
        g->AdaptiveLength.SetValue(Mm(length));
        g->AdaptiveRadius.SetValue(DoubleValue(0.004, KVUnits::Meter));
        g->AdaptiveMinDistanceParams.SetValue(1);  // the percentage counts all the same
        c.Handling<Family::WireframeAndPlunge>(*g, Adaptive);
        const auto& tm = c.Params().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
        EXPECT_EQ(tm.GetAdaptiveRoughingLinkClearanceHeight(), 2);
        EXPECT_DOUBLE_EQ(tm.GetAdaptiveRoughingLinkLengthThresholdFactor(), 0.4);
        EXPECT_EQ(tm.GetAdaptiveRoughingLinksSafeDistanceFlg(), length > 0);
        EXPECT_EQ(tm.GetAdaptiveRoughingLinksSafeDistance(), length);
        EXPECT_TRUE(tm.GetAdaptiveRoughingMaximalLinkRadiusFlg());
        EXPECT_DOUBLE_EQ(tm.GetAdaptiveRoughingMaximalLinkRadius(), 4);
    }
    // Without an adaptive pass form nothing adaptive is written.
    FamilyConversion c(Family::WireframeAndPlunge, 4);
    auto g = TransitionGroup({});
    g->AdaptiveGap.SetValue(Mm(2));
    c.Handling<Family::WireframeAndPlunge>(*g, ParallelPasses);
    EXPECT_EQ(c.Params().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetAdaptiveRoughingLinkClearanceHeight(), 0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW
