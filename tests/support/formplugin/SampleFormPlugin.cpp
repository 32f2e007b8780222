// The sample form plug-in: a module of its own that lends the two-axis
// profile a form of four pages made of the form frame's shared pieces over
// the strategy's real parameter groups, while the strategy has no form of its
// own (the host asks the modules in turn; the first form wins). kavricam
// loads it when KAVRICAM_PLUGINS names it; it offers no strategy.

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "kavri/host/Modules.h"
#include "tests/support/formplugin/SampleForms.h"
#include "ui/framework/CompensationControls.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/ValueMarkups.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"

#include <map>

namespace Kavri::Cam::MW::UI {
template <>
struct StrategyFormTraits<Wireframe::TwoAxisProfileStrategy> {
    using ParametersAccessor = Wireframe::TwoAxisProfileParametersAccessor;
};
}  // namespace Kavri::Cam::MW::UI

namespace Kavri::Testing::FormPlugin {
namespace {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Strategy = Wireframe::TwoAxisProfileStrategy;
using Accessor = Wireframe::TwoAxisProfileParametersAccessor;
using SpeedGroup = AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>;

// Page 0: what is cut, between the Z limits shown as a box in the scene,
// sectioned at a level shown as a plane.
class GeometryTab : public TStrategyFormTab<Strategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

    void BuildUI(StrategyFormBuilder&& builder) override {
        Accessor p = GetParametersAccessor();
        StrategyFormBuilder inGeometry = builder.CreateSubBuilder({&p.Geometry});
        elements_ = inGeometry.AddObjectSelect(p.Geometry->Elements);
        inGeometry.AddSelect(p.Geometry->CutSide);
        kvpf::NumericInputControl* gap = inGeometry.AddNumericInput(p.Geometry->SafeGap);
        gap->SetMin(DoubleValue(0.0, KVUnits::Millimeter));

        maxZ_ = Markup(builder, p, &Geometry::MaxZ);
        minZ_ = Markup(builder, p, &Geometry::MinZ);
        section_ = Markup(builder, p, &Geometry::SectionLevel);
        // After the markups' own reactions: a pick in the scene shows at once.
        form_->OnObjectSelectedInSceneEvent() += [this](const GenericObjectInfo&) { UpdateDialogOrModel(false); };
    }
    void UpdateDialog() override {
        Machining& machining = *GetContext()->GetMachining();
        const DirectGeometryAccessor geometry(&machining.GetGeometrySet());
        for (const auto& markup : {maxZ_, minZ_, section_}) {
            markup->SetLCS(geometry.GetMCS(true));
            markup->SetPart(geometry.GetPart(true));
            markup->SetStock(geometry.GetStock(true));
            markup->updateTotalOffset();
        }
        if (limits_) limits_->updateBox();
        if (section_plane_) section_plane_->update();
    }
    void UpdateModel() override { UpdateDialog(); }
    void UpdateManips(IManipulatorContext& context) override {
        if (!limits_) {
            limits_ = std::make_shared<Manipulators::BiDirectedBoxManipDriver>(*maxZ_, *minZ_);
            limits_->UpdateManip(context);
            limits_->SetColor(Kavri::Color::FromColorRef(mnp3d::LcsPart::DefAxisColor(0)));
        }
        if (!section_plane_) section_plane_ = std::make_shared<Manipulators::MonoDirectedPlaneManipDriver>(*section_);
        section_plane_->UpdateManip(context);
    }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override {
        if (active == elements_) filters.AddFilter(MakeTypeFilter(107));
        for (const auto& markup : {maxZ_, minZ_, section_}) markup->updateSelectionFilters(active, filters);
    }

private:
    using Geometry = Wireframe::TwoAxisProfileGeometryParametersAccessor;

    // A markup of one compound reference of the geometry group, with the
    // strategy's default and a dialog refresh after each of its changes.
    std::shared_ptr<CompoundModelRefMarkup> Markup(StrategyFormBuilder& builder, Accessor& p, Compound Geometry::*member) {
        Machining* machining = GetContext()->GetMachining();
        auto group = [machining, member]() -> CompoundModelRefParametersAccessor {
            Accessor fresh = Strategy::GetParameters(*machining);
            return *((*fresh.Geometry.Get()).*member).Get();
        };
        auto source = [machining, member]() -> DoubleValue {
            Accessor fresh = Strategy::GetParameters(*machining);
            return Wireframe::TwoAxisProfileDefaultGetter(*machining).GetDefaultValue((*fresh.Geometry.Get()).*member);
        };
        auto markup = std::make_shared<CompoundModelRefMarkup>(*GetContext()->GetDocument(), false, group, source);
        markup->BuildUI(builder.CreateSubBuilder({}), {&p.Geometry, &((*p.Geometry.Get()).*member)});
        RefreshOnChanges(*markup, [this] { UpdateDialogOrModel(false); });
        return markup;
    }

