// The cut-off and face machinings: migration of old sets, values taken from
// the model, which parameters are in use, the validators' failures, the task
// handed out without a conversion, and the cut-off's home.

#include "TestNames.h"
#include "TurningScene.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/turning/CutOffChecker.h"
#include "engine/strategies/turning/CutOffConverter.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/CutOffStrategy.h"
#include "engine/strategies/turning/FaceChecker.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/ValidityChecker.h"
#include "kavri/geometry/Solids.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
double InMm(const VariantValue& v) { return v.AsDoubleValue().GetValueAs(KVUnits::Millimeter); }

// A set of the strategy's type as an older version stored it.
template <class Root>
Parameters StoredSet(uint32_t version, int sourceGeometry) {
    const auto current = Root::GetType();
    auto old = std::make_shared<ParametersType>(current->GetName(), current->GetUID(), version, current->GetDescriptors());
    Parameters set(old);
    Root(&set).Geometry->SourceGeometry.SetValue(sourceGeometry);
    return set;
}

std::vector<std::string> Messages(const Auxiliary::BaseValidityChecker& checker) {
    std::vector<std::string> texts;
    for (const auto& message : checker.GetMessages()) texts.push_back(message.text.ToUtf8());
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(CutOffFaceStrategies, OldSetsTakePickedGeometryAsUserDefined) {
    const struct {
        bool cutOff;
        uint32_t version;
        int stored, expected;
    } cases[] = {{true, 67, 1, 2}, {true, 67, 0, 0}, {true, 68, 1, 1}, {false, 66, 1, 2}, {false, 67, 1, 1},
                 {false, 66, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cutOff) + " v" + std::to_string(c.version));
        if (c.cutOff) {
            Parameters set = StoredSet<CutOffParametersAccessor>(c.version, c.stored);
            CutOffStrategy().RegisterParameters(set);
            EXPECT_EQ(set.GetType(), CutOffParametersAccessor::GetType());
            EXPECT_EQ(CutOffParametersAccessor(&set).Geometry->SourceGeometry.GetValue(), c.expected);
        } else {
            Parameters set = StoredSet<FaceParametersAccessor>(c.version, c.stored);
            FaceStrategy().RegisterParameters(set);
            EXPECT_EQ(FaceParametersAccessor(&set).Geometry->SourceGeometry.GetValue(), c.expected);
        }
    }
    // A set of another type is only re-typed.
    Parameters other(FaceParametersAccessor::GetType());
    FaceParametersAccessor(&other).Geometry->SourceGeometry.SetValue(1);
    CutOffStrategy().RegisterParameters(other);
    EXPECT_EQ(other.GetType(), CutOffParametersAccessor::GetType());
}

TEST(CutOffFaceStrategies, FactoryOffersBothAtTheirCommandNumbers) {
    auto cutOff = std::unique_ptr<IStrategy>(StrategyFactory().CreateStrategy(StrategyIds::TurningCutOff));
    auto face = std::unique_ptr<IStrategy>(StrategyFactory().CreateStrategy(StrategyIds::TurningFace));
    ASSERT_TRUE(cutOff && face);
    EXPECT_EQ(cutOff->GetCommandId(), 36);
    EXPECT_EQ(face->GetCommandId(), 33);
    EXPECT_EQ(cutOff->GetInfo().PreferredTools.size(), 1u);
    EXPECT_EQ(face->GetInfo().PreferredTools.size(), 2u);
}

