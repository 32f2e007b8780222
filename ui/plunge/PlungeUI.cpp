#include "ui/plunge/PlungeUI.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/MillingMachiningRegimesTab.h"
#include "ui/milling/expanders/MillingExpanders.h"
#include "ui/plunge/PlungeGeometryTab.h"
#include "ui/plunge/PlungeStrategyTab.h"

namespace Kavri::Cam::MW::Plunge {
namespace {

using UI::StrategyForm;

// The header entry gets the translated key as its text and second text, then the icon.
void SetHeader(Cam::UI::IHeaderSelectItem& item, const wchar_t* key, const kvpf::Image& icon) {
    const CString text = UI::TranslateKey(key);
    item.SetText(text).SetSecondText(text).SetImage(icon);
}

}  // namespace

std::shared_ptr<Cam::UI::BaseStrategyForm> PlungeUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    auto form = std::make_shared<StrategyForm>(context, L"KavriCAM:PlungeStrategyForm");
    Cam::UI::IStrategyFormContext* ctx = context.get();

    SetHeader(form->AddTab(std::make_unique<PlungeGeometryTab>(form.get(), L"Geometry", ctx)),
              L"KavriCAM:PlungeStrategyForm.Geometry", UI::LoadFormIcon(L"Geometry.svg", UI::kFormIconSizes));
    SetHeader(form->AddTab(std::make_unique<PlungeStrategyTab>(form.get(), L"Strategy", ctx)),
              L"KavriCAM:PlungeStrategyForm.Strategy", UI::LoadResourceImage(L"CamMachiningTabParameters.svg", UI::kFormIconSizes));

    auto auxiliary = std::make_unique<UI::MultiFormTab>(form.get(), L"AuxiliaryTransformation");
    UI::TabFormTab& tabs = auxiliary->SubTab<UI::TabFormTab>(L"!Tab", {});
    tabs.SubTab<PlungeStartEndExpander>(L"StartAndEnd", &UI::ReturnTrue, ctx);
    tabs.SubTab<Milling::PlungeEntryExitExpander>(L"Approach", &UI::ReturnTrue, ctx);
    tabs.SubTab<Milling::PlungeTransitionExpander>(L"Transformation", &UI::ReturnTrue, ctx);
    tabs.SubTab<Milling::PlungeLeadInOutExpander>(L"ApproachExit", &UI::ReturnTrue, ctx);
    UI::ExpanderFormTab& levels = auxiliary->SubTab<UI::ExpanderFormTab>(L"MovementLevel", {});
    levels.SubTab<Milling::PlungeMovementLevelExpander>(L"MovementLevel", &UI::ReturnTrue, ctx);
    // Each dialog update of the form refreshes the tabbed pages, shown or not.
    UI::SubscribeEvent(levels.OnUpdateDialogEvent(), [&tabs] { tabs.UpdateDialog(); });
    SetHeader(form->AddTab(std::move(auxiliary)), L"KavriCAM:PlungeStrategyForm.AuxiliaryTransformation",
              UI::LoadFormIcon(L"AdditionalTransform.svg", UI::kFormIconSizes));

    SetHeader(form->AddTab(std::make_unique<Milling::MillingMachiningRegimesTab<PlungeStrategy>>(form.get(), L"MachiningFits", ctx)),
              L"KavriCAM:PlungeStrategyForm.MachiningFits", UI::LoadFormIcon(L"MachiningModes.svg", UI::kFormIconSizes));
    return form;
}

Cam::UI::IStrategyUI* GetPlungeUI() {
    static PlungeUI ui;
    return &ui;
}

}  // namespace Kavri::Cam::MW::Plunge
