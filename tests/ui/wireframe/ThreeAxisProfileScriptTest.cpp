// A scripted user on the three-axis profile form over the milling example:
// an open edge picked beside the closed outline rules out Outside and Inside,
// an arrow click flips the edge and moves its start handle, the centre line
// leaves one pass, the radial offset widens the cut tolerance's cap. Each
// step's state against a golden file.

#include "FormSteps.h"
#include "ThreeAxisProfileFixture.h"

#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Testing;
using nlohmann::json;

namespace {

// Rounded to 1e-6, without the sign of a zero.
double Round(double value) { return std::round(value * 1e6) / 1e6 + 0.0; }

json InputState(const kvpf::NumericInputControl* input) {
    json state{{"enabled", input->IsEnabled()}, {"value", Round(input->GetValue())}};
    if (input->GetRange().max) state["max"] = Round(*input->GetRange().max);
    return state;
}

class ThreeAxisScript : public ThreeAxisProfilePage {
protected:
    json State() {
        json state;
        auto p = Parameters();
        state["MachiningSide"] = p.Geometry->MachiningSide.GetValue();
        kvpf::SelectControl* sides = geometry->machiningSideSelect;
        for (const kvpf::SelectItem& item : sides->GetItems())
            if (!item.enabled) state["sides disabled"].push_back(item.customId);
        state["Elements"] = json::array();
        for (int i = 0; i < p.Geometry->Elements.GetCount(); ++i) {
            json starts = json::array();
            for (double s : StartPoints(i)) starts.push_back(Round(s));
            state["Elements"].push_back({{"Reverse", p.Geometry->Elements.GetAt(i)->Reverse.GetValue()}, {"StartPoints", starts}});
        }
        state["MultiPassesNumber"] = InputState(strategy->multiPassesNumberInput);
        state["MaxStepover"] = InputState(strategy->maxStepoverInput);
        state["RadialOffset"] = Round(p.Geometry->RadialOffset.GetValueAs(KVUnits::Millimeter));
        state["CutTolerance"] = InputState(strategy->cutToleranceInput);
        json arrows = json::array();
        for (const auto& [row, list] : geometry->targetArrowManips)
            for (const auto& arrow : list) {
                const KVM::SSE::Vector3d d = arrow->GetDirection();
                arrows.push_back({{"row", row}, {"name", arrow->GetName()}, {"direction", {Round(d.x), Round(d.y), Round(d.z)}}});
            }
        state["arrows"] = arrows;
        json handles = json::array();
        for (const auto* entry : MarkerEntries())
            handles.push_back({{"row", entry->element},
                               {"closed", entry->closed},
                               {"position", Round(entry->marker->GetDynamicPosition())},
                               {"visible", entry->marker->IsVisible()}});
        state["handles"] = handles;
        return state;
    }
};

TEST_F(ThreeAxisScript, OpenEdgeArrowCentreLineAndRadialOffset) {
    const MillingCopy copy([](json& document) {
        json& parameters = MachiningOf(document, "edge-and-outline")["parameters"];
        parameters["Geometry/Elements"] = json::array({{{"Element", {{"object", "block-outline"}}}}});
        parameters["Geometry/MachiningSide"] = "Inside";
        parameters["Strategy/CutTolerance"] = 1;
    });
    Load(copy.File());
    Open();
    json actual;
    actual["opened"] = State();
    actual["steps"] = json::array();
    const std::string script = ReadFile(Kavri::Testing::SourcePath("tests/ui/data/three-axis-profile.script"));
    for (const UI::ScriptedUser::Step& step : UI::ScriptedUser::Parse(script, "three-axis-profile.script")) {
        user->RunStep(step);
        actual["steps"].push_back({{"step", step.Text()}, {"state", State()}});
    }

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/three-axis-profile-steps.json")));

    // What the golden file pins, said plainly.
    const json& opened = actual["opened"];
    EXPECT_EQ(opened["MachiningSide"], 4) << "the closed outline alone allows Inside";
    auto stateAfter = [&](const std::string& step) -> const json& {
        for (const json& s : actual["steps"])
            if (s["step"] == step) return s["state"];
        throw std::runtime_error("no step " + step);
    };
    const json& picked = stateAfter("pick block:edge:6");
    EXPECT_EQ(picked["MachiningSide"], 0);
    EXPECT_EQ(picked["sides disabled"], json::array({3, 4}));
    const json& centre = stateAfter("select MachiningSide #2");
    EXPECT_EQ(centre["MultiPassesNumber"]["enabled"], false);
    EXPECT_EQ(centre["MultiPassesNumber"]["value"], 1.0);
    EXPECT_EQ(centre["MaxStepover"]["value"], 1.0);
    const json& last = actual["steps"].back()["state"];
    EXPECT_EQ(last["RadialOffset"], 1.0);
    EXPECT_EQ(last["CutTolerance"]["max"], 0.6);
    EXPECT_EQ(last["Elements"][1]["Reverse"], true);
    EXPECT_EQ(last["Elements"][1]["StartPoints"], json::array({160.0}));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
