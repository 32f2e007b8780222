// The geometry page of the groove form over examples/shaft's groove: the
// element list (copying the part, dropping what is gone or repeated), the
// allowance locked as a whole, the part rules without a part, the pick
// filters; and a script over the strategy and geometry pages whose steps
// tests/ui/data/turning-groove-steps.json holds (KAVRI_UPDATE_GOLDEN=1
// rewrites it).

#include "TestNames.h"
#include "FormDumps.h"
#include "FormSteps.h"
#include "GroovePageFixture.h"
#include "TestData.h"

#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/forms/Dump.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParametersJson.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/turning/forms/GroovePages.h"
#include "ui/turning/forms/TurningStrategyUIs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
namespace HostUI = Kavri::Cam::UI;
using nlohmann::json;

namespace {

class GrooveGeometry : public Kavri::Testing::GroovePageFixture<GrooveGeometryTab, 0> {
protected:
    GrooveGeometry() : GroovePageFixture("geometry") {}
    GrooveGeometryParametersAccessor& G() { return *Parameters().Geometry.Get(); }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr); }
    std::vector<ModelReference> Elements() {
        std::vector<ModelReference> references;
        auto& elements = G().Elements;
        for (int i = 0; i < elements.GetCount(); ++i) references.push_back(elements.GetAt(i)->AsModelRef()->GetReference());
        return references;
    }
    void SetElements(const std::vector<ModelReference>& references) {
        auto& elements = G().Elements;
        elements.RemoveAll();
        for (const ModelReference& reference : references) elements.Add(ModelRefValue(reference));
    }
    static ModelReference Body(const char* id) { return ModelReference{UidOfDocumentId(id)}; }
};

// ------------------------------------------------------------ element list

TEST_F(GrooveGeometry, CopyingThePartTwiceListsEachBodyOnce) {
    GrooveGeometryTab& page = Open();
    SetElements({});
    user->Click(*page.GetCopyPartButton());
    user->Click(*page.GetCopyPartButton());
    const DirectGeometryAccessor geometry(&machining->GetGeometrySet());
    const std::vector<CamGeometryWrap> bodies = GrooveStrategyAux::GetGeometriesFromPart(geometry.GetPart(true), nullptr);
    ASSERT_FALSE(bodies.empty());
    const std::vector<ModelReference> listed = Elements();
    EXPECT_EQ(listed.size(), bodies.size());
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), listed[i]), 1) << "entry " << i;
}

// Only the exact repeat and the reference to an object that is gone are
// dropped: a face of the body, or the body stored with an element index of
// its own, are picks of their own, and the kept entries stay as stored (not
// rewritten from the objects they resolve to).
TEST_F(GrooveGeometry, TheRefreshDropsWhatIsGoneOrRepeatedAndKeepsTheRestAsStored) {
    Open();
    const ModelReference body = Body("shaft");
    ModelReference face = body;
    face.elementKind = ModelElementKind::Face;
    face.elementIndex = 3;
    ModelReference indexed = body;
    indexed.elementIndex = 7;
    const ModelReference gone = Body("no-such-body");
    SetElements({indexed, gone, face, body, indexed});
    host->GetForm()->UpdateDialog();
    EXPECT_EQ(Elements(), (std::vector<ModelReference>{indexed, face, body}));
    host->GetForm()->UpdateDialog();
    EXPECT_EQ(Elements(), (std::vector<ModelReference>{indexed, face, body}));
}

// ------------------------------------------------------------ no part

TEST_F(GrooveGeometry, WithoutAPartTheExclusionsStayAndAPageChangeTurnsToPickedElements) {
    GrooveGeometryTab& page = Open();
    G().SourceGeometry.SetValue(kSourcePart);
    G().ExcludedGeometries.SetValue(CString(L"4;7"));
    RemovePart();
    host->GetForm()->UpdateDialog();
    EXPECT_EQ(G().ExcludedGeometries.GetValue().ToUtf8(), "4;7");

    host->GetForm()->SelectHeaderPage(1);
    host->GetForm()->SelectHeaderPage(0);
    EXPECT_EQ(G().SourceGeometry.GetValue(), kSourceUserDefined);
    EXPECT_EQ(page.sourceGeometrySelect->GetCustomId(), kSourceUserDefined);
    EXPECT_FALSE(page.GetCopyPartButton()->IsEnabled());
    EXPECT_FALSE(page.lockButton->IsVisible());
    EXPECT_FALSE(G().PartAllowance.GetIntValue().IsFromSource());
    EXPECT_EQ(G().ExcludedGeometries.GetValue().ToUtf8(), "4;7");
}

// ------------------------------------------------------------ the lock

