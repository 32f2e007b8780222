// Cut-off and face as a person runs them on the shaft example: kavricam
// generate computes the machining through the real plug-ins and worker, and
// its stages pass the turning rules of the path checker, also with the tool on
// the other side of the spindle axis and with the whole job turned in space.
// The face is judged with the insert the calculation received.

#include "ScratchFolder.h"
#include "ShaftJobRuns.h"
#include "TurnedPartSweep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

// The shaft's half-section in the machine frame (origin at the shaft's end,
// Z along the spindle) with the bar around it.
TurningCheckOptions ShaftRules() {
    TurningCheckOptions o;
    o.mcs = HoleFrame{{0, 0, 100}, {1, 0, 0}, {0, 0, 1}};
    o.part = Region{{{{0, -100}, {20, -100}, {20, -70}, {15, -70}, {15, -52}, {13, -52}, {13, -48}, {15, -48},
                      {15, -30}, {9, -30}, {9, -27}, {10, -27}, {10, 0}, {0, 0}}}};
    o.stock = Region{{{{0, -105}, {22.5, -105}, {22.5, 2}, {0, 2}}}};
    o.tolerance = 0.02;
    return o;
}

TEST(TurningEndToEnd, PartOffPassesTheTurningRules) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame}) {
        TurningCheckOptions o = ShaftRules();
        o.cutOff = TurningCutOffRule{0.0, std::nullopt};
        // The blade, 3 mm wide, reaching 26 mm out from its tip, beside the part.
        o.insert = TurningInsert{{{-3, 0}, {0, 0}, {0, -26}, {-3, -26}}, {0, 0}, 0.0};
        ExpectPasses("part-off", o, v, false);
    }
}

TEST(TurningEndToEnd, FacePassesTheTurningRules) {
    for (Variant v : {Variant::AsWritten, Variant::OtherToolSide, Variant::TurnedFrame}) {
        TurningCheckOptions o = ShaftRules();
        // The machining leaves no axial offset and faces down to the axis:
        // the R0.8 nose's centre reaches it, the tip up to 0.8 mm past it.
        o.face = TurningFaceRule{0.0, 2.0, 0.0, true, -1.0};
        o.axisOvertravel = 0.8;
        ExpectPasses("face", o, v, true);
    }
}

// Tilted a little either way, or with the trace point fixed, the path carries
// a point off the insert's lowest: the passes still run where the insert
// comes nearest the face on it, and the nose's centre still reaches the axis.
// Tilted so far that an edge behind the nose comes nearer the face, the face
// is refused alike by validate and generate.
TEST(TurningEndToEnd, FaceKeepsTheTiltedOrOtherwiseTracedInsertOnTheFace) {
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"tilted 3 degrees", {{"Strategy/TurningParams/TiltAngle", 3}}},
        {"tilted -3 degrees", {{"Strategy/TurningParams/TiltAngle", -3}}},
        {"trace point fixed", {{"Strategy/TurningParams/FixTracePoint", true}}},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        for (Variant v : {Variant::AsWritten, Variant::OtherToolSide}) {
            TurningCheckOptions o = ShaftRules();
            o.face = TurningFaceRule{0.0, 2.0, 0.0, true, -1.0};
            o.axisOvertravel = 3.0;
            ExpectPasses("face", o, v, true, {}, [&set](nlohmann::json& job) {
                for (const auto& [path, value] : set.items()) job["machinings"][0]["parameters"][path] = value;
            });
        }
    }
    nlohmann::json job = ShaftJob("face");
    job["machinings"][0]["parameters"]["Strategy/TurningParams/TiltAngle"] = 10;
    const auto [validated, validation] = Kavricam(job, "validate shaft.kcam.json");
    const auto [generated, generation] = Kavricam(job, "generate shaft.kcam.json --out .");
    const std::string refusal = "the insert's edge behind its nose would cut the face";
    EXPECT_EQ(validated, 1);
    EXPECT_NE(validation.find(refusal), std::string::npos) << validation;
    EXPECT_NE(validation.find("Strategy/TurningParams/TiltAngle"), std::string::npos) << validation;
    EXPECT_NE(generated, 0);
    EXPECT_NE(generation.find(refusal), std::string::npos) << generation;
}