TEST(CutOffFaceDefaults, ModelValuesWithoutGeometry) {
    TurningScene scene;
    Machining& m = scene.machining;
    m.GetParameters().SetType(CutOffParametersAccessor::GetType());
    auto root = CutOffStrategy::GetParameters(m);
    CutOffDefaultGetter getter(m);
    // No stock in use and nothing machined: 100 mm; the same for the group and its members.
    root.Geometry->UseStock.SetValue(false);
    EXPECT_DOUBLE_EQ(InMm(getter(root.Geometry->OuterDiameter)), 100.0);
    EXPECT_DOUBLE_EQ(InMm(getter(root.Geometry->OuterDiameter->TotalOffset)), 100.0);
    EXPECT_DOUBLE_EQ(InMm(getter(root.Geometry->Axis->Numeric)), 0.0);
    // The rapid feed is the feed in the rapid feed's unit.
    root.MachiningRegimes->FeedRate.SetValue(DoubleValue(0.2, KVUnits::MeterPerMinute));
    EXPECT_DOUBLE_EQ(getter(root.MachiningRegimes->RapidFeed).AsDoubleValue().GetValue(), 200.0);
    // Nobody knows MultipleCuts: a plain 0.
    const VariantValue unknown = getter(root.Strategy->MultipleCuts);
    EXPECT_TRUE(unknown.IsValid());
    EXPECT_FALSE(unknown.AsDoubleValue().HasUnit());
    // No stock while it is in use: handed over, and a plain 0 in the end.
    root.Geometry->UseStock.SetValue(true);
    EXPECT_TRUE(getter(root.Geometry->InsideDiameter).IsValid());

    TurningScene faceScene;
    Machining& f = faceScene.machining;
    f.GetParameters().SetType(FaceParametersAccessor::GetType());
    auto face = FaceStrategy::GetParameters(f);
    FaceDefaultGetter faceGetter(f);
    auto& tilt = face.Strategy->TurningParams->TiltAngle;
    EXPECT_DOUBLE_EQ(faceGetter(tilt).AsDoubleValue().GetValueAs(KVUnits::Degree), 0.0);
    face.Geometry->MaterialSide.SetValue(static_cast<int>(MaterialSideType::Left));
    EXPECT_DOUBLE_EQ(faceGetter(tilt).AsDoubleValue().GetValueAs(KVUnits::Degree), 180.0);
    EXPECT_EQ(faceGetter(face.MachiningRegimes->SpindleDirection).AsIntValue().GetValue(), 1);  // no tool
    EXPECT_DOUBLE_EQ(faceGetter(face.Strategy->TotalDepth).AsDoubleValue().GetValue(), 0.0);  // no part, no stock
}

TEST(CutOffFaceCheckers, ParametersInUse) {
    TurningScene scene;
    Machining& m = scene.machining;
    m.GetParameters().SetType(CutOffParametersAccessor::GetType());
    auto root = CutOffStrategy::GetParameters(m);
    CutOffChecker checker(m);
    auto& s = *root.Strategy.Get();
    auto& links = *root.AuxiliaryTransformations->EntryAndExit.Get();
    EXPECT_FALSE(checker(s.StepPlunge));
    EXPECT_FALSE(checker(s.Retract));
    s.MultipleCuts.SetValue(true);
    EXPECT_TRUE(checker(s.StepPlunge));
    root.Geometry->UseHolderClearance.SetValue(false);
    EXPECT_FALSE(checker(root.Geometry->HolderClearance));
    const struct {
        int first, last;
        bool entry, exit;
    } links_[] = {{0, 0, false, false}, {1, 0, true, true}, {1, 1, true, false}, {0, 2, false, true}};
    for (const auto& c : links_) {
        links.FirstEntryLink.SetValue(c.first);
        links.LastExitLink.SetValue(c.last);
        EXPECT_EQ(checker(links.EntryLinkPoint), c.entry) << c.first << "," << c.last;
        EXPECT_EQ(checker(links.ExitLinkPoint), c.exit) << c.first << "," << c.last;
    }

    TurningScene faceScene;
    Machining& f = faceScene.machining;
    f.GetParameters().SetType(FaceParametersAccessor::GetType());
    auto face = FaceStrategy::GetParameters(f);
    FaceChecker faceChecker(f);
    EXPECT_FALSE(faceChecker(face.Strategy->StepBetweenPasses));
    face.Strategy->MultiPassesNumber.SetValue(2);
    EXPECT_TRUE(faceChecker(face.Strategy->StepBetweenPasses));
    EXPECT_TRUE(faceChecker(face.Strategy->TotalDepth));
    face.Geometry->UseStock.SetValue(false);
    EXPECT_FALSE(faceChecker(face.Strategy->TotalDepth));
    EXPECT_FALSE(faceChecker(face.Geometry->LimitsOffset));

    // The links never take the placing of the level's drawn plane, and the
    // link length only in an adaptive rough (the gaps and the level's
    // diameter: TurningLinkUsage).
    const auto expectLinkValues = [](ParameterUsageChecker& used, auto& aux) {
        auto& level = *aux.MovementLevel.Get();
        EXPECT_FALSE(used(level.Y));
        EXPECT_FALSE(used(level.Z));
        EXPECT_FALSE(used(level.Orientation->Rzx));
        EXPECT_FALSE(used(aux.Transition->AdaptiveLinkLength));
    };
    expectLinkValues(checker, *root.AuxiliaryTransformations.Get());
    expectLinkValues(faceChecker, *face.AuxiliaryTransformations.Get());
    // A plunge and straight passes cut nothing in chords.
    EXPECT_FALSE(checker(s.CutTolerance));
    EXPECT_FALSE(faceChecker(face.Strategy->CutTolerance));
}

