// What a turning machining is handed as the stock the machinings before it
// left: worked out once, and again whenever any of them has changed.

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/ProfileConverter.h"
#include "engine/strategies/turning/ProfileStrategy.h"
#include "engine/strategies/turning/RoughConverter.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Turning;

namespace {

// The face, rough and profile strategies, so that the shaft's first three
// machinings load typed.
class ShaftCatalog : public IStrategyCatalog {
public:
    const StrategyEntry* Find(const CString& nameOrId) const override {
        const auto uid = UniqueIdentifier::TryFromString(nameOrId.str());
        for (const auto& e : entries_)
            if (uid && *uid == e.uid) return &e;
        return nullptr;
    }
    std::vector<CString> GetNames() const override { return {}; }

private:
    std::vector<StrategyEntry> entries_{
        {FaceStrategy::UID, CString(L"face"), FaceParametersAccessor::GetType(),
         [] { return std::make_unique<FaceStrategy>(); }},
        {RoughStrategy::UID, CString(L"rough"), RoughParametersAccessor::GetType(),
         [] { return std::make_unique<RoughStrategy>(); }},
        {ProfileStrategy::UID, CString(L"profile"), ProfileParametersAccessor::GetType(),
         [] { return std::make_unique<ProfileStrategy>(); }}};
};

// The shaft example, its first three machinings typed.
LoadedDocument LoadShaft() {
    static const ShaftCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    return LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"), options);
}

Machining& MachiningOf(LoadedDocument& loaded, const std::string& id) {
    for (const auto& m : loaded.document->GetMachinings())
        if (loaded.IdOf(m.get()) == id) return *m;
    throw std::runtime_error("no machining " + id);
}

// The finish's kernel input as a dump: the stock it is handed among the rest.
std::string FinishInput(Machining& finish) {
    mwGeoLib geo;
    CString reason;
    ToolPathTaskContext context(finish);
    EXPECT_TRUE(ProfileConverter::ConvertOptions(context, geo, reason)) << reason.ToUtf8();
    EXPECT_FALSE(geo.GetRemainingStock2d().IsEmpty()) << "the rough before it leaves stock";
    return geo.ToJson();
}

// A bar Ø40 turned to a Ø30 pin, roughed then finished, every length given
// in `unit` (1 mm or 25.4 for inches).
nlohmann::json PinJob(const char* unitName, double unit) {
    const auto l = [unit](double mm) { return mm / unit; };
    return {
        {"format", "kavricam-job"},
        {"version", 1},
        {"units", {{"length", unitName}, {"angle", "deg"}}},
        {"coordinateSystems",
         {{{"id", "mcs"}, {"name", "Spindle"}, {"kind", "machine"}, {"origin", {0, 0, l(60)}},
           {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
        {"bodies",
         {{{"id", "pin"}, {"name", "Pin"}, {"cylinder", {{"base", {0, 0, 0}}, {"axis", {0, 0, 1}}, {"radius", l(15)}, {"height", l(60)}}}},
          {{"id", "bar"}, {"name", "Bar"}, {"cylinder", {{"base", {0, 0, l(-5)}}, {"axis", {0, 0, 1}}, {"radius", l(20)}, {"height", l(67)}}}}}},
        {"part", {{"id", "part"}, {"name", "Pin"}, {"bodies", {"pin"}}, {"allowance", {{"axial", l(0.1)}, {"radial", l(0.2)}}}}},
        {"stock", {{"id", "stock"}, {"name", "Bar"}, {"bodies", {"bar"}}}},
        {"tools",
         {{{"id", "rhombic"}, {"name", "Rhombic 80"}, {"logic", "TurningCutter"},
           {"parameters", {{"PlateType", "Rhombic"}, {"ToolSide", "Right"}, {"Rhombic.EnteringAngle", 95},
                           {"Rhombic.InscribedCircle", l(12.7)}, {"Rhombic.RadiusCorner", l(0.8)}}}}}},
        {"machinings",
         {{{"id", "rough"}, {"name", "Rough"}, {"strategy", CString(RoughStrategy::UID.ToString()).ToUtf8()}, {"tool", "rhombic"},
           {"parameters", {{"Geometry/SourceGeometry", "Part"}, {"Geometry/CuttingSide", 1}, {"Geometry/GlobalOffset", l(0.5)},
                           {"Strategy/StepBetweenLayers", l(1.5)}, {"MachiningRegimes/SpindleDirection", 1}}}},
          {{"id", "finish"}, {"name", "Finish"}, {"strategy", CString(ProfileStrategy::UID.ToString()).ToUtf8()}, {"tool", "rhombic"},
           {"parameters", {{"Geometry/SourceGeometry", "UserDefined"}, {"Geometry/Elements", {{{"object", "pin"}}}},
                           {"Geometry/CuttingSide", 1}, {"Geometry/GlobalOffset", 0}, {"Strategy/CutTolerance", l(0.02)},
                           {"MachiningRegimes/SpindleDirection", 1}}}}}},
    };
}

// The area and extent of closed loops of line segments in the XZ plane.
struct Extent {
    double area = 0, xMin = 1e300, xMax = -1e300, zMin = 1e300, zMax = -1e300;
};
Extent ExtentOf(const mwCurvArray& loops) {
    Extent e;
    for (std::size_t i = 0; i < loops.Size(); ++i) {
        const auto& points = loops.GetCurve(i).GetControlPoints();
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const auto &a = points[k], &b = points[k + 1];
            e.area += (a.x * b.z - b.x * a.z) / 2;
            for (const auto& p : {a, b})
                e.xMin = std::min(e.xMin, p.x), e.xMax = std::max(e.xMax, p.x), e.zMin = std::min(e.zMin, p.z),
                e.zMax = std::max(e.zMax, p.z);
        }
    }
    e.area = std::abs(e.area);
    return e;
}
}  // namespace

TEST(TurningStockBefore, TheStockHandedOnFollowsEveryChangeOfTheMachiningsBefore) {
    LoadedDocument loaded = LoadShaft();
    Machining& rough = MachiningOf(loaded, "rough");
    Machining& finish = MachiningOf(loaded, "finish");
    const std::string first = FinishInput(finish);
    EXPECT_EQ(FinishInput(finish), first) << "asked again, nothing changed";

    RoughParametersAccessor roughRoot(&rough.GetParameters());
    const DoubleValue offset = roughRoot.Geometry->GlobalOffset.GetValue();
    roughRoot.Geometry->GlobalOffset.SetValue(DoubleValue(1.0, KVUnits::Millimeter));
    const std::string moreLeft = FinishInput(finish);
    EXPECT_NE(moreLeft, first) << "the rough leaves more stock: the finish is handed it";

    roughRoot.Geometry->GlobalOffset.SetValue(offset);
    EXPECT_EQ(FinishInput(finish), first);
}

// The face two machinings before the finish changes, and the rough between
// them is converted first, working the face's stock out anew: the finish is
// still handed what the rough leaves of the changed face's stock, not what
// it left before.
TEST(TurningStockBefore, AChangeTwoMachiningsBeforeReachesTheStockHandedOnWhicheverIsAskedFirst) {
    LoadedDocument loaded = LoadShaft();
    Machining& face = MachiningOf(loaded, "face");
    Machining& rough = MachiningOf(loaded, "rough");
    Machining& finish = MachiningOf(loaded, "finish");
    const std::string first = FinishInput(finish);

    FaceParametersAccessor faceRoot(&face.GetParameters());
    faceRoot.Geometry->AxialOffset.SetValue(DoubleValue(1.0, KVUnits::Millimeter));
    {
        mwGeoLib geo;
        CString reason;
        ToolPathTaskContext context(rough);
        ASSERT_TRUE(RoughConverter::ConvertOptions(context, geo, reason)) << reason.ToUtf8();
    }
    const std::string faceLeavesMore = FinishInput(finish);
    // (Compared as a truth: the dumps run to hundreds of kilobytes.)
    EXPECT_TRUE(faceLeavesMore != first) << "the face leaves 1 mm more on the end, and the rough does not cut it";

    faceRoot.Geometry->AxialOffset.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
    EXPECT_TRUE(FinishInput(finish) == first);
}

// The same job measured in inches hands the finish the same stock: the
// machinings before it are worked out, and their stock handed over, in the
// kernel's millimetres whatever the document's unit.
TEST(TurningStockBefore, AJobInInchesIsHandedTheStockOfTheSameJobInMillimetres) {
    const ShaftCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kavricam-stock-before-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<Extent> handed;
    for (const auto& [name, unit] : {std::pair{"mm", 1.0}, std::pair{"in", 25.4}}) {
        const std::filesystem::path file = folder / (std::string(name) + ".kcam.json");
        std::ofstream(file) << PinJob(name, unit).dump(1);
        LoadedDocument loaded = LoadDocument(file, options);
        mwGeoLib geo;
        CString reason;
        ToolPathTaskContext context(MachiningOf(loaded, "finish"));
        ASSERT_TRUE(ProfileConverter::ConvertOptions(context, geo, reason)) << name << ": " << reason.ToUtf8();
        handed.push_back(ExtentOf(geo.GetRemainingStock2d()));
    }
    std::filesystem::remove_all(folder);
    const Extent &mm = handed[0], &in = handed[1];
    // The pin and what the rough leaves of the bar about it: the bar less
    // most of the 5 mm the rough takes off along the pin.
    EXPECT_NEAR(mm.xMax, 20.0, 1e-3);
    EXPECT_GT(mm.area, 15.0 * 60);
    EXPECT_LT(mm.area, 20.0 * 67 - 3.0 * 60);
    EXPECT_NEAR(in.area, mm.area, 0.01 * mm.area);
    for (const auto& [a, b] : {std::pair{in.xMin, mm.xMin}, {in.xMax, mm.xMax}, {in.zMin, mm.zMin}, {in.zMax, mm.zMax}})
        EXPECT_NEAR(a, b, 0.01);
}

}  // namespace KAVRI_UNIT_ID
