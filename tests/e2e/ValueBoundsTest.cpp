// Values past what the part and tool allow: refused by validate and by
// generate in the same words, naming the limit; the limit itself passes.
// Tools and geometry no machinist would use are refused as the document is
// read. A refused turning machining leaves the stock as it was.

#include "ParameterSweep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace KAVRI_UNIT_ID {

using nlohmann::json;
using namespace Kavri::Testing;

namespace {

json Mm(double value) { return {{"value", value}, {"unit", "mm"}}; }

TEST(ValueBounds, ValidateAndGenerateRefuseValuesPastTheLimitsInTheSameWords) {
    struct Case {
        const char* example;
        const char* machining;
        json set;
        const char* says;  // empty: validate passes the value
        bool generates = false;  // and generate computes a path with it
    };
    const Case cases[] = {
        // Counts: at most 1000.
        {"milling", "face-stock", {{"Strategy/LayersNumber", 1000000000}}, "Number of layers is 1000000000, more than 1000"},
        {"milling", "face-stock", {{"Strategy/LayersNumber", 1001}}, "Give at most 1000."},
        {"milling", "face-stock", {{"Strategy/LayersNumber", 1000}}, ""},
        {"milling", "slope-edge", {{"Strategy/MultiPassesNumber", 1000000000}}, "more than 1000"},
        // Part allowances: less deep into the part than the Ø10 mill's radius, no larger than the plate.
        {"plate", "pocket", {{"Geometry/GlobalOffset", Mm(-1000)}}, "by less than the tool's radius, 5 mm"},
        {"plate", "pocket", {{"Geometry/GlobalOffset", Mm(-5)}}, "Give an allowance above -5 mm."},
        {"plate", "pocket", {{"Geometry/GlobalOffset", Mm(-4.999)}}, ""},
        {"plate", "pocket", {{"Geometry/GlobalOffset", Mm(1000)}}, "more than the part's size"},
        // Depth steps: within the flutes (30 mm), at most 200 layers over the 120 mm mould.
        {"mould", "rough-offsets", {{"Strategy/DepthStep", Mm(30.5)}}, "deeper than the tool's cutting length, 30 mm"},
        {"mould", "rough-offsets", {{"Strategy/DepthStep", Mm(30)}}, ""},
        {"mould", "plunge-rough", {{"Strategy/DepthStep", Mm(0.5)}}, "more than 200 layers"},
        // Areas grown past the part's size, or narrowed past its half width less the Ø8 ball's radius.
        {"mould", "rough-offsets", {{"Geometry/StockAllowedExpansion", Mm(1e9)}}, "more than the part's size, 120 mm"},
        {"milling", "pocket-offsets", {{"Geometry/GoingBeyondStock", Mm(1e9)}}, "more than the part's size, 170 mm"},
        {"mould", "finish-cusp-offsets", {{"Geometry/BoundaryOffset", Mm(-37)}}, "half the part's width less the tool's radius, 36"},
        {"mould", "finish-cusp-offsets", {{"Geometry/BoundaryOffset", Mm(-35)}}, ""},
        // Feeds: no slower than 0.01 mm/min.
        {"mould", "plunge-rough", {{"MachiningRegimes/FeedRate", {{"value", 1e-6}, {"unit", "mm/min"}}}}, "slower than 0.01 mm/min"},
        // Heights: a plunge between equal heights, a section on the pocket's floor, a floor below the stock.
        {"mould", "plunge-rough", {{"Geometry/MaxZ/Numeric", Mm(22)}}, "every plunge is 0 mm deep"},
        {"mould", "plunge-rough", {{"Geometry/MaxZ/Numeric", Mm(1e9)}}, "more than the 200 a machining takes"},
        // A range far shorter than the depth step is one layer still.
        {"mould", "plunge-rough", {{"Geometry/MaxZ/Numeric", Mm(22.00002)}}, "", true},
        // A plunge rough from one section where that section leaves the tool no
        // room: at the mould's base (its plate fills the stock up to 22 mm) and
        // on and just under the part's top; a section the refusal names cuts.
        {"mould", "plunge-rough", {{"Geometry/SectionLevel/Numeric", Mm(1e-6)}},
         "the section at the section level 0 mm leaves the 10 mm tool no room in the stock"},
        {"mould", "plunge-rough", {{"Geometry/SectionLevel/Numeric", Mm(41.9012)}},
         "must lie below the top of the machined geometry, 41.9012 mm"},
        {"mould", "plunge-rough", {{"Geometry/SectionLevel/Numeric", Mm(41.9011)}},
         "the section at the section level 41.9011 mm leaves the 10 mm tool no room in the stock"},
        {"mould", "plunge-rough", {{"Geometry/SectionLevel/Numeric", Mm(26.25)}}, "", true},
        // Layer by layer within the plate: no layer's own section leaves room.
        {"mould", "plunge-rough",
         {{"Geometry/ContourControlMode", "EachLayer"}, {"Geometry/MinZ/Numeric", Mm(2)}, {"Geometry/MaxZ/Numeric", Mm(20)}},
         "the section at each layer's plane (2 to 14 mm) leaves the 10 mm tool no room in the stock"},
        // Layer by layer the one section takes no level: any is passed.
        {"mould", "plunge-profile", {{"Geometry/SectionLevel/Numeric", Mm(1e9)}}, ""},
        // The turning face's allowances short of the stock standing 2 mm beyond the face.
        {"shaft", "face", {{"Strategy/AxialOffset", Mm(100)}}, "the stock stands 2 mm beyond the face position"},
        {"shaft", "face", {{"Geometry/AxialOffset", Mm(1.5)}, {"Strategy/AxialOffset", Mm(1)}}, "Give less than 0.5 mm."},
        {"shaft", "face", {{"Strategy/AxialOffset", Mm(1.99)}}, "", true},
        // A turned stock narrowed by half its wall (the Ø45 bar: 11.25 mm) has nothing left.
        {"shaft", "rough", {{"Geometry/LimitsOffset", Mm(-20)}}, "half the stock's wall or length about the turning axis, 11.25 mm"},
        {"shaft", "part-off", {{"Geometry/LimitsOffset", Mm(-11.25)}}, "Give more than -11.25 mm."},
        {"shaft", "rough", {{"Geometry/LimitsOffset", Mm(-11.24)}}, "there is no stock to remove outside the part"},
        {"shaft", "part-off", {{"Geometry/LimitsOffset", Mm(-11.24)}}, "", true},
        {"shaft", "face", {{"Geometry/LimitsOffset", Mm(-3)}}, "ends 1 mm short of the face position"},
        // A constant-cusp finish: at most 300 passes over the part's size.
        {"mould", "finish-cusp-offsets", {{"Strategy/MaxStepover", Mm(0.012001)}}, "that makes 10000 passes, more than the 300"},
        // A face border grown past the part's size (170 mm) by a share of the Ø10 mill.
        {"milling", "face-stock", {{"Geometry/BorderExpansion", 1e9}}, "more than the part's size, 170 mm"},
        {"milling", "face-stock", {{"Geometry/BorderExpansion", 1710}}, "", true},
        {"milling", "pocket-offsets", {{"Geometry/SectionLevel/Numeric", Mm(0)}}, "must lie above the lower height limit, -10 mm"},
        {"milling", "pocket-offsets", {{"Geometry/MinZ/Numeric", Mm(-40)}}, "must not lie below the bottom of the stock, -30 mm"},
        {"milling", "pocket-offsets", {{"Geometry/MinZ/Numeric", Mm(-15)}}, ""},
        // Steps: at most 10000 over the part's size.
        {"shaft", "groove", {{"Strategy/DiveStep", Mm(1e-4)}, {"Strategy/CutTolerance", Mm(1e-5)}}, "more than 10000 steps"},
        // A drilling whose only hole is left out has nothing to drill.
        {"plate", "drill-blind",
         {{"Geometry/Holes", json::array({{{"Point", {{"object", "thread-1"}}}, {"Diameter", 6.8}, {"Depth", 1e-9}}})}},
         "every hole's depth is 0"},
    };
    std::map<std::string, std::unique_ptr<Sweep>> sweeps;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " " + c.set.dump());
        auto& sweep = sweeps[std::string(c.example) + "/" + c.machining];
        if (!sweep) sweep = std::make_unique<Sweep>(c.example, c.machining);
        json document = sweep->Base();
        for (const auto& [path, value] : c.set.items()) document["machinings"][0]["parameters"][path] = value;
        const Outcome validate = sweep->Validate(document);
        if (!*c.says) {
            EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
            std::string refusal;
            if (c.generates) {
                EXPECT_TRUE(sweep->Generate(document, refusal)) << refusal;
            }
            continue;
        }
        EXPECT_EQ(validate.exitCode, 1) << validate.out;
        EXPECT_NE(validate.out.find(c.says), std::string::npos) << validate.out;
        std::string refusal;
        EXPECT_FALSE(sweep->Generate(document, refusal));
        for (const std::string& text : ErrorTexts(validate.out))
            EXPECT_NE(refusal.find(text), std::string::npos) << text << "\n" << refusal;
    }
}

