#pragma once
// The pages of a hole strategy's form and how they are added. A strategy's
// row of HoleFormFamily<S> names its classes:
//
//   GeometryTab, StrategyTab                    the first two header pages
//   StartEndExpander, EntryExitExpander,
//   LeadInOutExpander, TransitionExpander,
//   MovementLevelExpander                       the auxiliary page's expanders
//
// and every form's regimes page is HoleMachiningRegimesTab<S>. Each Add*Page
// adds one page under its id, caption and icon; the header index of a page is
// the order the pages are added in.

#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormPageClasses.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/holemaking/HoleExpanders.h"
#include "ui/holemaking/HoleFormTraits.h"
#include "ui/holemaking/HoleMachiningRegimesTab.h"
#include "ui/holemaking/forms/CenteringPages.h"
#include "ui/holemaking/forms/CounterborePages.h"
#include "ui/holemaking/forms/CountersinkPages.h"
#include "ui/holemaking/forms/DrillingPages.h"
#include "ui/holemaking/forms/ReamingPages.h"
#include "ui/holemaking/forms/ThreadMillingPages.h"
#include "ui/holemaking/forms/ThreadTappingPages.h"

#include <memory>

namespace Kavri::Cam::MW::HoleMaking {

template <class S>
struct HoleFormFamily;

#define KAVRI_HOLE_FORM_FAMILY(Prefix, Strategy)                                                                     \
    template <>                                                                                                     \
    struct HoleFormFamily<Strategy>                                                                                 \
        : UI::FormPageClasses<Prefix##GeometryTab, Prefix##StrategyTab, Prefix##StartEndExpander,                   \
                              Prefix##EntryExitExpander, Prefix##LeadInOutExpander, Prefix##TransitionExpander,     \
                              Prefix##MovementLevelExpander> {}

KAVRI_HOLE_FORM_FAMILY(HoleCentering, HoleCenteringStrategy);
KAVRI_HOLE_FORM_FAMILY(HoleCounterbore, HoleCounterboreStrategy);
KAVRI_HOLE_FORM_FAMILY(HoleCountersink, HoleCountersinkStrategy);
KAVRI_HOLE_FORM_FAMILY(HoleDrilling, HoleDrillingStrategy);
KAVRI_HOLE_FORM_FAMILY(HoleReaming, HoleReamingStrategy);
KAVRI_HOLE_FORM_FAMILY(HoleThreadMilling, HoleThreadMillingStrategy);
KAVRI_HOLE_FORM_FAMILY(HoleThreadTapping, HoleThreadTappingStrategy);
#undef KAVRI_HOLE_FORM_FAMILY

using FormContextPointer = std::shared_ptr<Cam::UI::IStrategyFormContext>;

// The header item's caption and tool tip (one key for both) and its icon.
void DecorateHolePage(Cam::UI::IHeaderSelectItem& item, const wchar_t* captionKey, const kvpf::Image& icon);
kvpf::Image HoleGeometryIcon();
kvpf::Image HoleStrategyIcon();
kvpf::Image HoleAuxiliaryIcon();
kvpf::Image HoleRegimesIcon();

template <class Page>
void AddHolePage(UI::StrategyForm& form, const FormContextPointer& context, const wchar_t* id, const wchar_t* captionKey,
                 const kvpf::Image& icon) {
    DecorateHolePage(form.AddTab(std::make_unique<Page>(&form, id, context.get())), captionKey, icon);
}

template <class S>
void AddHoleGeometryPage(UI::StrategyForm& form, const FormContextPointer& context) {
    AddHolePage<typename HoleFormFamily<S>::GeometryTab>(form, context, L"Geometry",
                                                         L"KavriCAM:TurningRoughStrategyForm.Geometry", HoleGeometryIcon());
}

template <class S>
void AddHoleStrategyPage(UI::StrategyForm& form, const FormContextPointer& context) {
    AddHolePage<typename HoleFormFamily<S>::StrategyTab>(form, context, L"Strategy",
                                                         L"KavriCAM:TurningRoughStrategyForm.Strategy", HoleStrategyIcon());
}

template <class S>
void AddHoleRegimesPage(UI::StrategyForm& form, const FormContextPointer& context) {
    AddHolePage<HoleMachiningRegimesTab<S>>(form, context, L"MachiningRegimes",
                                            L"KavriCAM:TurningRoughStrategyForm.MachiningRegimes", HoleRegimesIcon());
}

// The auxiliary page: four expanders on the pages of a tab control and the
// movement-level expander below it. Each of the two containers refreshes the
// other whenever the form refreshes its dialog.
template <class S>
void AddHoleAuxiliaryPage(UI::StrategyForm& form, const FormContextPointer& context) {
    using Family = HoleFormFamily<S>;
    Cam::UI::IStrategyFormContext* raw = context.get();
    auto page = std::make_unique<UI::MultiFormTab>(&form, L"AuxiliaryTransformation");
    UI::TabFormTab& tabs = page->SubTab<UI::TabFormTab>(L"!Tab", {});
    tabs.SubTab<typename Family::StartEndExpander>(L"StartAndEnd", &UI::ReturnTrue, raw);
    tabs.SubTab<typename Family::EntryExitExpander>(L"EntryAndExit", &UI::ReturnTrue, raw);
    tabs.SubTab<typename Family::LeadInOutExpander>(L"LeadInOut", &UI::ReturnTrue, raw);
    tabs.SubTab<typename Family::TransitionExpander>(L"Transformation", &UI::ReturnTrue, raw);
    UI::ExpanderFormTab& level = page->SubTab<UI::ExpanderFormTab>(L"MovementLevel", {});
    level.SubTab<typename Family::MovementLevelExpander>(L"MovementLevel", &UI::ReturnTrue, raw);

    UI::TabFormTab* tabsPointer = &tabs;
    UI::ExpanderFormTab* levelPointer = &level;
    UI::SubscribeEvent(level.OnUpdateDialogEvent(), [tabsPointer]() { tabsPointer->UpdateDialog(); });
    UI::SubscribeEvent(tabs.OnUpdateDialogEvent(), [levelPointer]() { levelPointer->UpdateDialog(); });

    DecorateHolePage(form.AddTab(std::move(page)), L"KavriCAM:TurningRoughStrategyForm.AuxiliaryTransformation",
                     HoleAuxiliaryIcon());
}

}  // namespace Kavri::Cam::MW::HoleMaking
