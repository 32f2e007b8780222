// The face form's geometry and strategy pages over the face machining of
// examples/milling: the driving plane's handle, the source that falls back to
// picked elements, the kept exclusions and picks, the gouge and collision
// boxes, the tool's cap of the cut tolerance and the layer pair.

#include "FilterCalls.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/wireframe/FaceStrategy.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/wireframe/WireframeUIs.h"
#include "ui/wireframe/face/FaceGeometryTab.h"
#include "ui/wireframe/face/FaceStrategyTab.h"

#include <gtest/gtest.h>

#include <limits>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
namespace HostUI = Kavri::Cam::UI;

namespace {

constexpr int kStock = 1;
constexpr int kUserDefined = 2;

class FaceForm : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadModuleDocument(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json"));
        machining = Kavri::Testing::FindMachining(loaded, "face-stock");
        ASSERT_NE(machining, nullptr);
    }
    void TearDown() override {
        if (host) host->Close();
    }
    void Open() {
        host = std::make_unique<HostUI::FormHost>(*loaded.document, *machining, *Wireframe::GetFaceUI());
        host->Open();
        auto& form = dynamic_cast<MW::UI::StrategyForm&>(*host->GetForm());
        geometry = dynamic_cast<Wireframe::FaceGeometryTab*>(form.GetTabs()[0].get());
        strategy = dynamic_cast<Wireframe::FaceStrategyTab*>(form.GetTabs()[1].get());
        ASSERT_TRUE(geometry && strategy);
    }
    Wireframe::FaceParametersAccessor Parameters() { return Wireframe::FaceStrategy::GetParameters(*machining); }
    static ModelReference Ref(const std::string& id) { return ModelReference{UidOfDocumentId(id), 0, -1}; }
    void Refresh() { geometry->UpdateDialogOrModel(false); }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    std::unique_ptr<HostUI::FormHost> host;
    Wireframe::FaceGeometryTab* geometry = nullptr;
    Wireframe::FaceStrategyTab* strategy = nullptr;
};

// Two paths, one on the block's top (z 30) and one below the slope (z 15):
// the plane lies in the machining frame's XY plane (z 30) under their box's
// centre, a quarter of the box's longer side wider than the box.
TEST_F(FaceForm, ThePlaneLiesUnderThePickedElementsCentreAQuarterWiderThanThem) {
    {
        auto p = Parameters();
        p.Geometry->SourceGeometry.SetValue(kUserDefined);
        p.Geometry->Elements.Add(ModelRefValue(Ref("step-edge")));
        p.Geometry->Elements.Add(ModelRefValue(Ref("slope-crossing")));
    }
    Open();
    ASSERT_NE(geometry->planeManipDriver, nullptr);
    auto* plane = geometry->planeManipDriver->GetManipulator();
    ASSERT_NE(plane, nullptr);
    const auto origin = plane->GetBasis().GetTranslation();
    EXPECT_NEAR(origin.x, 0.090, 1e-9);
    EXPECT_NEAR(origin.y, 0.070, 1e-9);
    EXPECT_NEAR(origin.z, 0.030, 1e-9);
    EXPECT_NEAR(plane->GetSizeX(), 0.184 + 0.046, 1e-9);
    EXPECT_NEAR(plane->GetSizeY(), 0.040 + 0.046, 1e-9);

    // Nothing picked: the global origin projected onto the frame's plane, no size.
    Parameters().Geometry->Elements.RemoveAll();
    Refresh();
    const auto empty = plane->GetBasis().GetTranslation();
    EXPECT_NEAR(empty.x, 0.0, 1e-12);
    EXPECT_NEAR(empty.y, 0.0, 1e-12);
    EXPECT_NEAR(empty.z, 0.030, 1e-12);
    EXPECT_EQ(plane->GetSizeX(), 0.0);
    EXPECT_EQ(plane->GetSizeY(), 0.0);
}

