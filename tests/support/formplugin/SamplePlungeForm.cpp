// The sample plug-in's form of the plunge strategy: a geometry page and a
// strategy page of a few bound controls, and the auxiliary page made of the
// strategy's five auxiliary pages: start and end, approach, transitions and
// lead-in and lead-out in a tab control, the movement level in an expander.

#include "tests/support/formplugin/MillingExpanders.h"
#include "tests/support/formplugin/SampleForms.h"
#include "ui/framework/ProxyTab.h"

namespace Kavri::Testing::FormPlugin {
namespace {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Accessor = Plunge::PlungeParametersAccessor;

// Page 0: where the layers are taken.
class GeometryTab : public TStrategyFormTab<PlungeStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    void BuildUI(StrategyFormBuilder&& builder) override {
        Accessor p = GetParametersAccessor();
        StrategyFormBuilder inGeometry = builder.CreateSubBuilder({&p.Geometry});
        inGeometry.AddSelect(p.Geometry->ContourControlMode);
        inGeometry.AddSelect(p.Geometry->CutSide);
    }
    void UpdateDialog() override {}
    void UpdateModel() override {}
};

// Page 1: the plunge scheme and the form of its passes.
class StrategyTab : public TStrategyFormTab<PlungeStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    void BuildUI(StrategyFormBuilder&& builder) override {
        Accessor p = GetParametersAccessor();
        StrategyFormBuilder inStrategy = builder.CreateSubBuilder({&p.Strategy});
        inStrategy.AddSelect(p.Strategy->Strategy);
        inStrategy.AddSelect(p.Strategy->PassForm);
    }
    void UpdateDialog() override {}
    void UpdateModel() override {}
};

// The auxiliary page: the tabbed pages in their order, then the movement
// level. Each form update refreshes the tabbed pages, shown or not.
void AddAuxiliaryPages(MultiFormTab& auxiliary, IStrategyFormContext* context) {
    TabFormTab& tabs = auxiliary.SubTab<TabFormTab>(L"!Tab", {});
    tabs.SubTab<PlungeStartEndExpander>(L"StartAndEnd", &ReturnTrue, context);
    tabs.SubTab<PlungeEntryExitExpander>(L"Approach", &ReturnTrue, context);
    tabs.SubTab<PlungeTransitionExpander>(L"Transformation", &ReturnTrue, context);
    tabs.SubTab<PlungeLeadInOutExpander>(L"ApproachExit", &ReturnTrue, context);
    ExpanderFormTab& levels = auxiliary.SubTab<ExpanderFormTab>(L"MovementLevel", {});
    levels.SubTab<PlungeMovementLevelExpander>(L"MovementLevel", &ReturnTrue, context);
    SubscribeEvent(levels.OnUpdateDialogEvent(), [&tabs] { tabs.UpdateDialog(); });
}

class SamplePlungeUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, L"PlungeSampleForm");
        IStrategyFormContext* ctx = context.get();
        form->AddTab(std::make_unique<GeometryTab>(form.get(), L"Geometry", ctx)).SetText(L"Geometry");
        form->AddTab(std::make_unique<StrategyTab>(form.get(), L"Strategy", ctx)).SetText(L"Strategy");
        auto auxiliary = std::make_unique<MultiFormTab>(form.get(), L"AuxiliaryTransformation");
        AddAuxiliaryPages(*auxiliary, ctx);
        form->AddTab(std::move(auxiliary)).SetText(L"Auxiliary");
        return form;
    }
};

SamplePlungeUI plungeUI;
const SampleFormRegistration plungeForm{PlungeStrategy::UID, &plungeUI};

}  // namespace
}  // namespace Kavri::Testing::FormPlugin