    kvpf::ObjectSelectControl* elements_ = nullptr;
    std::shared_ptr<CompoundModelRefMarkup> maxZ_;
    std::shared_ptr<CompoundModelRefMarkup> minZ_;
    std::shared_ptr<CompoundModelRefMarkup> section_;
    std::shared_ptr<Manipulators::BiDirectedBoxManipDriver> limits_;
    std::shared_ptr<Manipulators::MonoDirectedPlaneManipDriver> section_plane_;
};

// Page 1: how it is cut, with the compensation and contact blocks.
class StrategyTab : public TStrategyFormTab<Strategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    void BuildUI(StrategyFormBuilder&& builder) override {
        Accessor p = GetParametersAccessor();
        StrategyFormBuilder inStrategy = builder.CreateSubBuilder({&p.Strategy});
        kvpf::SelectControl* type = inStrategy.AddSelect(p.Strategy->StrategyType);
        type->OnIndexChanged() += [this](int) { UpdateDialogOrModel(false); };
        kvpf::NumericInputControl* stepover = inStrategy.AddNumericInput(p.Strategy->MaxStepoverDistance);
        stepover->SetMin(DoubleValue(1e-6, KVUnits::Millimeter));
        SetPrecisionFromRangeMin(stepover);
        compensation_ = CutterCompensationControl::InExpander(L"CutterRadiusCompensation", *this, inStrategy,
                                                              p.Strategy->CutterRadiusCompensation);
        contact_ = BuildToolPointContactExpander(inStrategy, *GetContext(), p.Strategy->ToolPointContact);
    }
    void UpdateDialog() override { compensation_->UpdateVisibility(true); }
    // A new compensation type asks for a model update.
    void UpdateModel() override { compensation_->UpdateVisibility(true); }

private:
    std::shared_ptr<CutterCompensationControl> compensation_;
    ToolPointContactControls contact_;
};

// A markup of two members of one auxiliary group, the last of its path.
template <class Group>
class TwoInputsMarkup : public IFormMarkup {
public:
    using Pick = std::function<std::pair<BaseParameterAccessor*, BaseParameterAccessor*>(Group&)>;
    explicit TwoInputsMarkup(Pick pick) : pick_(std::move(pick)) {}
    void BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) override {
        auto* holder = const_cast<AggregateParameterAccessorT<Group>*>(
            static_cast<const AggregateParameterAccessorT<Group>*>(path.back()));
        auto [first, second] = pick_(*holder->Get());
        for (BaseParameterAccessor* member : {first, second}) {
            const auto& descriptor = member->GetParameterDescriptor();
            if (descriptor->GetKind() == ValueKind::Double)
                builder.AddNumericInput(*static_cast<DoubleParameterAccessor*>(member));
            else if (descriptor->GetEnumValues())
                builder.AddSelect(*static_cast<IntParameterAccessor*>(member));
            else
                builder.AddNumericInput(*static_cast<IntParameterAccessor*>(member));
        }
    }

private:
    Pick pick_;
};

using TransitionGroup = Milling::AuxiliaryTransitionParametersAccessor;
using LevelGroup = Milling::AuxiliaryMovementLevelParametersAccessor;

class TransitionPage : public TGeneralFormMarkup<Strategy, TwoInputsMarkup<TransitionGroup>> {
public:
    TransitionPage(StrategyForm* form, CString id, IStrategyFormContext* context)
        : TGeneralFormMarkup(form, std::move(id), context, [](TransitionGroup& g) {
              return std::pair<BaseParameterAccessor*, BaseParameterAccessor*>{&g.TransitionType, &g.AdaptiveGap};
          }) {}
    AggregateAccessorList GetAggregateAccessors(Accessor& p) override {
        return {&p.AuxiliaryTransformations, &p.AuxiliaryTransformations->Transition};
    }
};

class LevelPage : public TGeneralFormMarkup<Strategy, TwoInputsMarkup<LevelGroup>> {
public:
    LevelPage(StrategyForm* form, CString id, IStrategyFormContext* context, bool gaps)
        : TGeneralFormMarkup(form, std::move(id), context, [gaps](LevelGroup& g) {
              return gaps ? std::pair<BaseParameterAccessor*, BaseParameterAccessor*>{&g.RapidMovementGap, &g.SafetyMovementGap}
                          : std::pair<BaseParameterAccessor*, BaseParameterAccessor*>{&g.Z, &g.WorkingMovementGap};
          }) {}
    AggregateAccessorList GetAggregateAccessors(Accessor& p) override {
        return {&p.AuxiliaryTransformations, &p.AuxiliaryTransformations->MovementLevel};
    }
};