TEST_F(FaceForm, WithoutTheStockAStockSourceBecomesPickedElementsAtTheNextPageChange) {
    Open();
    ASSERT_EQ(Parameters().Geometry->SourceGeometry.GetValue(), kStock);
    machining->GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr);
    geometry->ReactToHeaderSelectIndexChanged(1, nullptr);
    EXPECT_EQ(Parameters().Geometry->SourceGeometry.GetValue(), kUserDefined);
    EXPECT_EQ(geometry->sourceGeometrySelect->GetCustomId(), kUserDefined);
    const auto& stockItem = geometry->sourceGeometrySelect->GetItem(geometry->sourceGeometrySelect->FindIndexByCustomId(kStock));
    EXPECT_FALSE(stockItem.enabled);
    EXPECT_TRUE(geometry->elementsList->IsVisible());
}

// A part missing for a moment costs none of the user's exclusions.
TEST_F(FaceForm, WithoutThePartTheExclusionsStay) {
    Parameters().Geometry->ExcludedGeometries.SetValue(CString(L"12_3;14"));
    Open();
    machining->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr);
    Refresh();
    EXPECT_EQ(Parameters().Geometry->ExcludedGeometries.GetValue(), CString(L"12_3;14"));
    EXPECT_FALSE(geometry->allowanceGeometrySelect->IsVisible());
}

// Repeats are picks of one object with one full chain: the same face index
// of two bodies stays twice; a second pick of one path goes.
TEST_F(FaceForm, OnlyRepeatedPicksOfOneObjectAreDropped) {
    const ModelReference faceOfBlock{UidOfDocumentId("block"), static_cast<int32_t>(ModelElementKind::Face), 0};
    const ModelReference faceOfRaw{UidOfDocumentId("raw"), static_cast<int32_t>(ModelElementKind::Face), 0};
    {
        auto p = Parameters();
        p.Geometry->SourceGeometry.SetValue(kUserDefined);
        for (const ModelReference& r : {faceOfBlock, Ref("step-edge"), faceOfRaw, Ref("step-edge"), faceOfBlock})
            p.Geometry->Elements.Add(ModelRefValue(r));
    }
    Open();
    std::vector<ModelReference> kept;
    auto p = Parameters();
    for (int i = 0; i < p.Geometry->Elements.GetCount(); ++i)
        kept.push_back(p.Geometry->Elements.GetAt(i)->AsModelRef()->GetReference());
    EXPECT_EQ(kept, (std::vector<ModelReference>{faceOfBlock, Ref("step-edge"), faceOfRaw}));
}

// Without a tool the boxes are disabled and say why; the user's checks stay.
TEST_F(FaceForm, WithoutAToolTheGougeAndCollisionChecksAreDisabledButKept) {
    {
        auto p = Parameters();
        p.Geometry->GougeCheck.SetValue(true);
        p.Geometry->CollisionControl.SetValue(true);
    }
    machining->SetToolReference(nullptr);
    Open();
    geometry->ReactToHeaderSelectIndexChanged(0, nullptr);
    for (kvpf::ToggleControl* box : {geometry->gougeCollisionControl->GetGougeCheckBox(),
                                     geometry->gougeCollisionControl->GetCollisionCheckBox()}) {
        EXPECT_FALSE(box->IsEnabled());
        EXPECT_EQ(box->GetHintText(), MW::UI::TranslateKey(L"KavriCAM:RequiredTool"));
    }
    EXPECT_TRUE(Parameters().Geometry->GougeCheck.GetValue());
    EXPECT_TRUE(Parameters().Geometry->CollisionControl.GetValue());
}