// The shaft's groove refused (its dive step too fine): the thread after it is
// handed the stock the finish leaves, as without the groove, and is
// calculated as quickly.
TEST(ValueBounds, ARefusedTurningMachiningLeavesTheStockAsItWas) {
    const ScratchFolder scratch("bounds", "refused-groove", "out", SourcePath("examples/shaft"));
    json document = json::parse(ReadFile(scratch.Folder() / "shaft.kcam.json"));
    json machinings = json::array();
    for (json& m : document["machinings"]) {
        const std::string id = m.value("id", "");
        if (id == "groove") {
            m["parameters"]["Strategy/DiveStep"] = Mm(1e-4);
            m["parameters"]["Strategy/CutTolerance"] = Mm(1e-5);
        }
        if (id == "rough" || id == "finish" || id == "groove" || id == "thread") machinings.push_back(m);
    }
    document["machinings"] = machinings;
    std::ofstream(scratch.Folder() / "refused.kcam.json") << document.dump(1);
    json without = document;
    without["machinings"].erase(2);
    std::ofstream(scratch.Folder() / "without.kcam.json") << without.dump(1);

    const Outcome refused = scratch.Kavricam("generate refused.kcam.json --machining thread --out out", 120);
    ASSERT_EQ(refused.exitCode, 0) << refused.err;
    const auto stages = [&] { return json::parse(ReadFile(scratch.Folder() / "out" / "thread.stages.json"))["stages"]; };
    const json withRefused = stages();
    const Outcome plain = scratch.Kavricam("generate without.kcam.json --machining thread --out out", 120);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(withRefused, stages());
}

