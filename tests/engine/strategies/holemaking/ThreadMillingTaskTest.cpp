// Thread milling over the plate of examples/plate: the hole points and heights,
// the link calculation between holes, the kernel conversion, the task's runs
// (radial passes, links, dumps) and what it refuses, and the clean-up of a
// run's sections on small record lists.

#include "TestNames.h"
#include "TaskTestSupport.h"
#include "TestCatalog.h"
#include "TestData.h"

#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "engine/strategies/holemaking/ThreadMillingConversion.h"
#include "engine/strategies/holemaking/ThreadMillingLinking.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/strategies/holemaking/ThreadMillingTask.h"
#include "engine/task/ToolPathCalculator.h"

#include "kavri/host/DocumentLoader.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Cam::MW::TestNames::HoleMaking;
namespace fs = std::filesystem;

const UniqueIdentifier kThreadMilling = UniqueIdentifier::FromString(L"8E7F2C05-D323-4719-9DF0-957030DAABE7");

// Gives thread milling its parameter type; every other strategy is kept by
// its identifier.
class Catalog : public IStrategyCatalog {
public:
    const StrategyEntry* Find(const CString& nameOrId) const override {
        auto uid = UniqueIdentifier::TryFromString(nameOrId.str());
        if (!uid) return nullptr;
        auto [it, added] = entries_.try_emplace(nameOrId.str());
        if (added) {
            it->second.uid = *uid;
            it->second.name = nameOrId;
            if (*uid == kThreadMilling) it->second.parametersType = HoleThreadMillingParametersAccessor::GetType();
        }
        return &it->second;
    }
    std::vector<CString> GetNames() const override { return {}; }

private:
    mutable std::map<std::wstring, StrategyEntry> entries_;
};

