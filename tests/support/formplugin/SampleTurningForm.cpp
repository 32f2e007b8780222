// Turning pages of the sample form plug-in, one page each: the rough
// strategy's limits as four compound references that a hollow cylinder in the
// scene shows and drags, and the threading strategy's thread as a line
// segment with a cone that shows the machining side.

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/RoughStrategy.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "tests/support/formplugin/SampleForms.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/manipulators/OffsetManipDrivers.h"
#include "ui/framework/manipulators/ThreadManipDrivers.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Testing::FormPlugin {
namespace {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::UI;
using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

const MCS* MachiningMcs(Machining& machining) { return DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true); }

// The rough strategy's axial and radial limits: the zone machined, as a
// hollow cylinder about the turning axis.
class RoughLimitsTab : public TStrategyFormTab<Turning::RoughStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    using Geometry = Turning::RoughGeometryParametersAccessor;

    void BuildUI(StrategyFormBuilder&& builder) override {
        Turning::RoughParametersAccessor p = GetParametersAccessor();
        first_axial_ = Markup(builder, p, &Geometry::FirstAxialLimitation, false);
        second_axial_ = Markup(builder, p, &Geometry::SecondAxialLimitation, false);
        first_radial_ = Markup(builder, p, &Geometry::FirstRadialLimitation, true);
        second_radial_ = Markup(builder, p, &Geometry::SecondRadialLimitation, true);
    }
    void UpdateDialog() override {
        Machining& machining = *GetContext()->GetMachining();
        const DirectGeometryAccessor geometry(&machining.GetGeometrySet());
        for (const auto& markup : Markups()) {
            markup->SetLCS(geometry.GetMCS(true));
            markup->SetPart(geometry.GetPart(true));
            markup->SetStock(geometry.GetStock(true));
            markup->updateTotalOffset();
        }
        if (limits_) limits_->update();
    }
    void UpdateModel() override { UpdateDialog(); }
    void UpdateManips(IManipulatorContext& context) override {
        if (!limits_)
            limits_ = std::make_shared<Manipulators::BoundingHollowCylinderManipDriver>(*first_axial_, *second_axial_,
                                                                                       *first_radial_, *second_radial_);
        limits_->UpdateManip(context);
    }
    void UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) override {
        for (const auto& markup : Markups()) markup->updateSelectionFilters(active, filters);
    }

private:
    std::vector<std::shared_ptr<CompoundModelRefMarkup>> Markups() const {
        return {first_axial_, second_axial_, first_radial_, second_radial_};
    }

    // A markup of one limit, with the strategy's default and a dialog refresh
    // after each of its changes.
    std::shared_ptr<CompoundModelRefMarkup> Markup(StrategyFormBuilder& builder, Turning::RoughParametersAccessor& p,
                                                   Compound Geometry::*member, bool diameter) {
        Machining* machining = GetContext()->GetMachining();
        auto group = [machining, member]() -> CompoundModelRefParametersAccessor {
            auto fresh = Turning::RoughStrategy::GetParameters(*machining);
            return *((*fresh.Geometry.Get()).*member).Get();
        };
        auto source = [machining, member]() -> DoubleValue {
            auto fresh = Turning::RoughStrategy::GetParameters(*machining);
            return Turning::TurningDefaultGetter<Turning::RoughStrategy>(*machining)
                .GetDefaultValue((*fresh.Geometry.Get()).*member);
        };
        auto markup = std::make_shared<CompoundModelRefMarkup>(*GetContext()->GetDocument(), diameter, group, source);
        markup->BuildUI(builder.CreateSubBuilder({}), {&p.Geometry, &((*p.Geometry.Get()).*member)});
        RefreshOnChanges(*markup, [this] { UpdateDialogOrModel(false); });
        return markup;
    }

    std::shared_ptr<CompoundModelRefMarkup> first_axial_;
    std::shared_ptr<CompoundModelRefMarkup> second_axial_;
    std::shared_ptr<CompoundModelRefMarkup> first_radial_;
    std::shared_ptr<CompoundModelRefMarkup> second_radial_;
    std::shared_ptr<Manipulators::BoundingHollowCylinderManipDriver> limits_;
};