// Page 3: speeds and feeds as value or percentage, with rapid and bottom rows.
class RegimesTab : public TStrategyFormTab<Strategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    void BuildUI(StrategyFormBuilder&& builder) override {
        Accessor p = GetParametersAccessor();
        StrategyFormBuilder inRegimes = builder.CreateSubBuilder({&p.MachiningRegimes});
        auto changed = [this] { UpdateDialogOrModel(false); };
        auto regimes = [this] { return GetParametersAccessor().MachiningRegimes; };
        approach_ = std::make_unique<MillLeadOutMarkup>(
            std::make_unique<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>>(
                [regimes]() -> SpeedGroup { return regimes()->ApproachFeedRate; }, inRegimes, changed),
            [regimes] { return regimes()->IsRapidApproachFeedRate; });
        StrategyFormBuilder inRetract = inRegimes.CreateSubBuilder({&p.MachiningRegimes->CompoundRetractFeedRate});
        auto retract = [regimes] { return regimes()->CompoundRetractFeedRate; };
        retract_ = std::make_unique<CompoundRetractMarkup>(
            std::make_unique<VPMarkupWithAltHint>([retract]() -> SpeedGroup { return retract()->RetractFeedRate; },
                                                  inRetract, changed, [] { return false; }),
            [retract] { return retract()->IsRapidRetractFeedRate; },
            [retract] { return retract()->UseLeadOutFeedRate; });
        spindle_ = std::make_unique<ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>>(
            [regimes]() -> AggregateParameterAccessorT<AngularSpeedOrPercentageParametersAccessor> {
                return regimes()->PlungeSpindleSpeed;
            },
            inRegimes, changed);
        // A value found elsewhere: written without changing the chosen mode.
        kvpf::ButtonControl* calculate = inRegimes.Add(kvpf::ButtonControl::Create(L"CalculateApproach"));
        calculate->SetText(L"Approach at 300 mm/min");
        calculate->OnClick() += [this] {
            approach_->GetMarkup().SetValue(DoubleValue(300.0, KVUnits::MillimeterPerMinute));
        };
    }
    void UpdateDialog() override {
        approach_->UpdateLocks();
        retract_->UpdateLocks();
        spindle_->UpdateLocks();
    }
    void UpdateModel() override {}

private:
    std::unique_ptr<MillLeadOutMarkup> approach_;
    std::unique_ptr<CompoundRetractMarkup> retract_;
    std::unique_ptr<ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>> spindle_;
};

bool IsProfile(IStrategyFormContext* context) {
    return Strategy::GetParameters(*context->GetMachining()).Strategy->StrategyType.GetValue() == 1;
}

class SampleUI : public Cam::UI::IStrategyUI {
public:
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, L"TwoAxisProfileSampleForm");
        IStrategyFormContext* ctx = context.get();
        form->AddTab(std::make_unique<GeometryTab>(form.get(), L"Geometry", ctx)).SetText(L"Geometry");
        form->AddTab(std::make_unique<StrategyTab>(form.get(), L"Strategy", ctx)).SetText(L"Strategy");
        auto auxiliary = std::make_unique<MultiFormTab>(form.get(), L"AuxiliaryTransformation");
        auto& tabs = auxiliary->SubTab<TabFormTab>(L"!Tab", {});
        tabs.SubTab<TransitionPage>(L"Transition", [ctx](IStrategyFormTab&) { return IsProfile(ctx); }, ctx);
        tabs.SubTab<LevelPage>(L"MovementLevel", &ReturnTrue, ctx, false);
        auto& levels = auxiliary->SubTab<ExpanderFormTab>(L"Gaps", {});
        levels.SubTab<LevelPage>(L"MovementGaps", &ReturnTrue, ctx, true);
        form->AddTab(std::move(auxiliary)).SetText(L"Auxiliary");
        form->AddTab(std::make_unique<RegimesTab>(form.get(), L"MachiningRegimes", ctx)).SetText(L"Regimes");
        return form;
    }
};

SampleUI twoAxisProfileUI;
const SampleFormRegistration twoAxisProfileForm{Strategy::UID, &twoAxisProfileUI};

class SampleSource : public Cam::UI::IStrategyUISource {
public:
    Cam::UI::IStrategyUI* GetStrategyUI(const UniqueIdentifier& strategy) override {
        return FindSampleForm(strategy);
    }
};

class NoStrategies final : public IStrategyFactory {
public:
    IStrategy* CreateStrategy(const UniqueIdentifier&) override { return nullptr; }
    void GetSupportedStrategies(IAddOnlyContainer<UniqueIdentifier>&) override {}
};

class SampleModule final : public IModule {
public:
    IStrategyFactory* GetStrategyFactory() override { return &factory_; }
    Cam::UI::IStrategyUISource* GetStrategyUISource() override { return &source_; }

private:
    NoStrategies factory_;
    SampleSource source_;
};

struct Registration {
    Registration() { Modules::Instance().Register(&module); }
    ~Registration() { Modules::Instance().Unregister(&module); }
    SampleModule module;
} registration;

}  // namespace
}  // namespace Kavri::Testing::FormPlugin

namespace Kavri::Testing::FormPlugin {
namespace {
std::map<Cam::UniqueIdentifier, Cam::UI::IStrategyUI*>& SampleForms() {
    static std::map<Cam::UniqueIdentifier, Cam::UI::IStrategyUI*> forms;
    return forms;
}
}  // namespace

Cam::UI::IStrategyUI* FindSampleForm(const Cam::UniqueIdentifier& strategy) {
    auto found = SampleForms().find(strategy);
    return found == SampleForms().end() ? nullptr : found->second;
}

SampleFormRegistration::SampleFormRegistration(const Cam::UniqueIdentifier& strategy, Cam::UI::IStrategyUI* ui) {
    SampleForms().emplace(strategy, ui);
}
}  // namespace Kavri::Testing::FormPlugin