TEST(CutOffFaceValidators, ReportTheFailedRequirements) {
    TurningScene scene;
    Machining& m = scene.machining;
    m.GetParameters().SetType(CutOffParametersAccessor::GetType());
    auto root = CutOffStrategy::GetParameters(m);
    auto& g = *root.Geometry.Get();
    g.OuterDiameter->Numeric.SetValue(DoubleValue(40.0, KVUnits::Millimeter));
    g.InsideDiameter->Numeric.SetValue(DoubleValue(10.0, KVUnits::Millimeter));
    g.OuterDiameter->TotalOffsetMode.SetValue(false);
    g.InsideDiameter->TotalOffsetMode.SetValue(false);
    {
        Auxiliary::BaseValidityChecker checker;
        EXPECT_TRUE(CutOffValidator{ToolPathTaskContext(m)}.Validate(checker));
        for (const auto& text : Messages(checker)) ADD_FAILURE() << text;
    }
    // Equal diameters fail both orderings; a tolerance too fine fails its bound.
    g.InsideDiameter->Numeric.SetValue(DoubleValue(40.0, KVUnits::Millimeter));
    root.Strategy->CutTolerance.SetValue(DoubleValue(0.00005));
    Auxiliary::BaseValidityChecker checker;
    EXPECT_FALSE(CutOffValidator{ToolPathTaskContext(m)}.Validate(checker));
    const auto texts = Messages(checker);
    EXPECT_TRUE(Contains(texts, "OuterDiameter > KavriCAM:MW.Turning.CutOffGeometry.InsideDiameter (40 mm)"));
    EXPECT_TRUE(Contains(texts, "InsideDiameter < KavriCAM:MW.Turning.CutOffGeometry.OuterDiameter (40 mm)"));
    EXPECT_TRUE(Contains(texts, "CutTolerance"));
    EXPECT_TRUE(checker.GetParametersPath().empty());

    TurningScene faceScene;
    Machining& f = faceScene.machining;
    f.GetParameters().SetType(FaceParametersAccessor::GetType());
    auto face = FaceStrategy::GetParameters(f);
    face.Geometry->OuterDiameter->Numeric.SetValue(DoubleValue(40.0, KVUnits::Millimeter));
    face.Geometry->OuterDiameter->TotalOffsetMode.SetValue(false);
    face.Strategy->TurningParams->TiltAngle.SetValue(DoubleValue(360.5, KVUnits::Degree));
    // The clearance checked is the one the calculation keeps: the geometry's.
    face.Geometry->HolderClearance.SetValue(DoubleValue(-1.0, KVUnits::Millimeter));
    Auxiliary::BaseValidityChecker faceCheck;
    EXPECT_FALSE(FaceValidator{ToolPathTaskContext(f)}.Validate(faceCheck));
    const auto faceTexts = Messages(faceCheck);
    EXPECT_TRUE(Contains(faceTexts, "TiltAngle"));
    EXPECT_TRUE(Contains(faceTexts, "FaceGeometry.HolderClearance"));
    EXPECT_EQ(faceTexts.size(), 2u);
}

TEST(CutOffFaceStrategies, NoTaskWithoutConversion) {
    TurningScene scene;
    Machining& m = scene.machining;
    m.GetParameters().SetType(CutOffParametersAccessor::GetType());
    EXPECT_EQ(CutOffStrategy().CreateTask(ToolPathTaskContext(m)), nullptr);
    TurningScene faceScene;
    faceScene.machining.GetParameters().SetType(FaceParametersAccessor::GetType());
    EXPECT_EQ(FaceStrategy().CreateTask(ToolPathTaskContext(faceScene.machining)), nullptr);
}