// Tools and geometry a machinist would refuse, refused where the document is
// read, naming the value and its limit: both commands stop at the same line.
TEST(ValueBounds, ImpossibleToolsTrackingPointsAndMeshesAreRefusedAsTheDocumentIsRead) {
    const ScratchFolder scratch("bounds", "document", "out", SourcePath("examples/milling"));
    // A 10 mm cube, its first triangle given twice.
    {
        std::ofstream stl(scratch.Folder() / "twice.stl");
        const double c[8][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
        const int t[13][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6},
                              {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}, {1, 0, 2}};
        stl << "solid twice\n";
        for (const auto& f : t) {
            stl << "facet normal 0 0 0\nouter loop\n";
            for (int k : f) stl << "vertex " << c[k][0] << " " << c[k][1] << " " << c[k][2] << "\n";
            stl << "endloop\nendfacet\n";
        }
        stl << "endsolid twice\n";
    }
    const json milling = json::parse(ReadFile(scratch.Folder() / "milling.kcam.json"));
    const json shaft = json::parse(ReadFile(SourcePath("examples/shaft/shaft.kcam.json")));
    const auto tool = [](json document, const std::string& id, const std::string& name, const json& value) {
        for (json& t : document["tools"])
            if (t["id"] == id) t["parameters"][name] = value;
        return document;
    };
    json tracked = milling;
    for (json& m : tracked["machinings"])
        if (m["id"] == "pocket-offsets") m["toolTrackingPoint"] = {500, 500};
    json meshed = milling;
    meshed["bodies"].push_back({{"id", "twice"}, {"file", "twice.stl"}});
    const struct {
        const char* what;
        json document;
        const char* says;
    } cases[] = {
        {"corner radius beyond the insert", tool(shaft, "rhombic-80", "Rhombic.RadiusCorner", 20),
         "the tool's Rhombic.RadiusCorner of 20 mm is not below half its Rhombic.InscribedCircle, 6.35 mm"},
        {"a mill of no teeth", tool(milling, "mill-10", "Teeth", 0), "the tool's Teeth is 0: a mill has at least 1 tooth"},
        {"a tracking point off the mill", tracked, "beyond its cutting radius of 5 mm"},
        {"a triangle twice", meshed, "triangle 13 repeats triangle 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The shaft's document names its own geometry file.
        if (c.document.contains("bodies") && c.document["bodies"][0].value("file", "") == "shaft.step")
            std::filesystem::copy_file(SourcePath("examples/shaft/shaft.step"), scratch.Folder() / "shaft.step",
                                       std::filesystem::copy_options::skip_existing);
        std::ofstream(scratch.Folder() / "case.kcam.json") << c.document.dump(1);
        const Outcome validate = scratch.Kavricam("validate case.kcam.json");
        const Outcome generate = scratch.Kavricam("generate case.kcam.json --out out");
        EXPECT_EQ(validate.exitCode, 1);
        EXPECT_NE(validate.err.find(c.says), std::string::npos) << validate.err;
        EXPECT_EQ(generate.exitCode, 1);
        EXPECT_EQ(validate.err, generate.err);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