TEST_F(FaceForm, ATenMillimetreToolCapsTheCutToleranceAtHalfAMillimetre) {
    struct Case {
        double stored, shown;
    };
    for (const Case& c : {Case{0.6, 0.5}, Case{0.5 + 1e-9, 0.5 + 1e-9}, Case{0.3, 0.3}}) {
        SCOPED_TRACE(c.stored);
        Parameters().Strategy->CutTolerance.SetValue(c.stored);
        Open();
        strategy->ReactToHeaderSelectIndexChanged(1, nullptr);
        EXPECT_NEAR(strategy->cutToleranceInput->GetRange().max.value_or(0.0), 0.5, 1e-12);
        EXPECT_NEAR(Parameters().Strategy->CutTolerance.GetValue().GetValue(), c.shown, 1e-12);
        host->Close();
        host.reset();
    }
}

// A lock change picks its input's mode whichever way the lock went.
TEST_F(FaceForm, EachLockPicksItsOwnCalculation) {
    Open();
    HostUI::ScriptedUser user(*host);
    user.Page(1);
    const std::pair<const char*, bool> steps[] = {
        {"LayersNumber", false}, {"DepthStep", true}, {"LayersNumber", false}, {"LayersNumber", false}};
    for (const auto& [input, byDepth] : steps) {
        SCOPED_TRACE(input);
        user.Lock(input);
        EXPECT_EQ(Parameters().Strategy->CalculateByDepth.GetValue(), byDepth);
        EXPECT_EQ(strategy->depthStepInput->IsLocked(), byDepth);
        EXPECT_EQ(strategy->layersNumberInput->IsLocked(), !byDepth);
    }
}

// A micrometre step over two metres needs more layers than a count holds.
TEST_F(FaceForm, ATinyStepOverADeepRangeGivesTheLargestLayerCount) {
    {
        auto p = Parameters();
        p.Strategy->CalculateByDepth.SetValue(true);
        p.Geometry->DrivingPlane->Numeric.SetValue(DoubleValue(-2200.0, KVUnits::Millimeter));
    }
    Open();
    HostUI::ScriptedUser user(*host);
    user.Page(1);
    user.Type("DepthStep", "0.000001");
    EXPECT_EQ(Parameters().Strategy->LayersNumber.GetValue(), std::numeric_limits<int>::max());
}

// The element list takes paths, plane faces, plane profiles and loops facing
// the machining frame's Z; the driving plane's pick takes the plane-giving
// object types; a hidden list or no active select adds nothing.
TEST_F(FaceForm, EachSelectAddsItsPickFiltersInOrder) {
    {
        auto p = Parameters();
        p.Geometry->SourceGeometry.SetValue(kUserDefined);
    }
    Open();
    using namespace Kavri::Cam::Pemlo;
    using Kavri::Testing::FilterCalls;
    const LCSystem& lcs = ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true));
    auto type = [](int code) { return MW::UI::MakeTypeFilter(code); };
    auto log = [this](kvpf::ObjectSelectControl* active) {
        CFilterOrSet filters;
        geometry->UpdateSelectionFilters(active, filters);
        return filters.GetCallLog();
    };
    EXPECT_EQ(log(geometry->elementsList),
              FilterCalls({"Clear", type(336), type(117), std::make_shared<ClosedPlanePathWithNormalCheckFilter>(false, lcs),
                           std::make_shared<PlaneFaceWithNormalCheckFilter>(false, lcs, 0, false),
                           std::make_shared<PlaneProfile3DWithNormalCheckFilter>(lcs, 0),
                           std::make_shared<LoopWithNormalCheckFilter>(lcs)}));
    EXPECT_EQ(log(geometry->drivingPlaneMarkup->GetGeometrySelect()),
              FilterCalls({type(107), type(115), type(166), type(25), type(24), type(23), type(70), type(97)}));
    EXPECT_TRUE(log(nullptr).empty());

    geometry->sourceGeometrySelect->UserSelect(geometry->sourceGeometrySelect->FindIndexByCustomId(kStock));
    ASSERT_FALSE(geometry->elementsList->IsVisible());
    EXPECT_TRUE(log(geometry->elementsList).empty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