struct Plate {
    Catalog catalog;
    LoadedDocument loaded;
    Plate() : loaded(LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"), {&catalog})) {}
    Machining& Get(const std::string& id) { return Kavri::Testing::MachiningWithId(loaded, id); }
};

HoleThreadMillingParametersAccessor Parameters(Machining& m) { return HoleThreadMillingParametersAccessor(&m.GetParameters()); }

mwHoleMakingThreadMillingParams& Thread(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetThreadMillingParams();
}

// Both M8 holes 10 mm across with a 0.6 mm thread in three passes.
void GoldenHoles(Machining& m, int side) {
    auto p = Parameters(m);
    p.Geometry->ThreadMillingStrategy.SetValue(side);
    for (int i = 0; i < 2; ++i) {
        auto hole = p.Geometry->ThreadMillingHoles.GetAt(i);
        hole->Diameter.SetValueAs(10, KVUnits::Millimeter);
        hole->ThreadHeight.SetValueAs(0.6, KVUnits::Millimeter);
    }
    p.Strategy->StepSelectionMethod.SetValue(0);
    p.Strategy->CutsStep.SetValue(3);
}

TEST(ThreadMillingPoints, HolesByPositionInASystemAndTheirHighest) {
    Plate plate;
    auto p = Parameters(plate.Get("thread-m8"));
    auto& holes = p.Geometry->ThreadMillingHoles;
    CKvw32Doc& doc = *plate.loaded.document;
    const LCSystem& global = LCSystem::GLOBAL;
    ASSERT_EQ(holes.GetCount(), 2);
    const std::pair<int, std::optional<double>> cases[] = {{0, 0.03}, {1, 0.09}, {-1, 0.09}, {-2, 0.03},
                                                           {2, std::nullopt}, {-3, std::nullopt}};
    for (const auto& [index, x] : cases) {
        const auto point = GetHolePoint(holes, index, doc, global);
        ASSERT_EQ(point.has_value(), x.has_value()) << index;
        if (x) {
            EXPECT_NEAR(point->x, *x, 1e-12) << index;
        }
    }
    LCSystem up = LCSystem::GLOBAL;
    up.origin = KVM::SSE::Vector3d(0, 0, 0.01);
    EXPECT_NEAR(GetHoleStartHeight(holes, 0, doc, up)->GetValueAs(KVUnits::Meter), 0.01, 1e-12);
    EXPECT_NEAR(GetHolesExtent(nullptr, holes, doc)->GetValueAs(KVUnits::Meter), 0.02, 1e-12);

    // A system without volume gives no point at all.
    LCSystem flat = LCSystem::GLOBAL;
    flat.zAxis = flat.xAxis;
    EXPECT_FALSE(MapFromGlobal(flat));
    EXPECT_FALSE(GetHolePoint(holes, 0, doc, flat));

    auto& level = *p.AuxiliaryTransformation->MovementLevel.Get();
    level.RapidMovementGap.SetValueAs(5, KVUnits::Millimeter);
    level.SafetyMovementGap.SetValueAs(7, KVUnits::Millimeter);
    EXPECT_NEAR(GetMovementLevelZ(3, holes, 0, level, doc, nullptr, nullptr)->GetValueAs(KVUnits::Meter), 0.025, 1e-12);
    EXPECT_NEAR(GetMovementLevelZ(4, holes, 0, level, doc, nullptr, nullptr)->GetValueAs(KVUnits::Meter), 0.027, 1e-12);
    EXPECT_FALSE(GetMovementLevelZ(0, holes, 0, level, doc, nullptr, nullptr));
}

TEST(ThreadMillingLinking, PrototypeAndLinkEndsByTransitionKind) {
    Plate plate;
    Machining& m = plate.Get("thread-m8");
    ToolPathTaskContext context(m);
    mwGeoLib prototype(1);
    ASSERT_TRUE(ConfigureThreadMillingLinker(context, prototype));
    auto& methods = prototype.GetMachParam().GetTpCalcMethodsParams();
    EXPECT_EQ(methods.GetMethod(), 4);
    EXPECT_EQ(methods.GetExistingToolpathBasedTpCalcParams().GetPattern(), 4);
    const auto& settings = methods.GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
    EXPECT_EQ(settings.GetLinkMode(), 1);
    EXPECT_EQ(settings.GetLinkTypes(), 0);
    EXPECT_EQ(settings.GetLinkDimensions(), 1);
    EXPECT_FALSE(prototype.GetCheckSurfacesForLink2Toolpaths().IsEmpty());
    EXPECT_DOUBLE_EQ(prototype.GetToolInfo()->GetDiameter(), 6);

    auto parameters = Parameters(m);
    auto& level = *parameters.AuxiliaryTransformation->MovementLevel.Get();
    level.Z.SetValueAs(55, KVUnits::Millimeter);
    struct Case {
        int kind, safety, types;
        double height;
    };
    const Case cases[] = {{2, 0, 3, -1}, {3, 0, 0, 20}, {4, 0, 3, 20}, {4, 1, 0, 20}, {5, 0, 0, 55}, {9, 0, 0, -1}};
    for (const Case& c : cases) {
        level.SafetyMovementType.SetValue(c.safety);
        mwGeoLib link(prototype);
        link.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams()
            .SetHeight(-1);
        SetThreadMillingLinkEnds(context, link, {0.03, 0.04, 0.02}, {0.09, 0.04, 0.01}, c.kind);
        const auto& s =
            link.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
        EXPECT_EQ(s.GetLinkTypes(), c.types) << c.kind;
        EXPECT_DOUBLE_EQ(s.GetHeight(), c.height) << c.kind;
        EXPECT_DOUBLE_EQ(s.GetSecondToolpathStartPosition().x(), 90);
    }
}

TEST(ThreadMillingConversion, MethodThreadSideSafePointLeadsAndMoves) {
    Plate plate;
    Machining& m = plate.Get("thread-m8");
    auto p = Parameters(m);
    p.Geometry->Offset.SetValueAs(0.1, KVUnits::Millimeter);
    auto& transition = *p.AuxiliaryTransformation->Transition.Get();
    transition.HoleTransitionType.SetValue(2);
    transition.HoleMovementType.SetValue(1);
    transition.AreaTransitionType.SetValue(4);
    auto& leads = *p.AuxiliaryTransformation->LeadInOut.Get();
    leads.LeadInUse.SetValue(false);
    leads.LeadInHeight.SetValueAs(3, KVUnits::Millimeter);
    leads.LeadOutHeight.SetValueAs(4, KVUnits::Millimeter);
    for (int spindle : {0, 1}) {
        p.MachiningRegimes->SpindleDirection.SetValue(spindle);
        ToolPathTaskContext context(m);
        mwGeoLib geo(1);
        ASSERT_TRUE(ConvertThreadMillingOptions(context, geo));
        EXPECT_EQ(geo.GetMachParam().GetTpCalcMethodsParams().GetMethod(), 32);
        EXPECT_EQ(geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetMainStrategy(), 3);
        const auto& tm = Thread(geo);
        EXPECT_EQ(tm.GetPattern(), 2);
        EXPECT_EQ(tm.GetOrientationType(), 0);
        EXPECT_DOUBLE_EQ(tm.GetDiameterOffset(), -0.2);
        EXPECT_EQ(tm.GetNumberOfCutsForRadialStepover(), 2);
        // Internal, right, climb: the clockwise spindle leaves at the lead-out's height.
        EXPECT_DOUBLE_EQ(tm.GetSafePointDistance(), spindle == 0 ? 4 : 3) << spindle;
        const auto& lead = geo.GetMachParam().GetLinkParams().GetLeadInDefaultParams();
        EXPECT_EQ(lead.GetType(), 7);
        EXPECT_DOUBLE_EQ(lead.GetLength(), 0);
        const auto& gaps = geo.GetMachParam().GetLinkParams().GetGapsAlongCut();
        EXPECT_EQ(gaps.GetSmallMoveHandling().GetAction(), 12);
        EXPECT_EQ(gaps.GetLargeMoveHandling().GetAction(), 11);
    }
}

TEST(ThreadMillingConversion, TheHelixStartsAtTheHoleEndByParityAndSpindle) {
    Plate plate;
    Machining& m = plate.Get("thread-m8");
    auto p = Parameters(m);
    // side, hand, cutting, spindle -> starts at the hole's end
    const int cases[][5] = {{0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0},
                            {0, 0, 1, 0, 0}, {1, 1, 0, 0, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 2, 0}};
    for (const auto& c : cases) {
        p.Geometry->ThreadMillingStrategy.SetValue(c[0]);
        p.Geometry->ThreadDirection.SetValue(c[1]);
        p.Strategy->CuttingDirection.SetValue(c[2]);
        p.MachiningRegimes->SpindleDirection.SetValue(c[3]);
        EXPECT_EQ(IsThreadPathStartFromHoleEnd(m), c[4] == 1) << c[0] << c[1] << c[2] << c[3];
    }
}

// The dumps of the runs name each run's pass; the kernel objects give its
// diameter and height back.
std::map<std::string, std::pair<double, double>> Dumps(const fs::path& folder, std::vector<std::string>* links) {
    std::map<std::string, std::pair<double, double>> runs;
    for (const auto& sub : fs::directory_iterator(folder))
        for (const auto& file : fs::directory_iterator(sub.path())) {
            const std::string name = file.path().filename().string();
            if (name.rfind("path_linker_prototype_", 0) == 0) {
                links->push_back(name.substr(0, name.size() - std::string("_2026-12-14_22-10-00.bin").size()));
                continue;
            }
            mwGeoLib geo(1);
            geo.Deserialize(file.path().string());
            const std::string group = name.substr(0, name.find('_', 21));
            runs[group] = {Thread(geo).GetThreadDiameter(), Thread(geo).GetThreadHeight()};
        }
    return runs;
}

TEST(ThreadMillingTask, RadialPassesOfTwoHolesWithTheLinkBetweenThem) {
    for (int side : {0, 1}) {
        Plate plate;
        Machining& m = plate.Get("thread-m8");
        GoldenHoles(m, side);
        auto task = HoleThreadMillingTask::Create(ToolPathTaskContext(m));
        const fs::path folder = fs::temp_directory_path() / ("kavricam-thread-dumps-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        task->WriteReport(CString(folder.wstring()));
        std::vector<std::string> links;
        const auto runs = Dumps(folder, &links);
        fs::remove_all(folder);
        const double d[] = {side ? 10.8 : 9.2, side ? 10.4 : 9.6, 10.0};
        ASSERT_EQ(runs.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const auto& [diameter, height] = runs.at("thread_milling_group_" + std::to_string(i + 1));
            EXPECT_NEAR(diameter, d[i % 3], 1e-12) << side << " run " << i + 1;
            EXPECT_NEAR(height, 0.2 * (i % 3 + 1), 1e-12);
        }
        EXPECT_EQ(links, std::vector<std::string>{"path_linker_prototype_3_4"});
    }
}

TEST(ThreadMillingTask, StepsThatMakeNoPassesAreRefusedAndLeftoverStepsCloseIn) {
    Plate plate;
    Machining& m = plate.Get("thread-m8");
    auto p = Parameters(m);
    auto refused = [&](const char* text) {
        try {
            HoleThreadMillingTask task{ToolPathTaskContext(m)};
            ADD_FAILURE() << "no error for " << text;
        } catch (const misc::mwException& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    };
    p.Strategy->CutsStep.SetValue(0);
    refused("CutsStep");
    p.Strategy->StepSelectionMethod.SetValue(1);
    p.Strategy->DistanceStep.SetValueAs(0, KVUnits::Millimeter);
    refused("DistanceStep");

    p.Strategy->StepSelectionMethod.SetValue(2);
    p.Strategy->LeftoverPartStep.SetValue(50.0);
    p.Strategy->MinDistance.SetValueAs(0.1, KVUnits::Millimeter);
    p.Strategy->MaxDistance.SetValueAs(0.3, KVUnits::Millimeter);
    p.Geometry->ThreadMillingHoles.GetAt(0)->ThreadHeight.SetValueAs(0.6, KVUnits::Millimeter);
    // A hole without a position is left out with a warning; one without a
    // diameter silently.
    p.Geometry->ThreadMillingHoles.GetAt(1)->Depth.SetValueAs(0, KVUnits::Millimeter);
    HoleThreadMillingTask task{ToolPathTaskContext(m)};
    ASSERT_EQ(task.GetHoles().size(), 1u);
    const std::vector<double> expected = {0.3, 0.45, 0.55, 0.6};
    ASSERT_EQ(task.GetHoles()[0].depths.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(task.GetHoles()[0].depths[i], expected[i], 1e-12);
    ASSERT_EQ(task.GetWarnings().size(), 1u);
    EXPECT_NE(task.GetWarnings()[0].str().find(L"Hole 2"), std::wstring::npos);
    p.Geometry->ThreadMillingHoles.GetAt(1)->Diameter.SetValueAs(0, KVUnits::Millimeter);
    EXPECT_TRUE(HoleThreadMillingTask{ToolPathTaskContext(m)}.GetWarnings().empty());

    // Without a thread mill there is nothing to calculate.
    Machining& drill = plate.Get("drill-blind");
    EXPECT_FALSE(HoleThreadMillingTask{ToolPathTaskContext(drill)}.HasThreadMill());
}

// A hole's pitch left to its source is cut at the geometry's typed pitch,
// and with that one left to its source too, at the tool's.
TEST(ThreadMillingTask, AHolesPitchLeftToItsSourceFollowsTheGeometryThenTheTool) {
    Plate plate;
    Machining& m = plate.Get("thread-m8");
    auto p = Parameters(m);
    DoubleValue fromSource(0.0, KVUnits::Millimeter);
    fromSource.SetFromSource(true);
    p.Geometry->ThreadMillingHoles.GetAt(0)->Pitch.SetValue(fromSource);
    p.Geometry->ThreadPitch.SetValueAs(1.5, KVUnits::Millimeter);
    {
        HoleThreadMillingTask task{ToolPathTaskContext(m)};
        ASSERT_EQ(task.GetHoles().size(), 2u);
        EXPECT_NEAR(task.GetHoles()[0].pitch, 1.5, 1e-12);
        EXPECT_NEAR(task.GetHoles()[1].pitch, 1.25, 1e-12);  // its own
    }
    p.Geometry->ThreadPitch.SetValue(fromSource);
    HoleThreadMillingTask task{ToolPathTaskContext(m)};
    ASSERT_EQ(task.GetHoles().size(), 2u);
    EXPECT_NEAR(task.GetHoles()[0].pitch, 0.5, 1e-12);  // the smallest the tool's range cuts
}

TEST(ThreadMillingTask, TheWorkerCutsEachHoleOnItsAxisAndLinksThem) {
    Plate plate;
    Machining& m = plate.Get("thread-m8");
    auto task = HoleThreadMillingTask::Create(ToolPathTaskContext(m));
    KavriTest::ContextFixture f;
    ToolPathCalculator calculator;
    const auto result = task->Calculate(*f.context, calculator);
    ASSERT_TRUE(result) << (f.log->Entries().empty() ? "" : f.log->Entries().back().text.ToUtf8());
    int helices = 0, starts = 0;
    std::map<int, int> sections;
    for (const auto& r : result->Records) {
        if (r->GetType() == Convert::kStartMove) ++starts;
        if (r->GetType() == Convert::kStageBegin) ++sections[static_cast<Convert::StageBeginData&>(*r).Kind];
        if (r->GetType() != Convert::kHelix) continue;
        ++helices;
        const auto& h = static_cast<const Convert::HelixData&>(*r);
        const double x = h.Center.x < 60 ? 30 : 90;
        EXPECT_NEAR(h.Center.x, x, 1e-6);
        EXPECT_NEAR(h.Center.y, 40, 1e-6);
        EXPECT_GE(h.Point.z, -10 - 1e-9);
        EXPECT_LE(h.Point.z, 1e-9);
    }
    EXPECT_GT(helices, 0);
    EXPECT_EQ(starts, 1);  // the later runs' start moves became lines
    EXPECT_GE(sections[1], 1);
    EXPECT_GE(sections[5], 4);  // two holes, two passes each
}

// Records from a notation: L x y z (line), S (start move), F feed, R (rapid),
// B kind (section begin), E (section end).
Convert::StageDataList Records(std::initializer_list<std::tuple<char, double, double, double>> items) {
    Convert::StageDataList out;
    for (const auto& [c, a, b, z] : items) {
        if (c == 'L' || c == 'S') {
            std::unique_ptr<Convert::MoveToPointData> m;
            if (c == 'L') m = std::make_unique<Convert::LineData>();
            else m = std::make_unique<Convert::StartMoveData>();
            m->Point = {a, b, z};
            out.push_back(std::move(m));
        } else if (c == 'F' || c == 'R') {
            auto f = std::make_unique<Convert::FeedrateData>();
            f->Feedrate = a;
            f->Rapid = c == 'R';
            out.push_back(std::move(f));
        } else if (c == 'B') {
            auto s = std::make_unique<Convert::StageBeginData>();
            s->Kind = static_cast<std::uint32_t>(a);
            out.push_back(std::move(s));
        } else {
            out.push_back(std::make_unique<Convert::StageEndData>());
        }
    }
    return out;
}

std::string Text(const Convert::StageDataList& records) {
    std::string out;
    for (const auto& r : records) {
        char text[64];
        switch (r->GetType()) {
            case Convert::kLine:
            case Convert::kStartMove:
            case Convert::kArc: {
                const auto& p = r->AsMoveToPoint()->Point;
                std::snprintf(text, sizeof text, "%c%g,%g,%g ",
                              r->GetType() == Convert::kLine ? 'L' : r->GetType() == Convert::kArc ? 'A' : 'S', p.x,
                              p.y, p.z);
                break;
            }
            case Convert::kFeedrate: {
                const auto& f = static_cast<const Convert::FeedrateData&>(*r);
                std::snprintf(text, sizeof text, "%c%g ", f.Rapid ? 'R' : 'F', f.Feedrate);
                break;
            }
            case Convert::kStageBegin:
                std::snprintf(text, sizeof text, "B%u ", static_cast<const Convert::StageBeginData&>(*r).Kind);
                break;
            default: std::snprintf(text, sizeof text, "E ");
        }
        out += text;
    }
    return out;
}

TEST(ThreadMillingRecords, RunSectionsBetweenPassesCollapseAndEntriesAndExitsAreTrimmed) {
    using namespace ThreadMillingRecords;
    // Lead-out ends at the centre; the retract, link and approach between two
    // passes go along the axis and vanish; the last retract stays.
    auto run = Records({{'S', 0, 0, 9}, {'B', 0, 0, 0}, {'R', 5000, 0, 0}, {'L', 0, 0, 2}, {'F', 100, 0, 0},
                        {'L', 0, 0, -5}, {'E', 0, 0, 0}, {'B', 5, 0, 0}, {'L', 1, 0, 0}, {'E', 0, 0, 0},
                        {'B', 3, 0, 0}, {'L', 0, 0, 0}, {'E', 0, 0, 0}, {'B', 1, 0, 0}, {'R', 5000, 0, 0},
                        {'L', 0, 0, 2}, {'E', 0, 0, 0}, {'B', 4, 0, 0}, {'L', 0, 0, 2}, {'E', 0, 0, 0},
                        {'B', 0, 0, 0}, {'F', 100, 0, 0}, {'L', 0, 0, 1}, {'L', 0, 0, -5}, {'E', 0, 0, 0},
                        {'B', 5, 0, 0}, {'L', 1, 0, 0}, {'E', 0, 0, 0}, {'B', 1, 0, 0}, {'R', 5000, 0, 0},
                        {'L', 0, 0, 2}, {'E', 0, 0, 0}});
    SimplifyRunSections(run, {0, 0, 0}, false);
    // The rapid of the retract is dropped: the approach sets its own feed first.
    EXPECT_EQ(Text(run), "S0,0,9 B0 R5000 L0,0,2 F100 L0,0,-5 E B5 L1,0,0 E B3 L0,0,0 E B0 F100 L0,0,-5 E "
                         "B5 L1,0,0 E B1 R5000 L0,0,2 E ");

    // The entry from height 3: the approach keeps its last move, down into the
    // hole at the approach's feed (the kernel's path ran rapid only to 2).
    TrimEntrySection(run, 3);
    EXPECT_EQ(Text(run).substr(0, 34), "S0,0,3 B0 F100 L0,0,-5 E B5 L1,0,0");
    // An approach whose last move stays at the entry height runs at rapid; its
    // feed goes to the next section.
    auto atEntry = Records({{'S', 0, 0, 9}, {'B', 0, 0, 0}, {'R', 5000, 0, 0}, {'L', 0, 0, 9}, {'F', 100, 0, 0},
                            {'L', 4, 0, 3}, {'E', 0, 0, 0}, {'B', 5, 0, 0}, {'L', 4, 0, 0}, {'E', 0, 0, 0}});
    TrimEntrySection(atEntry, 3);
    EXPECT_EQ(Text(atEntry), "S0,0,3 B0 R5000 L4,0,3 E B5 F100 L4,0,0 E ");
    // An approach whose last move ends off the axis (a lead's start) goes down
    // the axis first and then out, not slantwise through the hole's wall.
    auto offAxis = Records({{'S', 0, 0, 9}, {'B', 0, 0, 0}, {'F', 100, 0, 0}, {'L', 0, 0, 2}, {'L', 1, 0, -5},
                            {'E', 0, 0, 0}});
    TrimEntrySection(offAxis, 3);
    EXPECT_EQ(Text(offAxis), "S0,0,3 B0 F100 L0,0,-5 L1,0,-5 E ");

    auto exit = Records({{'B', 1, 0, 0}, {'F', 100, 0, 0}, {'L', 0, 0, 2}, {'R', 5000, 0, 0}, {'L', 0, 0, 50},
                         {'E', 0, 0, 0}});
    auto keep = Records({{'B', 1, 0, 0}, {'F', 100, 0, 0}, {'L', 0, 0, 2}, {'R', 5000, 0, 0}, {'L', 0, 0, 50},
                         {'E', 0, 0, 0}});
    TrimExitSection(exit, 4, false);
    TrimExitSection(keep, 4, true);
    EXPECT_EQ(Text(exit), "B1 F100 L0,0,4 E ");
    EXPECT_EQ(Text(keep), "B1 F100 L0,0,4 L0,0,50 E ");

    // An external thread's retract between passes becomes an arc about the
    // hole at the lead-out's height.
    auto outside = Records({{'B', 3, 0, 0}, {'L', 10, 0, -5}, {'E', 0, 0, 0}, {'B', 1, 0, 0}, {'L', 10, 0, 2},
                            {'E', 0, 0, 0}, {'B', 4, 0, 0}, {'L', 0, 10, 2}, {'E', 0, 0, 0}, {'B', 0, 0, 0},
                            {'L', 0, 10, -5}, {'E', 0, 0, 0}, {'B', 5, 0, 0}, {'L', 0, 9, -5}, {'E', 0, 0, 0},
                            {'B', 1, 0, 0}, {'L', 0, 9, 2}, {'E', 0, 0, 0}});
    SimplifyRunSections(outside, {0, 0, 0}, true);
    EXPECT_EQ(Text(outside).substr(0, 30), "B3 L10,0,-5 E B1 A0,10,-5 E B0");
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
