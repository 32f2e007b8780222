#include "ui/holemaking/forms/HoleStrategyUIs.h"

#include "ui/holemaking/forms/HoleFormPages.h"
#include "ui/holemaking/forms/HoleStrategyUILookup.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using Context = std::shared_ptr<Cam::UI::IStrategyFormContext>;

constexpr const wchar_t* kDrillingFormName = L"KavriCAM:HoleDrillingStrategyForm";
constexpr const wchar_t* kReamingFormName = L"KavriCAM:HoleReamingStrategyForm";
constexpr const wchar_t* kThreadTappingFormName = L"KavriCAM:HoleThreadTappingStrategyForm";

}  // namespace

void DecorateHolePage(Cam::UI::IHeaderSelectItem& item, const wchar_t* captionKey, const kvpf::Image& icon) {
    item.SetText(UI::TranslateKey(captionKey));
    item.SetSecondText(UI::TranslateKey(captionKey));
    item.SetImage(icon);
}

kvpf::Image HoleGeometryIcon() { return UI::LoadFormIcon(L"Geometry.svg", UI::kFormIconSizes); }
kvpf::Image HoleStrategyIcon() { return UI::LoadResourceImage(L"CamMachiningTabParameters.svg", UI::kFormIconSizes); }
kvpf::Image HoleAuxiliaryIcon() { return UI::LoadFormIcon(L"AdditionalTransform.svg", UI::kFormIconSizes); }
kvpf::Image HoleRegimesIcon() { return UI::LoadFormIcon(L"MachiningModes.svg", UI::kFormIconSizes); }

// ------------------------------------------------------------------- drilling

std::shared_ptr<Cam::UI::BaseStrategyForm> HoleDrillingUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    auto form = std::make_shared<UI::StrategyForm>(context, GetFormName());
    form->SetCustomLocalizationID(GetLocalizationID());
    BaseHoleDrillingUI& pages = *this;
    pages.AddGeometryTab(*form, context);
    pages.AddStrategyTab(*form, context);
    pages.AddAuxiliaryTransformationTab(*form, context);
    pages.AddMachiningRegimesTab(*form, context);
    return form;
}

CString HoleDrillingUI::GetFormName() const { return kDrillingFormName; }
CString HoleDrillingUI::GetLocalizationID() const { return kDrillingFormName; }

#define KAVRI_HOLE_FORM_PAGES(Name, Strategy)                                                                            \
    void Name::AddGeometryTab(UI::StrategyForm& form, const Context& context) { AddHoleGeometryPage<Strategy>(form, context); } \
    void Name::AddStrategyTab(UI::StrategyForm& form, const Context& context) { AddHoleStrategyPage<Strategy>(form, context); } \
    void Name::AddMachiningRegimesTab(UI::StrategyForm& form, const Context& context) {                                 \
        AddHoleRegimesPage<Strategy>(form, context);                                                                         \
    }                                                                                                                    \
    void Name::AddAuxiliaryTransformationTab(UI::StrategyForm& form, const Context& context) {                          \
        AddHoleAuxiliaryPage<Strategy>(form, context);                                                                       \
    }

KAVRI_HOLE_FORM_PAGES(HoleDrillingUI, HoleDrillingStrategy)
KAVRI_HOLE_FORM_PAGES(HoleCenteringUI, HoleCenteringStrategy)
KAVRI_HOLE_FORM_PAGES(HoleCounterboreUI, HoleCounterboreStrategy)
KAVRI_HOLE_FORM_PAGES(HoleCountersinkUI, HoleCountersinkStrategy)
KAVRI_HOLE_FORM_PAGES(HoleThreadMillingUI, HoleThreadMillingStrategy)
#undef KAVRI_HOLE_FORM_PAGES

// The four subclasses name their forms without the "KavriCAM:" prefix and
// keep the drilling form's localization id.
CString HoleCenteringUI::GetFormName() const { return L"HoleCenteringStrategyForm"; }
CString HoleCounterboreUI::GetFormName() const { return L"HoleCounterboreStrategyForm"; }
CString HoleCountersinkUI::GetFormName() const { return L"HoleCountersinkStrategyForm"; }
CString HoleThreadMillingUI::GetFormName() const { return L"HoleThreadMillingStrategyForm"; }

// -------------------------------------------------------------------- reaming

std::shared_ptr<Cam::UI::BaseStrategyForm> HoleReamingUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    auto form = std::make_shared<UI::StrategyForm>(context, kReamingFormName);
    form->SetCustomLocalizationID(kDrillingFormName);
    AddHoleGeometryPage<HoleReamingStrategy>(*form, context);
    AddHoleStrategyPage<HoleReamingStrategy>(*form, context);
    AddHoleAuxiliaryPage<HoleReamingStrategy>(*form, context);
    AddHoleRegimesPage<HoleReamingStrategy>(*form, context);
    return form;
}

// ------------------------------------------------------------- thread tapping

std::shared_ptr<Cam::UI::BaseStrategyForm> HoleThreadTappingUI::CreateForm(
    std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    auto form = std::make_shared<UI::StrategyForm>(context, kThreadTappingFormName);
    form->SetCustomLocalizationID(kDrillingFormName);
    AddHoleGeometryPage<HoleThreadTappingStrategy>(*form, context);
    AddHoleStrategyPage<HoleThreadTappingStrategy>(*form, context);
    AddHoleAuxiliaryPage<HoleThreadTappingStrategy>(*form, context);
    AddHoleRegimesPage<HoleThreadTappingStrategy>(*form, context);
    return form;
}

// --------------------------------------------------------------------- lookup

Cam::UI::IStrategyUI* GetHoleDrillingUI() {
    static HoleDrillingUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetHoleCenteringUI() {
    static HoleCenteringUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetHoleCounterboreUI() {
    static HoleCounterboreUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetHoleCountersinkUI() {
    static HoleCountersinkUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetHoleThreadMillingUI() {
    static HoleThreadMillingUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetHoleReamingUI() {
    static HoleReamingUI ui;
    return &ui;
}
Cam::UI::IStrategyUI* GetHoleThreadTappingUI() {
    static HoleThreadTappingUI ui;
    return &ui;
}

}  // namespace Kavri::Cam::MW::HoleMaking
