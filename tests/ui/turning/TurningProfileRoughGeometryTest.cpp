// The geometry page of the turning profile and rough forms over a small job:
// a part of two turned bodies (a rod and a collar) in a bar. The element
// list (copying the part, repeats and vanished objects), the part buttons by
// the exclusions, the allowance lock, a page change without a part, the pick
// filters, and where the two strategies' pages differ.

#include "TestNames.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/PageTexts.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/turning/profile/ProfileGeometryTab.h"
#include "ui/turning/rough/RoughGeometryTab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
namespace HostUI = Kavri::Cam::UI;

namespace {

using namespace Kavri::Testing::PageTexts;

// Both machinings list the rod, its first face twice and the rod again.
const char* kJob = R"({
  "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [ { "id": "mcs", "kind": "machine", "origin": [0, 0, 0], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] } ],
  "bodies": [
    { "id": "rod", "cylinder": { "base": [0, 0, -50], "axis": [0, 0, 1], "radius": 15, "height": 50 } },
    { "id": "collar", "cylinder": { "base": [0, 0, -30], "axis": [0, 0, 1], "radius": 20, "height": 10 } },
    { "id": "bar", "cylinder": { "base": [0, 0, -60], "axis": [0, 0, 1], "radius": 25, "height": 62 } } ],
  "part": { "id": "part", "bodies": ["rod", "collar"], "allowance": { "axial": 0.1, "radial": 0.2 } },
  "stock": { "id": "stock", "bodies": ["bar"] },
  "tools": [ { "id": "insert", "logic": "TurningCutter", "parameters": { "PlateType": "Rhombic", "Rhombic.RadiusCorner": 0.4 } } ],
  "machinings": [
    { "id": "finish", "strategy": "1FC6309F-143E-4262-AB29-FF2005268126", "tool": "insert",
      "parameters": { "Geometry/SourceGeometry": "UserDefined",
        "Geometry/Elements": [{ "object": "rod" }, { "body": "rod", "face": 0 }, { "body": "rod", "face": 0 }, { "object": "rod" }] } },
    { "id": "rough", "strategy": "19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB", "tool": "insert",
      "parameters": { "Geometry/SourceGeometry": "UserDefined",
        "Geometry/Elements": [{ "object": "rod" }, { "body": "rod", "face": 0 }, { "body": "rod", "face": 0 }, { "object": "rod" }] } }
  ]
})";

class TurningContourGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        kvpf::UiDispatcher::Instance().Reset();
        const auto folder = std::filesystem::temp_directory_path() / ("turning-contour-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "rods.kcam.json";
        std::ofstream(file) << kJob;
        loaded = Kavri::Testing::LoadModuleDocument(file);
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        if (host) host->Close();
        kvpf::UiDispatcher::Instance().Reset();
    }
    Machining& Named(const std::string& id) {
        return Kavri::Testing::MachiningWithId(loaded, id);
    }
    // The real form of the machining; its first page.
    template <class S>
    ContourGeometryTab<S>& Open(const std::string& id) {
        machining = &Named(id);
        host = std::make_unique<HostUI::FormHost>(*loaded.document, *machining, *source.GetStrategyUI(machining->GetStrategyId()));
        host->Open();
        auto& form = dynamic_cast<MW::UI::StrategyForm&>(*host->GetForm());
        return dynamic_cast<ContourGeometryTab<S>&>(*form.GetTabs()[0]);
    }
    std::vector<GenericObjectInfo> PartItems() {
        const DirectGeometryAccessor geometry(&machining->GetGeometrySet());
        return CamGeometryWrap::ToObjectInfo(ProfileStrategyAux::GetGeometriesFromPart(geometry.GetPart(true), geometry.GetMCS(true)));
    }
    std::vector<ModelReference> Elements() {
        if (dynamic_cast<RoughStrategy*>(machining->GetStrategy())) return ReferencesOf(RoughStrategy::GetParameters(*machining));
        return ReferencesOf(ProfileStrategy::GetParameters(*machining));
    }
    template <class P>
    static std::vector<ModelReference> ReferencesOf(P p) {
        std::vector<ModelReference> out;
        for (int i = 0; i < p.Geometry->Elements.GetCount(); ++i) out.push_back(p.Geometry->Elements.GetAt(i)->AsModelRef()->GetReference());
        return out;
    }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr); }

    LoadedDocument loaded;
    StrategyUISource source;
    Machining* machining = nullptr;
    std::unique_ptr<HostUI::FormHost> host;
};

