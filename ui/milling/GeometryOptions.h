#pragma once
// Inputs the option groups of the milling geometry pages share: whether the
// stock bounds the path and how far the path may go beyond it, and the gap
// kept to the fixture; and the whole group of the pages that keep to the
// stock alike.

#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParameterAccessors.h"
#include "ui/framework/FixtureToggleControl.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/GougeCollisionControl.h"
#include "ui/milling/GeometryPageControls.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW::UI::Milling {

struct StockControls {
    kvpf::ToggleControl* useStock = nullptr;
    kvpf::NumericInputControl* allowedExpansion = nullptr;
};

// The stock's check box and its allowed expansion (variables allowed); a
// change of either calls `onChanged`.
StockControls AddStockInputs(Cam::UI::StrategyFormBuilder& options, const BoolParameterAccessor& useStock,
                             const DoubleParameterAccessor& allowedExpansion, const std::function<void()>& onChanged);

// The safe gap: variables allowed, not below 0 mm, its inherited value from
// `byDefault` (none: the parameter's default); a change calls `onChanged`.
kvpf::NumericInputControl* AddSafeGapInput(Cam::UI::StrategyFormBuilder& options, const DoubleParameterAccessor& safeGap,
                                           std::function<DoubleValue()> byDefault, const std::function<void()>& onChanged);

// The options group of a page that keeps to the stock, as "!OptionsGroup":
// the stock inputs, the gouge and collision checks, the fixture toggle, the
// safe gap inherited from strategy S's `Getter` and the geometry quality. The
// controls land in the tab's members of those names; a change asks the tab
// for a dialog update.
template <class S, class Getter, class Tab, class Group>
void BuildStockOptionsGroup(Tab& tab, Cam::UI::StrategyFormBuilder& page, Group& group) {
    kvpf::ExpanderControl* expander = AddTitledExpander(page, L"!OptionsGroup", L"KavriCAM:MW.GeometryTab.Options");
    Cam::UI::StrategyFormBuilder options = page.CreateSubBuilder({}, expander);
    Cam::UI::IStrategyFormContext* context = tab.GetContext();
    const auto changed = [&tab] { tab.UpdateDialogOrModel(false); };

    const StockControls stock = AddStockInputs(options, group.UseStock, group.StockAllowedExpansion, changed);
    tab.useStockCheck = stock.useStock;
    tab.stockAllowedExpansionInput = stock.allowedExpansion;

    tab.gougeCollisionControl =
        std::make_shared<GougeCollisionControl<S>>(group.GougeCheck, group.CollisionControl, options, context);
    tab.fixtureToggleControl = std::make_shared<FixtureToggleControl<S>>(group.UseFixture, options, context, &tab);

    const auto safeGapDefault = [&tab, context] {
        Getter getter(*context->GetMachining());
        return LengthDefault(getter, tab.GetParametersAccessor().Geometry->SafeGap);
    };
    tab.safeGapInput = AddSafeGapInput(options, group.SafeGap, safeGapDefault, changed);

    tab.geometryQualitySelect = options.AddSelect(group.GeometryQuality);
}

// The controls BuildStockOptionsGroup made, in the group's order: the page's
// focus rules count them among its main controls.
template <class Tab>
std::vector<kvpf::BaseControl*> StockOptionsControls(const Tab& tab) {
    return {tab.useStockCheck,
            tab.stockAllowedExpansionInput,
            tab.gougeCollisionControl->GetGougeCheckBox(),
            tab.gougeCollisionControl->GetCollisionCheckBox(),
            tab.fixtureToggleControl->GetCheckBox(),
            tab.safeGapInput,
            tab.geometryQualitySelect};
}

}  // namespace Kavri::Cam::MW::UI::Milling