// The turning auxiliary getter over the real strategies: its rules start
// from the own getters' outer diameter and axis.
TEST(CutOffFaceDefaults, AuxiliaryGetterStartsFromTheOwnGetters) {
    enum { WorkPlane = 2, ClearancePlane = 4 };
    const auto check = [](auto strategy, auto& root, Machining& m) {
        using S = decltype(strategy);
        root.Geometry->UseStock.SetValue(false);  // nothing machined: 100 mm
        auto& level = *root.AuxiliaryTransformations->MovementLevel.Get();
        level.SafetyMovementType.SetValue(1);
        level.SafetyMovementGap.SetValue(DoubleValue(50.0, KVUnits::Millimeter));
        TurningAuxDefaultGetter<S> getter(m);
        EXPECT_DOUBLE_EQ(InMm(getter.GetApropachRetractX(WorkPlane)), 100.0);
        EXPECT_DOUBLE_EQ(InMm(getter.GetApropachRetractX(ClearancePlane)), 125.0);
        auto& approach = *root.AuxiliaryTransformations->EntryAndExit->ApproachRetract.Get();
        EXPECT_DOUBLE_EQ(InMm(getter(approach.StartPosZ)), 0.0);
    };
    TurningScene cutOffScene;
    cutOffScene.machining.GetParameters().SetType(CutOffParametersAccessor::GetType());
    auto cutOff = CutOffStrategy::GetParameters(cutOffScene.machining);
    check(CutOffStrategy(), cutOff, cutOffScene.machining);
    TurningScene faceScene;
    faceScene.machining.GetParameters().SetType(FaceParametersAccessor::GetType());
    auto face = FaceStrategy::GetParameters(faceScene.machining);
    check(FaceStrategy(), face, faceScene.machining);
}

// The cut-off's home: the top of what the part's bodies sweep about the axis,
// without the excluded objects; with the stock asked for but missing, the
// part's still.
TEST(CutOffConversion, HomeFromThePartLessItsExcludedObjects) {
    TurningScene scene;
    Part& part = scene.AddPart("part", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.010, 0.050));
    auto& collar = AddBody(scene.doc, "collar", Kavri::Geometry::MakeCylinder({0, 0, 0}, {0, 0, 1}, 0.020, 0.060));
    part.AddReferencedObject(&collar);
    Tool blade;
    blade.SetLogic(std::make_shared<ToolLogics::GrooveTurningCutter>());
    auto bladeParameters = ToolLogics::GrooveTurningCutter::GetParameters(blade);
    bladeParameters.FirstRadius.SetValue(DoubleValue(0.4, KVUnits::Millimeter));
    bladeParameters.SecondRadius.SetValue(DoubleValue(0.4, KVUnits::Millimeter));
    scene.SetTool(&blade);
    Machining& m = scene.machining;
    m.GetParameters().SetType(CutOffParametersAccessor::GetType());
    auto root = CutOffStrategy::GetParameters(m);
    auto& g = *root.Geometry.Get();
    g.UseStock.SetValue(true);  // but there is none
    for (auto* d : {&g.OuterDiameter, &g.InsideDiameter, &g.Axis}) {
        (*d)->Numeric.SetValue(DoubleValue(d == &g.OuterDiameter ? 50.0 : 0.0, KVUnits::Millimeter));
        (*d)->TotalOffsetMode.SetValue(false);
    }
    for (const bool excluded : {false, true}) {
        SCOPED_TRACE(excluded);
        g.ExcludedGeometries.SetValue(excluded ? collar.GetObjectID().toString() : CString());
        mwGeoLib geo;
        ToolPathTaskContext context(m);
        ASSERT_TRUE(CutOffConverter::ConvertOptions(context, geo));
        const auto& links = geo.GetMachParam().GetLinkParams().GetTurningLinksParams();
        EXPECT_NEAR(links.GetHomePosition().z(), excluded ? 50.0 : 60.0, 1e-3);
        // The radius plus one or two corner radii by the blade's tracking point.
        const double radius = excluded ? 10.0 : 20.0;
        EXPECT_GE(links.GetHomePosition().x(), radius + 0.4 - 1e-3);
        EXPECT_LE(links.GetHomePosition().x(), radius + 0.8 + 1e-3);
    }
}

}  // namespace KAVRI_UNIT_ID
