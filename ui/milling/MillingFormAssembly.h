#pragma once
// The form of a milling machining: geometry, strategy, auxiliary
// transformation (start and end, approach, transitions, lead-in and lead-out
// on a tab control, the movement levels in an expander below it) and cutting
// regimes, as header pages 0 to 3. The markups of the auxiliary page report
// page 2 as theirs. The milling forms differ only in their classes, names and
// caption keys and in whether the approach page follows every dialog update.

#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/milling/GeneralMarkupsLeadInOut.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"
#include "ui/milling/GeneralMarkupsStartEnd.h"
#include "ui/milling/GeneralMarkupsTransition.h"
#include "ui/milling/MillingMachiningRegimesTab.h"

#include <memory>
#include <vector>

namespace Kavri::Cam::MW::UI::Milling {

// Names and caption keys of one form.
struct MillingFormKeys {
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
    // Every dialog update of the form also refreshes the approach page, so
    // that the start and end positions it inherits follow whichever page is
    // open.
    bool approachFollowsDialog;
};

// The caption is the entry's text (what its tab shows) and its second text.
inline void SetUpHeader(Cam::UI::IHeaderSelectItem& item, const wchar_t* key, const kvpf::Image& icon) {
    item.SetText(TranslateKey(key)).SetSecondText(TranslateKey(key)).SetImage(icon);
}

// The classes of the form of strategy S: its own geometry, strategy and
// entry-and-exit pages; the other auxiliary pages are the templates' instances.
template <class S, class Geometry, class StrategyPage, class EntryExitPage>
struct MillingPages {
    using Strategy = S;
    using GeometryTab = Geometry;
    using StrategyTab = StrategyPage;
    using StartEnd = GeneralStartEndMarkup<S>;
    using EntryExit = EntryExitPage;
    using Transition = GeneralTransitionMarkup<S>;
    using LeadInOut = GeneralLeadInOutMarkup<S>;
    using MovementLevel = GeneralMovementLevelMarkup<S>;
};

// Pages names the classes of one form: Strategy, GeometryTab, StrategyTab,
// StartEnd, EntryExit, Transition, LeadInOut, MovementLevel (MillingPages).
template <class Pages>
std::shared_ptr<Cam::UI::BaseStrategyForm> CreateMillingForm(const MillingFormKeys& keys,
                                                             std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    static const std::vector<int> kIconSizes{16, 24, 32};
    auto form = std::make_shared<StrategyForm>(context, keys.form);
    Cam::UI::IStrategyFormContext* ctx = context.get();

    SetUpHeader(form->AddTab(std::make_unique<typename Pages::GeometryTab>(form.get(), keys.geometryId, ctx)),
                keys.geometryKey, LoadFormIcon(L"Geometry.svg", kIconSizes));
    SetUpHeader(form->AddTab(std::make_unique<typename Pages::StrategyTab>(form.get(), keys.strategyId, ctx)),
                keys.strategyKey, LoadResourceImage(L"CamMachiningTabParameters.svg", kIconSizes));

    auto auxiliary = std::make_unique<MultiFormTab>(form.get(), keys.auxiliaryId);
    TabFormTab& tabs = auxiliary->SubTab<TabFormTab>(L"!Tab", {});
    tabs.SubTab<typename Pages::StartEnd>(keys.subPages[0], &ReturnTrue, ctx);
    auto& approach = tabs.SubTab<typename Pages::EntryExit>(keys.subPages[1], &ReturnTrue, ctx);
    tabs.SubTab<typename Pages::Transition>(keys.subPages[2], &ReturnTrue, ctx);
    tabs.SubTab<typename Pages::LeadInOut>(keys.subPages[3], &ReturnTrue, ctx);
    ExpanderFormTab& levels = auxiliary->SubTab<ExpanderFormTab>(L"MovementLevel", {});
    levels.SubTab<typename Pages::MovementLevel>(L"MovementLevel", &ReturnTrue, ctx);
    // The form owns the page, so the reference outlives the subscription.
    if (keys.approachFollowsDialog)
        SubscribeEvent(levels.OnUpdateDialogEvent(), [&approach] { approach.UpdateDialog(); });
    SetUpHeader(form->AddTab(std::move(auxiliary)), keys.auxiliaryKey,
                LoadFormIcon(L"AdditionalTransform.svg", kIconSizes));

    SetUpHeader(form->AddTab(std::make_unique<MW::Milling::MillingMachiningRegimesTab<typename Pages::Strategy>>(
                    form.get(), keys.regimesId, ctx)),
                keys.regimesKey, LoadFormIcon(L"MachiningModes.svg", kIconSizes));
    return form;
}

}  // namespace Kavri::Cam::MW::UI::Milling
