#include "ui/trianglebased/TriangleMeshUIs.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/MillingMachiningRegimesTab.h"
#include "ui/milling/expanders/ConstantCuspExpanders.h"
#include "ui/milling/expanders/RoughExpanders.h"
#include "ui/trianglebased/ConstantCuspGeometryTab.h"
#include "ui/trianglebased/ConstantCuspStrategyTab.h"
#include "ui/trianglebased/RoughGeometryTab.h"
#include "ui/trianglebased/RoughStrategyTab.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {

using UI::StrategyForm;

const std::vector<int> kIconSizes{16, 24, 32};

// Names and caption keys of one form; the two forms differ in nothing else
// but their classes and whether a header entry gets its first text.
struct FormKeys {
    const wchar_t* form;
    const wchar_t* geometryId;
    const wchar_t* geometryKey;
    const wchar_t* strategyId;
    const wchar_t* strategyKey;
    const wchar_t* auxiliaryId;
    const wchar_t* auxiliaryKey;
    const wchar_t* regimesId;
    const wchar_t* regimesKey;
    const wchar_t* subPages[4];
    bool firstText;
};

// The constant-cusp form keeps the rough form's family of keys (its form
// name and its auxiliary caption name the rough strategy): the catalogues
// carry them so.
constexpr FormKeys kConstantCuspKeys{
    L"KavriCAM:TriangleBasedRoughStrategyForm",
    L"Geometry",
    L"KavriCAM:TriangleBasedRoughStrategyForm.Geometry",
    L"Strategy",
    L"KavriCAM:TriangleBasedRoughStrategyForm.Strategy",
    L"AuxiliaryTransformations",
    L"KavriCAM:MW.TriangeBased.Rough.RoughAuxiliaryTransformation",
    L"MachiningRegimes",
    L"KavriCAM:TriangleBasedRoughStrategyForm.MachiningRegimes",
    {L"StartAndEnd", L"ApproachRetract", L"Transformation", L"LeadInOut"},
    true,
};

constexpr FormKeys kRoughKeys{
    L"KavriCAM:TriangeBasedRough",
    L"RoughGeometry",
    L"KavriCAM:TriangeBasedRough.RoughGeometry",
    L"RoughStrategy",
    L"KavriCAM:TriangeBasedRough.RoughStrategy",
    L"RoughAuxiliaryTransformation",
    L"KavriCAM:TriangeBasedRough.RoughAuxiliaryTransformation",
    L"RoughMachiningFits",
    L"KavriCAM:TriangeBasedRough.RoughMachiningFits",
    {L"StartAndEnd", L"Approach", L"Transformation", L"RoughApproachExit"},
    false,
};

void SetHeader(const FormKeys& keys, Cam::UI::IHeaderSelectItem& item, const wchar_t* key, const kvpf::Image& icon) {
    if (keys.firstText) item.SetText(UI::TranslateKey(key));
    item.SetSecondText(UI::TranslateKey(key)).SetImage(icon);
}

// The classes of one form's pages.
template <class S, class GeometryTab, class StrategyTab, class StartEnd, class EntryExit, class Transition,
          class LeadInOut, class MovementLevel>
std::shared_ptr<Cam::UI::BaseStrategyForm> CreateTriangleMeshForm(const FormKeys& keys,
                                                                  std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    auto form = std::make_shared<StrategyForm>(context, keys.form);
    Cam::UI::IStrategyFormContext* ctx = context.get();

    SetHeader(keys, form->AddTab(std::make_unique<GeometryTab>(form.get(), keys.geometryId, ctx)), keys.geometryKey,
              UI::LoadFormIcon(L"Geometry.svg", kIconSizes));
    SetHeader(keys, form->AddTab(std::make_unique<StrategyTab>(form.get(), keys.strategyId, ctx)), keys.strategyKey,
              UI::LoadResourceImage(L"CamMachiningTabParameters.svg", kIconSizes));

    auto auxiliary = std::make_unique<UI::MultiFormTab>(form.get(), keys.auxiliaryId);
    UI::TabFormTab& tabs = auxiliary->SubTab<UI::TabFormTab>(L"!Tab", {});
    tabs.SubTab<StartEnd>(keys.subPages[0], &UI::ReturnTrue, ctx);
    EntryExit& approach = tabs.SubTab<EntryExit>(keys.subPages[1], &UI::ReturnTrue, ctx);
    tabs.SubTab<Transition>(keys.subPages[2], &UI::ReturnTrue, ctx);
    tabs.SubTab<LeadInOut>(keys.subPages[3], &UI::ReturnTrue, ctx);
    UI::ExpanderFormTab& levels = auxiliary->SubTab<UI::ExpanderFormTab>(L"MovementLevel", {});
    levels.SubTab<MovementLevel>(L"MovementLevel", &UI::ReturnTrue, ctx);
    // The start and end positions the approach page shows follow every
    // dialog update of the form, whichever page is open. The form owns the
    // page, so the reference outlives the subscription.
    UI::SubscribeEvent(levels.OnUpdateDialogEvent(), [&approach] { approach.UpdateDialog(); });
    SetHeader(keys, form->AddTab(std::move(auxiliary)), keys.auxiliaryKey,
              UI::LoadFormIcon(L"AdditionalTransform.svg", kIconSizes));

    SetHeader(keys, form->AddTab(std::make_unique<Milling::MillingMachiningRegimesTab<S>>(form.get(), keys.regimesId, ctx)),
              keys.regimesKey, UI::LoadFormIcon(L"MachiningModes.svg", kIconSizes));
    return form;
}

}  // namespace

std::shared_ptr<Cam::UI::BaseStrategyForm> RoughUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTriangleMeshForm<RoughStrategy, RoughGeometryTab, RoughStrategyTab, RoughStartEndExpander,
                                  Milling::RoughEntryExitExpander, Milling::RoughTransitionExpander,
                                  Milling::RoughLeadInOutExpander, Milling::RoughMovementLevelExpander>(kRoughKeys,
                                                                                                      std::move(context));
}

std::shared_ptr<Cam::UI::BaseStrategyForm> ConstantCuspUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTriangleMeshForm<ConstantCuspStrategy, ConstantCuspGeometryTab, ConstantCuspStrategyTab,
                                  ConstantCuspStartEndExpander, Milling::ConstantCuspEntryExitExpander,
                                  Milling::ConstantCuspTransitionExpander, Milling::ConstantCuspLeadInOutExpander,
                                  Milling::ConstantCuspMovementLevelExpander>(kConstantCuspKeys, std::move(context));
}

Cam::UI::IStrategyUI* GetRoughUI() {
    static RoughUI ui;
    return &ui;
}

Cam::UI::IStrategyUI* GetConstantCuspUI() {
    static ConstantCuspUI ui;
    return &ui;
}

}  // namespace Kavri::Cam::MW::TriangleBased