// Repeats are told apart by the whole reference: the rod and a face of the
// rod are two picks, the second face and the second rod are repeats.
TEST_F(TurningContourGeometry, RepeatedPicksGoAndPicksOfOneObjectStay) {
    auto& tab = Open<ProfileStrategy>("finish");
    const std::vector<ModelReference> kept = Elements();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].object, kept[1].object);
    EXPECT_NE(kept[0], kept[1]);

    tab.copyButton->UserClick();
    const size_t afterOne = Elements().size();
    EXPECT_EQ(afterOne, 2u + PartItems().size() - 1) << "the rod is listed already";
    tab.copyButton->UserClick();
    EXPECT_EQ(Elements().size(), afterOne) << "a second copy adds nothing";
}

TEST_F(TurningContourGeometry, AVanishedObjectLeavesTheListAtTheNextRefresh) {
    auto& tab = Open<RoughStrategy>("rough");
    ASSERT_EQ(Elements().size(), 2u);
    auto p = RoughStrategy::GetParameters(*machining);
    ModelReference gone = Elements()[0];
    gone.object = UniqueIdentifier::FromWords(0x0badf00d, 1, 2, 3);  // in no document
    p.Geometry->Elements.Add(ModelRefValue(gone));
    tab.UpdateDialog();
    EXPECT_EQ(Elements().size(), 2u);
}

// The part-elements button by what the exclusions leave of the two bodies;
// with none left the pages differ.
template <class S>
void CheckPartElementsButton(ContourGeometryTab<S>& tab, Machining& machining, const std::vector<GenericObjectInfo>& items,
                             int noneLeftIcon) {
    ASSERT_EQ(items.size(), 2u);
    const CString first = HostUI::PartInfoDialog::ObjectIdString(items[0]);
    const CString second = HostUI::PartInfoDialog::ObjectIdString(items[1]);
    struct Case {
        CString excluded;
        const wchar_t* key;
        int icon;
    } cases[] = {
        {CString(), L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.ElementBtnMultiple.Hint", 4152},
        {first, L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint", 4360},
        {first + L";" + second, L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint", noneLeftIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.excluded));
        auto p = S::GetParameters(machining);
        p.Geometry->ExcludedGeometries.SetValue(c.excluded);
        tab.UpdateDialog();
        EXPECT_EQ(IconOf(tab.partElementsButton), c.icon);
        EXPECT_EQ(Text(tab.partElementsButton->GetHintText()), Key(c.key));
        EXPECT_FALSE(tab.partElementsButton->IsLocked());
    }
}

TEST_F(TurningContourGeometry, ThePartElementsButtonCountsWhatIsLeft) {
    {
        auto& profile = Open<ProfileStrategy>("finish");
        CheckPartElementsButton(profile, *machining, PartItems(), 4152);
        host->Close();
        host.reset();
    }
    auto& rough = Open<RoughStrategy>("rough");
    CheckPartElementsButton(rough, *machining, PartItems(), 4348);
}

// Without a part the exclusions stay: they name the part's geometries and
// hold again when the part is back.
TEST_F(TurningContourGeometry, ExclusionsOutliveTheMissingPart) {
    auto& tab = Open<ProfileStrategy>("finish");
    auto p = ProfileStrategy::GetParameters(*machining);
    const CString excluded = HostUI::PartInfoDialog::ObjectIdString(PartItems()[0]);
    p.Geometry->ExcludedGeometries.SetValue(excluded);
    RemovePart();
    tab.UpdateDialog();
    EXPECT_EQ(Text(p.Geometry->ExcludedGeometries.GetValue()), Text(excluded));
    EXPECT_FALSE(tab.allowanceGeometrySelect->IsVisible());
    EXPECT_FALSE(tab.lockButton->IsVisible());
}

TEST_F(TurningContourGeometry, APageChangeWithoutAPartTurnsToUserDefinedAndLocksTheCopy) {
    auto& tab = Open<RoughStrategy>("rough");
    auto p = RoughStrategy::GetParameters(*machining);
    p.Geometry->SourceGeometry.SetValue(kSourcePart);
    RemovePart();
    tab.ReactToHeaderSelectIndexChanged(0, nullptr);
    EXPECT_EQ(p.Geometry->SourceGeometry.GetValue(), kSourceUserDefined);
    EXPECT_FALSE(tab.copyButton->IsEnabled());
    const auto& item = tab.sourceGeometrySelect->GetItem(tab.sourceGeometrySelect->FindIndexByCustomId(kSourcePart));
    EXPECT_FALSE(item.enabled);
    EXPECT_EQ(Text(item.hint), Key(L"KavriCAM:RequiredPart"));
}

// The lock: the type and the three offsets follow the part's allowance or
// are the user's; a click switches and keeps what was shown.
TEST_F(TurningContourGeometry, TheLockSwitchesTheAllowanceBetweenThePartAndFixedValues) {
    auto& tab = Open<ProfileStrategy>("finish");
    auto p = ProfileStrategy::GetParameters(*machining);
    tab.SetAllowanceInherited(true);
    tab.UpdateDialog();
    const double radial = p.Geometry->RadialOffset.GetValueAs(KVUnits::Millimeter);
    for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
             tab.partAllowanceSelect, tab.globalOffsetInput, tab.axialOffsetInput, tab.radialOffsetInput})
        EXPECT_FALSE(control->IsEnabled());
    EXPECT_EQ(IconOf(tab.lockButton), 40782);
    EXPECT_EQ(Text(tab.globalOffsetInput->GetHintText()), Key(L"KavriCAM:MW.Parameters.GeometryBase.FixValueButton.Hint"));
    EXPECT_TRUE(tab.partButton->IsVisible());

    tab.lockButton->UserClick();
    for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
             tab.partAllowanceSelect, tab.globalOffsetInput, tab.axialOffsetInput, tab.radialOffsetInput})
        EXPECT_TRUE(control->IsEnabled());
    EXPECT_EQ(IconOf(tab.lockButton), 40783);
    EXPECT_FALSE(p.Geometry->PartAllowance.GetIntValue().IsFromSource());
    EXPECT_NEAR(p.Geometry->RadialOffset.GetValueAs(KVUnits::Millimeter), radial, 1e-12) << "the shown value is kept";
    EXPECT_FALSE(tab.partButton->IsVisible());

    tab.lockButton->UserClick();
    EXPECT_EQ(IconOf(tab.lockButton), 40782);
    EXPECT_TRUE(p.Geometry->PartAllowance.GetIntValue().IsFromSource());
}

