#include "ui/framework/manipulators/OffsetManipDrivers.h"

#include "ui/framework/manipulators/PlanePlacement.h"

#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "ui/framework/FormConstants.h"

#include <utility>

namespace Kavri::Cam::MW::Manipulators {
namespace {

namespace NABoxCalculator = Cam::Algorithms::NABoxCalculator;

// The box's margin round the local box: a tenth of its larger side.
constexpr double kBoxMargin = 0.1;
constexpr double kRadialRangeMax = 100000.0;

struct Boxes {
    PK_BOX_s global{};
    PK_BOX_s local{};
};

// The boxes of the markup's stock, else of its part; zero boxes without either.
Boxes StockOrPartBoxes(const CompoundMarkup& markup, const LCSystem& local) {
    const LCSystem& global = ConverterFunctions::GetLcs(nullptr);
    if (const Stock* stock = markup.GetStock()) return {NABoxCalculator::Get(*stock, global), NABoxCalculator::Get(*stock, local)};
    if (const Part* part = markup.GetPart()) return {NABoxCalculator::Get(*part, global), NABoxCalculator::Get(*part, local)};
    return {};
}

const kvtypes::Unit* DocumentUnit(const mnp3d::Manip& manip) {
    const CKvw32Doc* document = manip.GetDocument();
    return document ? document->GetLinearUnit() : KVUnits::Millimeter.GetUnit();
}

// A handle dropped on a model object makes it the reference object.
void TakeDropTarget(CompoundMarkup& markup, mnp3d::DragElem* element) {
    if (SelectableObject* target = GetBindObject(element))
        if (SelScnObj* object = target->AsSelScnObj()) markup.GetModel().SetObject(object);
}

// The place a handle was dropped at becomes the reference's level: its
// dynamic offset is what the place lies beyond the object's own level, in the
// unit of the offset input. The inputs show both at once.
void WriteDrop(CompoundMarkup& markup, const DoubleValue& drop, const MCS* system) {
    CompoundModelRefModel& model = markup.GetModel();
    const DoubleValue fixed = model.GetFixedOffsetFromGeometry(markup.GetLCS());
    kvpf::NumericInputControl* offsetInput = markup.GetValueInput();
    kvpf::NumericInputControl* totalInput = markup.GetTotalOffsetInput();
    const kvtypes::Unit* unit = offsetInput && offsetInput->GetUnit() ? offsetInput->GetUnit() : drop.GetUnit();
    const DoubleValue dynamic(drop.GetValueAs(unit) - fixed.GetValueAs(unit), unit);
    model.SetDynamicOffset(dynamic, system);
    if (offsetInput) {
        kvpf::SuppressUserEventsScope quiet(offsetInput);
        offsetInput->SetValue(dynamic);
    }
    if (totalInput) {
        kvpf::SuppressUserEventsScope quiet(totalInput);
        totalInput->SetValue(drop);
    }
}

DoubleValue TotalOf(const CompoundMarkup& markup, const MCS* system) { return markup.GetModel().GetTotalOffset(system); }

// Runs `apply` when the user applies a value in either input of the markup,
// while the driver lives.
template <class F>
void OnInputsApplied(kvpf::NumericInputControl* input, const std::shared_ptr<int>& alive, F apply) {
    if (!input) return;
    input->OnApplyChanges() += [weak = std::weak_ptr<int>(alive), apply] {
        if (weak.lock()) apply();
    };
}

}  // namespace

// ---------------------------------------------------------------- box

BiDirectedBoxManipDriver::BiDirectedBoxManipDriver(CompoundMarkup& top, CompoundMarkup& bottom) : top_(top), bottom_(bottom) {
    OnInputsApplied(top_.GetValueInput(), alive_, [this] { OnApply(true); });
    OnInputsApplied(bottom_.GetValueInput(), alive_, [this] { OnApply(false); });
    OnInputsApplied(top_.GetTotalOffsetInput(), alive_, [this] { OnApply(true); });
    OnInputsApplied(bottom_.GetTotalOffsetInput(), alive_, [this] { OnApply(false); });
}

void BiDirectedBoxManipDriver::OnApply(bool top) {
    if (!manip_) return;
    if (top)
        manip_->SetTopOffset(TotalOf(top_, top_.GetLCS()));
    else
        manip_->SetBottomOffset(TotalOf(bottom_, bottom_.GetLCS()), false);
}

void BiDirectedBoxManipDriver::UpdateManip(Cam::UI::IManipulatorContext& context) {
    if (manip_) return;
    manip_ = std::make_shared<BiDirectedBoxManipulator>(context.GetManipHost(), UI::kAxisZ);
    manip_->SetPlaneTransparency(UI::kPlaneTransparency);
    manip_->OnTopEndAction3D() += [this](mnp3d::DragElem* element) { OnDragEnd(true, element); };
    manip_->OnBottomEndAction3D() += [this](mnp3d::DragElem* element) { OnDragEnd(false, element); };
    updateBox();
}

void BiDirectedBoxManipDriver::updateBox() {
    if (!manip_) return;
    const Boxes boxes = StockOrPartBoxes(top_, ConverterFunctions::GetLcs(top_.GetLCS()));
    applyBoxes(boxes.global, boxes.local);
}

void BiDirectedBoxManipDriver::applyUpdateStrategy(const IUpdateStrategy& strategy) {
    if (!manip_) return;
    applyBoxes(strategy.GetGlobalBox(), strategy.GetLocalBox());
}

void BiDirectedBoxManipDriver::applyBoxes(const PK_BOX_s& global, const PK_BOX_s& local) {
    const LCSystem& system = ConverterFunctions::GetLcs(top_.GetLCS());
    SizeOver(*manip_, local, kBoxMargin, true);
    manip_->SetBasis(BasisOver(system, global), KVUnits::Meter.GetUnit());
    manip_->SetTopOffset(TotalOf(top_, top_.GetLCS()));
    manip_->SetBottomOffset(TotalOf(bottom_, top_.GetLCS()), false);
}

void BiDirectedBoxManipDriver::OnDragEnd(bool top, mnp3d::DragElem* element) {
    CompoundMarkup& markup = top ? top_ : bottom_;
    TakeDropTarget(markup, element);
    // The bottom handle stands at minus the bottom offset.
    const double offset = top ? manip_->GetTopTranslationPart().GetDynamicOffset()
                              : -manip_->GetBottomTranslationPart().GetDynamicOffset();
    WriteDrop(markup, DoubleValue(offset, DocumentUnit(*manip_)), top_.GetLCS());
    updateBox();
    markup.updateTotalOffset();
}

void BiDirectedBoxManipDriver::SetColor(const Kavri::Color::Rgba& color) {
    if (manip_) manip_->SetColor(color);
}

void BiDirectedBoxManipDriver::SetVisible(bool visible) {
    if (manip_) manip_->SetVisible(visible);
}

// ---------------------------------------------------------------- hollow cylinder

BoundingHollowCylinderManipDriver::BoundingHollowCylinderManipDriver(CompoundMarkup& top, CompoundMarkup& bottom,
                                                                     CompoundMarkup& outer, CompoundMarkup& inner)
    : top_(top), bottom_(bottom), outer_(outer), inner_(inner) {
    using InputOf = kvpf::NumericInputControl* (CompoundMarkup::*)() const;
    for (InputOf input : {&CompoundMarkup::GetValueInput, &CompoundMarkup::GetTotalOffsetInput})
        for (Handle handle : {Handle::Top, Handle::Bottom, Handle::Inner, Handle::Outer})
            OnInputsApplied((MarkupOf(handle).*input)(), alive_, [this, handle] { OnApply(handle); });
}

CompoundMarkup& BoundingHollowCylinderManipDriver::MarkupOf(Handle handle) const {
    switch (handle) {
    case Handle::Top: return top_;
    case Handle::Bottom: return bottom_;
    case Handle::Outer: return outer_;
    case Handle::Inner: break;
    }
    return inner_;
}

void BoundingHollowCylinderManipDriver::OnApply(Handle handle) {
    if (!manip_) return;
    CompoundMarkup& markup = MarkupOf(handle);
    const DoubleValue total = TotalOf(markup, markup.GetLCS());
    switch (handle) {
    case Handle::Top: manip_->SetTopOffset(total); break;
    case Handle::Bottom: manip_->SetBottomOffset(total, false); break;
    case Handle::Outer: manip_->SetOuterDiameter(total); break;
    case Handle::Inner: manip_->SetInnerDiameter(total); break;
    }
}

void BoundingHollowCylinderManipDriver::UpdateManip(Cam::UI::IManipulatorContext& context) {
    if (manip_) return;
    manip_ = std::make_shared<BoundingHollowCylinderManip>(context.GetManipHost(), UI::kAxisZ);
    manip_->SetPlaneTransparency(UI::kPlaneTransparency);
    manip_->OnTopEndAction3D() += [this](mnp3d::DragElem* element) { OnDragEnd(Handle::Top, element); };
    manip_->OnBottomEndAction3D() += [this](mnp3d::DragElem* element) { OnDragEnd(Handle::Bottom, element); };
    manip_->OnInternalEndAction3D() += [this](mnp3d::DragElem* element) { OnDragEnd(Handle::Inner, element); };
    manip_->OnExternalEndAction3D() += [this](mnp3d::DragElem* element) { OnDragEnd(Handle::Outer, element); };
    update();
}

void BoundingHollowCylinderManipDriver::update() {
    if (!manip_) return;
    manip_->SetBasis(ConverterFunctions::GetMapToGlobal(ConverterFunctions::GetLcs(top_.GetLCS())), KVUnits::Meter.GetUnit());
    manip_->SetTopOffset(TotalOf(top_, top_.GetLCS()));
    manip_->SetBottomOffset(TotalOf(bottom_, bottom_.GetLCS()), false);
    const DoubleValue innerDiameter = TotalOf(inner_, inner_.GetLCS());
    const DoubleValue outerDiameter = TotalOf(outer_, outer_.GetLCS());
    manip_->SetInnerDiameter(innerDiameter);
    manip_->SetOuterDiameter(outerDiameter);
    manip_->GetInternalTranslationPart().SetRange(0.0, kRadialRangeMax, innerDiameter.GetUnit());
    manip_->GetExtertnalTranslationPart().SetRange(0.0, kRadialRangeMax, outerDiameter.GetUnit());
}

void BoundingHollowCylinderManipDriver::OnDragEnd(Handle handle, mnp3d::DragElem* element) {
    CompoundMarkup& markup = MarkupOf(handle);
    TakeDropTarget(markup, element);
    DoubleValue drop;
    switch (handle) {
    case Handle::Top: drop = DoubleValue(manip_->GetTopTranslationPart().GetDynamicOffset(), DocumentUnit(*manip_)); break;
    case Handle::Bottom:
        drop = DoubleValue(-manip_->GetBottomTranslationPart().GetDynamicOffset(), DocumentUnit(*manip_));
        break;
    case Handle::Outer:
    case Handle::Inner: {
        const mnp3d::RadialThicknessManipulator& part =
            handle == Handle::Inner ? manip_->GetInternalTranslationPart() : manip_->GetExtertnalTranslationPart();
        drop = DoubleValue(part.GetDynamicDistance(), part.GetUnit() ? part.GetUnit() : KVUnits::Millimeter.GetUnit());
        break;
    }
    }
    WriteDrop(markup, drop, top_.GetLCS());
    update();
    markup.updateTotalOffset();
}

void BoundingHollowCylinderManipDriver::SetVisible(bool visible) {
    if (manip_) manip_->SetVisible(visible);
}

void BoundingHollowCylinderManipDriver::SetRingParts(int parts) {
    if (manip_) manip_->GetRingPart().SetParts(parts);
}

// ---------------------------------------------------------------- plane

MonoDirectedPlaneManipDriver::MonoDirectedPlaneManipDriver(CompoundMarkup& markup) : markup_(markup) {
    OnInputsApplied(markup_.GetValueInput(), alive_, [this] { OnApply(); });
    OnInputsApplied(markup_.GetTotalOffsetInput(), alive_, [this] { OnApply(); });
}

void MonoDirectedPlaneManipDriver::OnApply() {
    if (manip_) manip_->SetOffset(TotalOf(markup_, markup_.GetLCS()));
}

void MonoDirectedPlaneManipDriver::UpdateManip(Cam::UI::IManipulatorContext& context) {
    if (manip_) return;
    manip_ = std::make_shared<MonoDirectedPlaneManipulator>(context.GetManipHost(), UI::kAxisZ);
    manip_->SetPlaneTransparency(UI::kPlaneTransparency);
    manip_->OnEndAction3D() += [this](mnp3d::DragElem* element) { OnDragEnd(element); };
    update();
    FollowMarkupVisibility();
}

void MonoDirectedPlaneManipDriver::update() {
    if (!manip_) return;
    const LCSystem& system = ConverterFunctions::GetLcs(markup_.GetLCS());
    const Boxes boxes = StockOrPartBoxes(markup_, system);
    PlacePlaneOverBoxes(*manip_, system, boxes.global, boxes.local, true);
    manip_->SetOffset(TotalOf(markup_, markup_.GetLCS()));
}

void MonoDirectedPlaneManipDriver::placeOver(const PK_BOX_s& global, const PK_BOX_s& local, const DoubleValue& offset) {
    if (!manip_) return;
    PlacePlaneOverBoxes(*manip_, ConverterFunctions::GetLcs(markup_.GetLCS()), global, local, false);
    manip_->SetOffset(offset);
}

void MonoDirectedPlaneManipDriver::OnDragEnd(mnp3d::DragElem* element) {
    TakeDropTarget(markup_, element);
    const DoubleValue drop(manip_->GetTranslationPart().GetDynamicOffset(), DocumentUnit(*manip_));
    WriteDrop(markup_, drop, markup_.GetLCS());
    update();
    FollowMarkupVisibility();
    markup_.updateTotalOffset();
}

void MonoDirectedPlaneManipDriver::FollowMarkupVisibility() {
    const kvpf::BaseControl* control = markup_.GetMainControl();
    manip_->SetVisible(control && control->IsShown());
}

void MonoDirectedPlaneManipDriver::SetVisible(bool visible) {
    if (manip_) manip_->SetVisible(visible);
}

}  // namespace Kavri::Cam::MW::Manipulators