TEST_F(GrooveGeometry, TheLockFixesAndReleasesTheAllowanceTypeAndTheThreeOffsetsTogether) {
    GrooveGeometryTab& page = Open();
    if (!page.IsAllowanceFromModel()) user->Click(*page.lockButton);
    ASSERT_TRUE(page.IsAllowanceFromModel());
    const std::vector<kvpf::BaseControl*> controls{page.GetPartAllowanceSelect(), page.GetGlobalOffsetInput(),
                                                   page.GetAxialOffsetInput(), page.GetRadialOffsetInput()};
    for (kvpf::BaseControl* control : controls) EXPECT_FALSE(control->IsEnabled()) << control->GetName().ToUtf8();
    EXPECT_EQ(page.lockButton->GetIcon().GetResourceIcon(), MW::UI::kInheritedIcon);
    EXPECT_FALSE(page.GetGlobalOffsetInput()->GetCustomStringValue().IsEmpty());

    DoubleValue inherited(0.25, KVUnits::Millimeter);
    inherited.SetFromSource(true);
    G().GlobalOffset.SetValue(inherited);
    user->Click(*page.lockButton);
    EXPECT_FALSE(page.IsAllowanceFromModel());
    for (kvpf::BaseControl* control : controls) EXPECT_TRUE(control->IsEnabled()) << control->GetName().ToUtf8();
    auto& geometry = G();  // one accessor: each call rebuilds it
    for (const DoubleParameterAccessor* offset : {&geometry.GlobalOffset, &geometry.AxialOffset, &geometry.RadialOffset})
        EXPECT_FALSE(offset->GetValue().IsFromSource());
    EXPECT_EQ(page.lockButton->GetIcon().GetResourceIcon(), MW::UI::kNotInheritedIcon);
    EXPECT_TRUE(page.GetGlobalOffsetInput()->GetCustomStringValue().IsEmpty());

    user->Click(*page.lockButton);
    EXPECT_TRUE(page.IsAllowanceFromModel());
    EXPECT_TRUE(G().GlobalOffset.GetValue().IsFromSource());
    for (kvpf::BaseControl* control : controls) EXPECT_FALSE(control->IsEnabled()) << control->GetName().ToUtf8();
}

// ------------------------------------------------------------ pick filters

TEST_F(GrooveGeometry, EachSelectTakesItsOwnKindsOfObjects) {
    GrooveGeometryTab& page = Open();
    G().SourceGeometry.SetValue(kSourceUserDefined);
    host->GetForm()->UpdateDialog();
    const auto described = [&](kvpf::ObjectSelectControl* active) {
        CFilterOrSet filters;
        page.UpdateSelectionFilters(active, filters);
        std::vector<std::string> texts;
        for (const auto& filter : filters.GetFilters()) texts.push_back(filter->Describe());
        return texts;
    };
    EXPECT_EQ(described(page.elementSelect), (std::vector<std::string>{"all of (type 29, SolidBodyRepFilter)"}));
    const std::vector<std::string> limits{"type 107", "type 115", "type 166", "type 25", "type 24", "type 23", "type 70", "type 97"};
    for (const auto& markup : page.LimitationMarkups()) EXPECT_EQ(described(markup->GetGeometrySelect()), limits);
    EXPECT_TRUE(described(page.partGeometrySelect).empty());
    EXPECT_TRUE(described(nullptr).empty());
}

// ------------------------------------------------------------ a script

TEST_F(GrooveGeometry, TheScriptChangesWhatTheGoldenFileSays) {
    Open();
    auto state = [&] {
        const json form = HostUI::DumpForm(*host->GetForm());
        json rows = json::object();
        for (const char* page : {"Geometry", "Strategy"})
            if (const json* frame = Kavri::Testing::FindNamedControl(form["pages"], page))
                Kavri::Testing::ControlRows(*frame, "", rows);
        Kavri::Testing::ControlRows(form["external"], "", rows);
        Kavri::Testing::FlatState out;
        for (const auto& [path, row] : rows.items()) out[path] = row;
        const DocParametersJsonSerializer serializer(loaded.document.get(), ParametersJsonSerializer::Full);
        Kavri::Testing::FlattenParameters(
            json::parse(serializer.ToJson(machining->GetParameters())),
            [](const std::string& path) { return path.rfind("/Geometry/", 0) == 0 || path.rfind("/Strategy/", 0) == 0; }, out);
        return out;
    };
    json actual;
    Kavri::Testing::FlatState before = state();
    actual["steps"] = json::array();
    const std::string script = Kavri::Testing::ReadFile(Kavri::Testing::SourcePath("tests/ui/data/turning-groove.script"));
    for (const HostUI::ScriptedUser::Step& step : HostUI::ScriptedUser::Parse(script, "turning-groove.script")) {
        user->RunStep(step);
        Kavri::Testing::FlatState now = state();
        actual["steps"].push_back(json{{"step", step.Text()}, {"changes", Kavri::Testing::StateChanges(before, now)}});
        before = std::move(now);
    }
    // What the script is about, whatever the golden file says.
    auto strategy = *GrooveParametersAccessor(&machining->GetParameters()).Strategy.Get();
    EXPECT_EQ(strategy.LayersNumber.GetValue(), 6);
    EXPECT_FALSE(strategy.LoclalExit.GetValue());
    EXPECT_FALSE(strategy.ChipBreaking.GetValue());
    const std::vector<ModelReference> listed = Elements();
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), listed[i]), 1) << "entry " << i;

    const auto golden = Kavri::Testing::SourcePath("tests/ui/data/turning-groove-steps.json");
    if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; KAVRI_UPDATE_GOLDEN=1 writes it";
    const json expected = json::parse(Kavri::Testing::ReadFile(golden));
    ASSERT_EQ(expected["steps"].size(), actual["steps"].size());
    for (size_t i = 0; i < actual["steps"].size(); ++i)
        EXPECT_EQ(expected["steps"][i], actual["steps"][i]) << actual["steps"][i]["step"];
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