// The element picks: the profile page starts from an empty set, the rough
// page from flat and solid bodies; the limits take points, lines and curves.
TEST_F(TurningContourGeometry, PickFiltersOfTheSelectsInOrder) {
    const std::vector<std::string> common{
        "AddFilter type 336", "AddFilter type 117", "AddFilter PlaneProfile3DWithNormalCheckFilter(mode 1)",
        "AddFilter type 25", "AddFilter PlanePathWithNormalCheckFilter(mode 1, closed state 1)",
        "AddFilter EdgeOnProfileOrPathFilter(PlanePathWithNormalCheckFilter(mode 1, closed state 1))",
        "AddFilter EdgeOnProfileOrPathFilter(PlaneProfile3DWithNormalCheckFilter(mode 1))"};
    const auto log = [](auto& tab, kvpf::ObjectSelectControl* active) {
        CFilterOrSet filters;
        tab.UpdateSelectionFilters(active, filters);
        std::vector<std::string> out;
        for (const std::string& line : filters.GetCallLog()) out.push_back(line);
        return out;
    };
    {
        auto& tab = Open<ProfileStrategy>("finish");
        std::vector<std::string> expected{"Clear"};
        expected.insert(expected.end(), common.begin(), common.end());
        EXPECT_EQ(log(tab, tab.elementSelect), expected);
        const std::vector<std::string> limits{"AddFilter type 107", "AddFilter type 115", "AddFilter type 166",
                                              "AddFilter type 25",  "AddFilter type 24",  "AddFilter type 23",
                                              "AddFilter type 70",  "AddFilter type 97"};
        EXPECT_EQ(log(tab, tab.secondRadial->GetGeometrySelect()), limits);
        EXPECT_TRUE(log(tab, tab.partGeometrySelect).empty());
        host->Close();
        host.reset();
    }
    auto& tab = Open<RoughStrategy>("rough");
    std::vector<std::string> expected{"MakeBaseFilter 29",
                                      "Combine all of (type 29, FlatBodyRepFilter(mode 1))",
                                      "AddFilter all of (type 29, FlatBodyRepFilter(mode 1))",
                                      "MakeBaseFilter 29",
                                      "Combine all of (type 29, SolidBodyRepFilter)",
                                      "AddFilter all of (type 29, SolidBodyRepFilter)"};
    expected.insert(expected.end(), common.begin(), common.end());
    EXPECT_EQ(log(tab, tab.elementSelect), expected);
}

// Where the two pages' controls differ.
TEST_F(TurningContourGeometry, TheRoughPageHasNoStockBoxAndKeepsItsLimitsOffsetInTheArea) {
    auto& profile = Open<ProfileStrategy>("finish");
    ASSERT_NE(profile.useStockCheck, nullptr);
    EXPECT_EQ(Text(profile.limitsOffsetInput->GetParent()->GetName()), "!OptionsExpander");
    host->Close();
    host.reset();
    auto& rough = Open<RoughStrategy>("rough");
    EXPECT_EQ(rough.useStockCheck, nullptr);
    EXPECT_EQ(Text(rough.limitsOffsetInput->GetParent()->GetName()), "!AreaExpander");
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