// A face typed where the calculation cannot cut it is refused by validate in
// generate's words, on the value that puts it there.
TEST(TurningEndToEnd, AFaceTheCalculationRefusesValidateRefusesAlike) {
    const struct {
        const char* name;
        nlohmann::json set;
        const char* refusal;
        const char* parameter;
    } cases[] = {
        // Typed 5 mm beyond the bar's end (Z 2): no pass meets the stock.
        {"beyond the stock",
         {{"Geometry/Axis/Geometry", nullptr}, {"Geometry/Axis/Numeric", 5}, {"Geometry/Axis/TotalOffsetMode", false}},
         "Facing: no pass at the face position 5 mm meets the stock", "Geometry/Axis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json job = ShaftJob("face");
        for (const auto& [path, value] : c.set.items()) {
            if (value.is_null()) job["machinings"][0]["parameters"].erase(path);
            else job["machinings"][0]["parameters"][path] = value;
        }
        const auto [validated, validation] = Kavricam(job, "validate shaft.kcam.json");
        const auto [generated, generation] = Kavricam(job, "generate shaft.kcam.json --out .");
        EXPECT_EQ(validated, 1) << validation;
        EXPECT_NE(validation.find(std::string("error\t") + c.refusal), std::string::npos) << validation;
        EXPECT_NE(validation.find(c.parameter), std::string::npos) << validation;
        EXPECT_NE(generated, 0);
        EXPECT_NE(generation.find(c.refusal), std::string::npos) << generation;
    }
}

TEST(TurningEndToEnd, DefaultsComeFromTheShaftAndValidateNamesWhatIsWrong) {
    nlohmann::json job = ShaftJob("part-off");
    job["machinings"].push_back(ShaftJob("face")["machinings"][0]);
    // Taken from the model: the cut at the shaft's chuck end, the face at its
    // end, both across the 45 mm bar down to the axis.
    const struct {
        const char* machining;
        std::vector<std::string> lines;
    } defaults[] = {
        {"part-off", {"Geometry/Axis/Numeric\t-100 mm", "Geometry/OuterDiameter/Numeric\t45 mm",
                      "Geometry/InsideDiameter/Numeric\t0 mm"}},
        {"face", {"Geometry/Axis/Numeric\t0 mm", "Geometry/OuterDiameter/Numeric\t45 mm",
                  "Geometry/InsideDiameter/Numeric\t0 mm", "MachiningRegimes/SpindleDirection\t1 (CounterClockwise)"}},
    };
    for (const auto& d : defaults) {
        const auto [code, out] = Kavricam(job, std::string("defaults shaft.kcam.json --machining ") + d.machining);
        EXPECT_EQ(code, 0) << out;
        for (const std::string& line : d.lines) EXPECT_NE(out.find(line + "\t"), std::string::npos) << line << "\n" << out;
    }

    const auto [clean, cleanOut] = Kavricam(job, "validate shaft.kcam.json");
    EXPECT_EQ(clean, 0) << cleanOut;
    // Equal diameters fail both orderings (typed without the stock, which
    // else gives the outer one); a tilt past a turn and a negative holder
    // clearance fail their bounds.
    auto& partOff = job["machinings"][0]["parameters"];
    partOff["Geometry/UseStock"] = false;
    for (const char* d : {"OuterDiameter", "InsideDiameter"}) {
        partOff[std::string("Geometry/") + d + "/Numeric"] = 40;
        partOff[std::string("Geometry/") + d + "/TotalOffsetMode"] = false;
    }
    auto& face = job["machinings"][1]["parameters"];
    face["Strategy/TurningParams/TiltAngle"] = 360.5;
    face["Geometry/HolderClearance"] = -1;
    const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
    EXPECT_EQ(code, 1);
    for (const char* text :
         {"part-off\terror\tOuter diameter > Inside diameter (40 mm)", "part-off\terror\tInside diameter < Outer diameter (40 mm)",
          "face\terror\tTilt angle \u2264 360 \u00b0", "face\terror\tClearance \u2265 0 mm"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

// A blade that cannot reach from the bar's radius to the inside diameter
// would drive its holder into the bar: validate and generate refuse it alike,
// naming the blade's reach, the depth asked and the inside diameter that fits.
TEST(TurningEndToEnd, ABladeThatCannotReachTheInsideDiameterIsRefused) {
    const struct {
        double extension;
        std::optional<double> inside;
        bool refused;
    } cases[] = {
        {24, std::nullopt, false},  // the example's blade parts off to the axis
        {15, std::nullopt, true},  // the cut goes from the bar (and the nose radius) to the axis
        {15, 16, false},  // a bore left standing that the blade reaches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        nlohmann::json job = ShaftJob("part-off");
        for (auto& tool : job["tools"])
            if (tool["id"] == "part-off-3") tool["parameters"]["CutterExtension"] = c.extension;
        if (c.inside) {
            auto& p = job["machinings"][0]["parameters"];
            p["Geometry/InsideDiameter/Numeric"] = *c.inside;
            p["Geometry/InsideDiameter/TotalOffsetMode"] = false;
        }
        const auto [code, out] = Kavricam(job, "validate shaft.kcam.json");
        const auto [generated, said] = Kavricam(job, "generate shaft.kcam.json --machining part-off");
        if (!c.refused) {
            EXPECT_EQ(code, 0) << out;
            EXPECT_EQ(generated, 0) << said;
            continue;
        }
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(generated, 0) << said;
        for (const std::string& text : {out, said}) {
            EXPECT_NE(text.find("beyond its holder"), std::string::npos) << text;
            EXPECT_NE(text.find("22.7 mm deep"), std::string::npos) << text;
            EXPECT_NE(text.find("Geometry/InsideDiameter"), std::string::npos) << text;
        }
    }
}

// A tube Ø40/Ø16 Z 0..40 faced from its blank, 1 mm over its end and bored
// alike, by a round Ø8 insert, whose tip (the point the path carries, where
// the tangents along its two edges meet) lies its radius in from the round
// edge's lowest point. The round edge, swept along the pass at the face as
// the stages give it, must come down to the face everywhere from the bore
// out: the pass runs on into the bore, which is air. The check finds no
// notch on the stock or the part. Faced to an inside diameter Ø16 on a solid
// bar instead, the insert keeps off the stock inside it and validate and
// generate say what it leaves by it.
TEST(TurningEndToEnd, ARoundInsertFacingATubeLeavesNothingByTheBore) {
    using namespace turned_sweep;
    constexpr double kRadius = 4, kBore = 8, kEnd = 40;
    for (const bool tube : {true, false}) {
        SCOPED_TRACE(tube ? "tube" : "solid bar, inside diameter 16");
        const ScratchFolder scratch("turning", tube ? "round-face-tube" : "round-face-bar");
        const double bore = tube ? kBore : 0;
        WriteTurnedSolid({{bore, 0}, {20, 0}, {20, kEnd}, {bore, kEnd}}, scratch.Folder() / "part.brep");
        WriteTurnedSolid({{bore, 0}, {21, 0}, {21, kEnd + 1}, {bore, kEnd + 1}}, scratch.Folder() / "stock.brep");
        nlohmann::json face = {{"Geometry/Axis/Numeric", kEnd}, {"Geometry/Axis/TotalOffsetMode", false},
                               {"MachiningRegimes/SpindleDirection", 1}};
        if (!tube)
            face.update({{"Geometry/InsideDiameter/Numeric", 2 * kBore}, {"Geometry/InsideDiameter/TotalOffsetMode", false}});
        const nlohmann::json job = Document({Tool("round-8", "TurningCutter", {{"PlateType", "Circle"}, {"Circle.InscribedCircle", 8}})},
                                            {Machining("face", kFace, "round-8", face)});
        std::ofstream(scratch.Folder() / "job.kcam.json") << job.dump(1);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json");
        EXPECT_EQ(validate.exitCode, 0) << validate.out;
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        ASSERT_EQ(generate.exitCode, 0) << generate.err;
        const std::string left = "the face is left uncut from there out to radius";
        if (!tube) {
            EXPECT_NE(validate.out.find("face\twarning\tFacing: the insert's point nearest the face lies 4 mm"),
                      std::string::npos) << validate.out;
            EXPECT_NE(generate.err.find(left), std::string::npos) << generate.err;
            continue;
        }
        EXPECT_EQ(validate.out.find(left), std::string::npos) << validate.out;
        // The pass at the face: from where it starts to where it ends inside.
        double inner = 1e9, outer = -1e9;
        const StageList facing = ReadStagesJson(scratch.Folder() / "out" / "face.stages.json");
        for (const PathMove& m : WalkMoves(facing))
            if (!m.rapid && std::abs(m.start.z - kEnd) < 1e-6 && std::abs(m.source->point.z - kEnd) < 1e-6)
                for (const double x : {std::abs(m.start.x), std::abs(m.source->point.x)})
                    inner = std::min(inner, x), outer = std::max(outer, x);
        ASSERT_LT(inner, outer);
        // The round edge's lowest over the pass at each radius of the end face.
        for (double r = kBore; r <= 20; r += 0.05) {
            double lowest = 1e9;
            for (double x = inner; x <= outer; x += 0.01) {
                const double off = r - (x + kRadius);
                if (std::abs(off) <= kRadius) lowest = std::min(lowest, kRadius - std::sqrt(kRadius * kRadius - off * off));
            }
            EXPECT_LT(lowest, 0.01) << "left on the end face at radius " << r;
        }
        for (const char* source : {"", " --source part"}) {
            const Outcome simulate =
                scratch.Kavricam(std::string("simulate job.kcam.json --stages out --check --accuracy 1") + source);
            EXPECT_EQ(simulate.exitCode, 0) << source << simulate.out << simulate.err;
            EXPECT_EQ(Notches(simulate.out), 0) << source << simulate.out;
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