// The thread: its diameter, axial position and length as a line segment
// along the turning axis, and a cone at the segment that shows the side
// it is cut from.
class ThreadTab : public TStrategyFormTab<Turning::ThreadingStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;

    void BuildUI(StrategyFormBuilder&& builder) override {
        Turning::ThreadingParametersAccessor p = GetParametersAccessor();
        StrategyFormBuilder inGeometry = builder.CreateSubBuilder({&p.Geometry});
        side_ = inGeometry.AddSelect(p.Geometry->CuttingDirection);
        diameter_ = inGeometry.AddNumericInput(p.Geometry->Diameter);
        position_ = inGeometry.AddNumericInput(p.Geometry->Axis);
        length_ = inGeometry.AddNumericInput(p.Geometry->ThreadLength);
        conical_ = inGeometry.AddSelect(p.Geometry->ConicalThread);
        for (kvpf::NumericInputControl* input : {diameter_, position_, length_})
            input->OnValueChanged() += [this](double) { UpdateDialogOrModel(false); };
    }
    void UpdateDialog() override {
        if (!segment_ || !cone_) return;
        segment_->UpdateLineSegment();
        cone_->SetAxisMatrix(ConeFrame());
        cone_->SetAxis();
    }
    void UpdateModel() override { UpdateDialog(); }
    void UpdateManips(IManipulatorContext& context) override {
        if (!segment_) {
            segment_ = std::make_shared<Manipulators::LineSegmentManipDriver>(diameter_, position_, side_, length_,
                                                                             conical_, System());
            segment_->UpdateManip(context);
            segment_->SetSide(1);
        }
        if (!cone_) cone_ = std::make_shared<Manipulators::ConeManipDriver>(side_, ConeFrame());
        cone_->UpdateManip(context);
    }
    void ReactToHeaderSelectIndexChanged(int index, const IHeaderSelectItem*) override {
        if (segment_) segment_->SetVisible(index == 0);
        if (cone_) cone_->SetVisible(index == 0);
    }

private:
    const LCSystem& System() const { return ConverterFunctions::GetLcs(MachiningMcs(*GetContext()->GetMachining())); }

    // The machining's frame moved along its axis to where the segment stands.
    KVM::SSE::Matrix4d ConeFrame() const {
        const LCSystem& system = System();
        KVM::SSE::Matrix4d frame = ConverterFunctions::GetMapToGlobal(system);
        const std::optional<double> axial = segment_ ? segment_->GetYCoord() : std::nullopt;
        frame.SetRow(3, system.GetOrigin() + system.GetZAxis() * axial.value_or(0.0), 1.0);
        return frame;
    }

    kvpf::SelectControl* side_ = nullptr;
    kvpf::NumericInputControl* diameter_ = nullptr;
    kvpf::NumericInputControl* position_ = nullptr;
    kvpf::NumericInputControl* length_ = nullptr;
    kvpf::SelectControl* conical_ = nullptr;
    std::shared_ptr<Manipulators::LineSegmentManipDriver> segment_;
    std::shared_ptr<Manipulators::ConeManipDriver> cone_;
};

template <class Tab>
class OnePageUI : public Cam::UI::IStrategyUI {
public:
    explicit OnePageUI(const wchar_t* formName) : formName_(formName) {}
    std::shared_ptr<Cam::UI::BaseStrategyForm> CreateForm(std::shared_ptr<IStrategyFormContext> context) override {
        auto form = std::make_shared<StrategyForm>(context, formName_);
        form->AddTab(std::make_unique<Tab>(form.get(), L"Geometry", context.get())).SetText(L"Geometry");
        return form;
    }

private:
    const wchar_t* formName_;
};

OnePageUI<RoughLimitsTab> roughUI{L"TurningRoughSampleForm"};
const SampleFormRegistration roughForm{Turning::RoughStrategy::UID, &roughUI};
OnePageUI<ThreadTab> threadingUI{L"TurningThreadingSampleForm"};
const SampleFormRegistration threadingForm{Turning::ThreadingStrategy::UID, &threadingUI};

}  // namespace
}  // namespace Kavri::Testing::FormPlugin
