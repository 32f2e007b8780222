#include "ui/turning/forms/TurningStrategyUIs.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormPageClasses.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/turning/expanders/TurningExpanders.h"
#include "ui/turning/forms/CutOffPages.h"
#include "ui/turning/forms/FacePages.h"
#include "ui/turning/forms/GroovePages.h"
#include "ui/turning/forms/ProfilePages.h"
#include "ui/turning/forms/RoughPages.h"
#include "ui/turning/forms/ThreadingPages.h"
#include "ui/turning/regimes/TurningMachiningRegimesTab.h"

#include <type_traits>

namespace Kavri::Cam::MW::Turning {
namespace {

constexpr const wchar_t* kFormName = L"KavriCAM:TurningRoughStrategyForm";

// The classes of a strategy's pages.
template <class S>
struct TurningFormFamily;

// Each turning form has its own regimes page.
#define KAVRI_TURNING_FORM_FAMILY(Prefix, Strategy)                                                                  \
    template <>                                                                                                     \
    struct TurningFormFamily<Strategy>                                                                              \
        : UI::FormPageClasses<Prefix##GeometryTab, Prefix##StrategyTab, Prefix##StartEndExpander,                   \
                              Prefix##EntryExitExpander, Prefix##LeadInOutExpander, Prefix##TransitionExpander,     \
                              Prefix##MovementLevelExpander> {                                                      \
        using MachiningRegimesTab = Prefix##MachiningRegimesTab;                                                    \
    }

KAVRI_TURNING_FORM_FAMILY(CutOff, CutOffStrategy);
KAVRI_TURNING_FORM_FAMILY(Face, FaceStrategy);
KAVRI_TURNING_FORM_FAMILY(Groove, GrooveStrategy);
KAVRI_TURNING_FORM_FAMILY(Profile, ProfileStrategy);
KAVRI_TURNING_FORM_FAMILY(Rough, RoughStrategy);
KAVRI_TURNING_FORM_FAMILY(Threading, ThreadingStrategy);
#undef KAVRI_TURNING_FORM_FAMILY

// The header item: the page key's translation as caption and second text, then the icon.
void Decorate(Cam::UI::IHeaderSelectItem& item, const wchar_t* key, const kvpf::Image& icon) {
    const CString text = UI::TranslateKey(key);
    item.SetText(text).SetSecondText(text).SetImage(icon);
}

template <class S>
std::shared_ptr<Cam::UI::BaseStrategyForm> CreateTurningForm(const std::shared_ptr<Cam::UI::IStrategyFormContext>& context) {
    using Family = TurningFormFamily<S>;
    auto form = std::make_shared<UI::StrategyForm>(context, kFormName);
    UI::StrategyForm* raw = form.get();
    Cam::UI::IStrategyFormContext* ctx = context.get();

    Decorate(form->AddTab(std::make_unique<typename Family::GeometryTab>(raw, L"Geometry", ctx)),
             L"KavriCAM:TurningRoughStrategyForm.Geometry", UI::LoadFormIcon(L"Geometry.svg", UI::kFormIconSizes));
    Decorate(form->AddTab(std::make_unique<typename Family::StrategyTab>(raw, L"Strategy", ctx)),
             L"KavriCAM:TurningRoughStrategyForm.Strategy",
             UI::LoadResourceImage(L"CamMachiningTabParameters.svg", UI::kFormIconSizes));

    auto auxiliary = std::make_unique<UI::MultiFormTab>(raw, L"AuxiliaryTransformation");
    UI::TabFormTab& tabs = auxiliary->SubTab<UI::TabFormTab>(L"!Tab", {});
    tabs.SubTab<typename Family::StartEndExpander>(L"StartAndEnd", &UI::ReturnTrue, ctx);
    // The threading entry and exit sit in a container of their own, and
    // only that container follows the form's dialog updates.
    UI::ProxyTab* refreshed = &tabs;
    if constexpr (std::is_same_v<S, ThreadingStrategy>) {
        UI::ExpanderFormTab& entryAndExit = tabs.SubTab<UI::ExpanderFormTab>(L"EntryAndExit", {});
        entryAndExit.SubTab<typename Family::EntryExitExpander>(L"EntryAndExit", &UI::ReturnTrue, ctx);
        refreshed = &entryAndExit;
    } else {
        tabs.SubTab<typename Family::EntryExitExpander>(L"EntryAndExit", &UI::ReturnTrue, ctx);
    }
    tabs.SubTab<typename Family::LeadInOutExpander>(L"LeadInOut", &UI::ReturnTrue, ctx);
    tabs.SubTab<typename Family::TransitionExpander>(L"Transformation", &UI::ReturnTrue, ctx);
    UI::ExpanderFormTab& levels = auxiliary->SubTab<UI::ExpanderFormTab>(L"MovementLevel", {});
    levels.SubTab<typename Family::MovementLevelExpander>(L"MovementLevel", &UI::ReturnTrue, ctx);
    // Each dialog update of the form refreshes that container, shown or not.
    UI::SubscribeEvent(levels.OnUpdateDialogEvent(), [refreshed] { refreshed->UpdateDialog(); });
    Decorate(form->AddTab(std::move(auxiliary)), L"KavriCAM:TurningRoughStrategyForm.AuxiliaryTransformation",
             UI::LoadFormIcon(L"AdditionalTransform.svg", UI::kFormIconSizes));

    Decorate(form->AddTab(std::make_unique<typename Family::MachiningRegimesTab>(raw, L"MachiningRegimes", ctx)),
             L"KavriCAM:TurningRoughStrategyForm.MachiningRegimes", UI::LoadFormIcon(L"MachiningModes.svg", UI::kFormIconSizes));
    return form;
}

}  // namespace

std::shared_ptr<Cam::UI::BaseStrategyForm> TurningCutOffUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTurningForm<CutOffStrategy>(context);
}

std::shared_ptr<Cam::UI::BaseStrategyForm> TurningFaceUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTurningForm<FaceStrategy>(context);
}

std::shared_ptr<Cam::UI::BaseStrategyForm> TurningGrooveUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTurningForm<GrooveStrategy>(context);
}

std::shared_ptr<Cam::UI::BaseStrategyForm> TurningProfileUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTurningForm<ProfileStrategy>(context);
}

std::shared_ptr<Cam::UI::BaseStrategyForm> TurningRoughProfileUI::CreateForm(
    std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTurningForm<RoughStrategy>(context);
}

std::shared_ptr<Cam::UI::BaseStrategyForm> TurningThreadingUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return CreateTurningForm<ThreadingStrategy>(context);
}

Cam::UI::IStrategyUI* GetTurningCutOffUI() {
    static TurningCutOffUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetTurningFaceUI() {
    static TurningFaceUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetTurningGrooveUI() {
    static TurningGrooveUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetTurningProfileUI() {
    static TurningProfileUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetTurningRoughProfileUI() {
    static TurningRoughProfileUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetTurningThreadingUI() {
    static TurningThreadingUI ui;
    return &ui;
}

}  // namespace Kavri::Cam::MW::Turning
