// One lead situation of the lead-in and lead-out page: its controls, what
// they show for the chosen lead type and shape, and what the user's changes
// write. The same code serves the lead-in and the lead-out situations; the
// first lead-in and the last lead-out also inherit their point's height.

#include "kavri/host/CamObjects.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/LeadInOutGroups.h"
#include "ui/milling/RoughLeadInOutMarkup.h"

#include <cmath>
#include <type_traits>

namespace Kavri::Cam::MW::UI::Milling {

namespace {
using Shape = MW::Milling::LeadCommonParameters;
using MW::Milling::ExtensionTypes;
using MW::Milling::LineShapes;

constexpr int kShapeVertical = static_cast<int>(LineShapes::Vertical);
constexpr int kShapeHorizontal = static_cast<int>(LineShapes::Horizontal);
constexpr int kShapeTangential = static_cast<int>(LineShapes::Tangential);
constexpr int kShapeSlant = static_cast<int>(LineShapes::Slant);
constexpr int kShapeOrthogonal = static_cast<int>(LineShapes::Orthogonal);
constexpr int kShapeSmooth = static_cast<int>(LineShapes::Smooth);

const BaseValue* DefaultOf(const BaseParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    return descriptor ? descriptor->GetDefaultValue() : nullptr;
}
bool DefaultBool(const BoolParameterAccessor& parameter) {
    const BaseValue* value = DefaultOf(parameter);
    return value && value->AsBool() && value->AsBool()->GetValue();
}
int DefaultInt(const IntParameterAccessor& parameter) {
    const BaseValue* value = DefaultOf(parameter);
    return value && value->AsInt() ? value->AsInt()->GetValue() : 0;
}

// Lockable group of two inputs, in use while locked.
kvpf::GroupControl* AddChoiceGroup(kvpf::BaseControl* container, const CString& name, bool locked) {
    kvpf::GroupControl* group = AddGroupControl(container, name);
    group->Setup(1);
    group->SetLockable(true);
    group->SetLockBehavior(2);
    group->SetLockAppearance(2);
    group->SetLocked(locked);
    return group;
}

template <class A>
constexpr bool kLeadIn = std::is_same_v<A, LeadInShape>;
}  // namespace

// ---------------------------------------------------------------- building

template <class A>
void RoughLeadInOutMarkup::buildCommonControls(StrategyFormBuilder& builder, kvpf::FrameControl* frame,
                                               ShapeGetter<A> getter, const IntParameterAccessor& type,
                                               LeadCommonControls& group) {
    AggregateParameterAccessorT<A> holder = getter();
    A& s = *holder.Get();
    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, frame);
    StrategyFormBuilder sub = builder.CreateSubBuilder({&holder}, frame);
    const kvpf::Image inheritedIcon = kvpf::Image::FromResourceIcon(40782, 16);
    LeadCommonControls* g = &group;

    frame->OnCheckedChanged() += [g](kvpf::CheckState state) {
        if (state == kvpf::CheckState::Checked) return;
        if (g->pointDriver) g->pointDriver->SetVisible(false);
        if (g->ballManip) g->ballManip->SetVisible(false);
    };

    g->typeSelect = AddSelect(inFrame, type);
    g->typeSelect->OnIndexChanged() += [this, g, getter](int) { onLeadTypeChanged<A>(*g, getter); };
    g->shapeSelect = sub.AddSelect(s.Shape);
    g->shapeSelect->OnIndexChanged() += [this, g, getter](int) {
        if (updating) return;
        resetShape<A>(*g, getter);
        updateMarkupDialog();
    };

    // Either-or choices: the locked control is in use; the switch says "the second one".
    auto eitherOr = [this, getter](kvpf::BaseControl* first, kvpf::BaseControl* second, BoolParameterAccessor Shape::*isSecond) {
        first->OnLockedChanged() += [this, first, second, getter, isSecond](kvpf::CheckState) {
            kvpf::SuppressUserEventsScope quiet(second);
            const bool unlocked = !first->IsLocked();
            second->SetLocked(unlocked);
            AggregateParameterAccessorT<A> h = getter();
            (h.Get()->*isSecond).SetValue(unlocked);
        };
        second->OnLockedChanged() += [this, first, second, getter, isSecond](kvpf::CheckState) {
            kvpf::SuppressUserEventsScope quiet(first);
            const bool locked = second->IsLocked();
            first->SetLocked(!locked);
            AggregateParameterAccessorT<A> h = getter();
            (h.Get()->*isSecond).SetValue(locked);
        };
    };
    // Value and percentage of the tool diameter; the helix diameter's too, as the
    // conversion hands the percentage on as the helix's share of the tool diameter.
    auto valueSync = [this](kvpf::NumericInputControl* value, kvpf::NumericInputControl* percent, double factor) {
        value->OnValueChanged() += [this, value, percent, factor](double now) {
            if (!value->IsEnabled()) return;
            const double d = toolDiameterIn(value->GetUnit());
            percent->SetValue(std::fabs(d) < 1e-8 ? 0.0 : now * factor / d);
        };
        percent->OnValueChanged() += [this, value, percent, factor](double now) {
            if (!percent->IsEnabled()) return;
            value->SetValue(toolDiameterIn(value->GetUnit()) * now / factor);
        };
    };
    auto syncOnce = [this](kvpf::NumericInputControl* value, kvpf::NumericInputControl* percent, double factor) {
        const double d = toolDiameterIn(value->GetUnit());
        if (percent->IsEnabled())
            value->SetValue(percent->GetValue() * d / factor);
        else
            percent->SetValue(std::fabs(d) < 1e-8 ? 0.0 : value->GetValue() * factor / d);
    };
    auto number = [](kvpf::NumericInputControl* input) {
        input->SetAllowVariable(true);
        return input;
    };

    g->arcDiameterSweepGrid = AddChoiceGroup(frame, L"ArcDiameterSweepGrid", !s.IsArcWidth.GetValue());
    StrategyFormBuilder inArc = sub.CreateSubBuilder({}, g->arcDiameterSweepGrid);
    g->arcDiameterInput = number(inArc.AddNumericInput(s.ArcDiameter));
    g->arcDiameterInput->SetRange(kvpf::RangeWithUnit{1e-6, 1000.0, false, false, nullptr});
    g->arcDiameterInput->SetFakeUnit(L"%");
    g->arcSweepInput = number(inArc.AddNumericInput(s.ArcSweep));
    g->arcLengthWidthGrid = AddChoiceGroup(frame, L"ArcLengthWidthGrid", s.IsArcWidth.GetValue());
    StrategyFormBuilder inArcLength = sub.CreateSubBuilder({}, g->arcLengthWidthGrid);
    g->arcLengthInput = number(inArcLength.AddNumericInput(s.ArcLength));
    g->arcWidthInput = number(inArcLength.AddNumericInput(s.ArcWidth));
    eitherOr(g->arcDiameterSweepGrid, g->arcLengthWidthGrid, &Shape::IsArcWidth);

    g->angleInput = number(sub.AddNumericInput(s.Angle));
    g->filletInput = number(sub.AddNumericInput(s.Fillet));

    g->lengthGroup = AddGroupControl(frame, L"lengthGroup");
    g->lengthGroup->Setup(1);
    g->lengthGroup->SetLabelPosition(3);
    g->lengthGroup->SetLabel(s.LengthValue.GetParameterDescriptor()->GetName());
    g->lengthGroup->SetHintText(s.LengthValue.GetParameterDescriptor()->GetDescription());
    StrategyFormBuilder inLength = sub.CreateSubBuilder({}, g->lengthGroup);
    g->lengthValueInput = number(inLength.AddNumericInput(s.LengthValue));
    g->lengthValueInput->SetLabelPosition(1);
    MakeChoice(g->lengthValueInput, !s.IsLengthPercent.GetValue());
    g->lengthPercentInput = number(inLength.AddNumericInput(s.LengthPercent));
    g->lengthPercentInput->SetFakeUnit(L"%");
    g->lengthPercentInput->SetLabelPosition(1);
    MakeChoice(g->lengthPercentInput, s.IsLengthPercent.GetValue());
    eitherOr(g->lengthValueInput, g->lengthPercentInput, &Shape::IsLengthPercent);
    valueSync(g->lengthValueInput, g->lengthPercentInput, 100.0);
    syncOnce(g->lengthValueInput, g->lengthPercentInput, 100.0);

    g->trimInput = number(sub.AddNumericInput(s.Trim));
    // The page's default lead heights stand in for a height of no value.
    auto defaultHeight = [this] {
        LeadInOutGroup page = getLeadInOutAccessor();
        return kLeadIn<A> ? page.Get()->LeadInFeed.GetValue() : page.Get()->LeadOutFeed.GetValue();
    };
    g->heightInput = number(sub.AddNumericInput(s.Height, defaultHeight));
    g->autoHeightCheck = sub.AddCheckBox(s.IsAutoHeight);
    g->autoHeightCheck->OnCheckedChanged() += [this, g, getter](bool) { updateCommonControls<A>(*g, getter); };

    g->elementSelect = sub.AddObjectSelect(s.Element);
    g->elementSelect->SetAllowUserCreate(true);
    g->elementSelect->SetCreationCommand(1332);
    g->elementSelect->SetAllowUserRemove(false);
    g->elementSelect->SetAllowUserClear(true);
    g->elementSelect->OnObjectRemove() += [this, g](const std::vector<GenericObjectInfo>& removed) {
        onElementRemoved<A>(*g, removed);
    };
    g->elementSelect->OnObjectCreate() += [this] { updateMarkupDialog(); };

    for (kvpf::NumericInputControl** input : {&g->xInput, &g->yInput, &g->zInput}) {
        const DoubleParameterAccessor& parameter = input == &g->xInput ? s.X : input == &g->yInput ? s.Y : s.Z;
        *input = number(sub.AddNumericInput(parameter));
        (*input)->SetDefaultValue(0.0, Millimetre());
    }
    g->xInput->OnValueChanged() += [this, g](double) { updatePointManipPosition(*g); };
    g->yInput->OnValueChanged() += [this, g](double) { updatePointManipPosition(*g); };
    g->zInput->OnValueChanged() += [this, g](double) { onZEdited<A>(*g); };
    if (&group == (kLeadIn<A> ? &firstLeadIn : &lastLeadOut)) {
        int& index = kLeadIn<A> ? firstLeadInZButtonIndex : lastLeadOutZButtonIndex;
        index = g->zInput->AddAdditionalButton(L"ZInherited", inheritedIcon, CString());
        g->zInput->SetAdditionalButtonText(index, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
        g->zInput->OnAdditionalButtonClick(index) += [this, g] {
            LeadInOutGroup page = getLeadInOutAccessor();
            const BoolParameterAccessor& inherited = kLeadIn<A> ? page.Get()->FirstLeadInInheritedZ : page.Get()->LastLeadOutInheritedZ;
            inherited.SetValue(!inherited.GetValue());
            g->zInput->SetFocus();
            updateMarkupDialog();
        };
    }

    g->helixHeightInput = number(sub.AddNumericInput(s.HelixHeight, defaultHeight));
    g->helixDiameterGroup = AddGroupControl(frame, L"helixDiameterGroup");
    g->helixDiameterGroup->Setup(1);
    g->helixDiameterGroup->SetLabelPosition(3);
    g->helixDiameterGroup->SetLabel(s.HelixDiameterValue.GetParameterDescriptor()->GetName());
    g->helixDiameterGroup->SetHintText(s.HelixDiameterValue.GetParameterDescriptor()->GetDescription());
    StrategyFormBuilder inHelix = sub.CreateSubBuilder({}, g->helixDiameterGroup);
    g->helixDiameterValueInput = number(inHelix.AddNumericInput(s.HelixDiameterValue));
    g->helixDiameterValueInput->SetLabelPosition(1);
    MakeChoice(g->helixDiameterValueInput, !s.IsHelixDiameterPercent.GetValue());
    g->helixDiameterPercentInput = number(inHelix.AddNumericInput(s.HelixDiameterPercent));
    g->helixDiameterPercentInput->SetFakeUnit(L"%");
    g->helixDiameterPercentInput->SetLabelPosition(1);
    MakeChoice(g->helixDiameterPercentInput, s.IsHelixDiameterPercent.GetValue());
    eitherOr(g->helixDiameterValueInput, g->helixDiameterPercentInput, &Shape::IsHelixDiameterPercent);
    valueSync(g->helixDiameterValueInput, g->helixDiameterPercentInput, 100.0);
    syncOnce(g->helixDiameterValueInput, g->helixDiameterPercentInput, 100.0);
    g->helixPitchInput = number(sub.AddNumericInput(s.HelixPitch));
    g->reverseCheck = sub.AddCheckBox(s.Reverse);

    g->extensionFrame = AddFrame(frame, L"ExtensionFrame");
    g->extensionFrame->SetHeaderText(s.IsExtension.GetParameterDescriptor()->GetName());
    g->extensionFrame->SetHintText(s.IsExtension.GetParameterDescriptor()->GetDescription());
    g->extensionFrame->SetCheckMode(kvpf::ToolVisibility::Visible);
    g->extensionFrame->SetCheckState(s.IsExtension.GetValue() ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
    g->extensionFrame->OnCheckedChanged() += [this, g, getter](kvpf::CheckState state) {
        {
            AggregateParameterAccessorT<A> h = getter();
            h.Get()->IsExtension.SetValue(state == kvpf::CheckState::Checked);
        }
        if (updating) return;
        resetExtension<A>(*g, getter, true);
        updateMarkupDialog();
    };
    StrategyFormBuilder inExtension = sub.CreateSubBuilder({}, g->extensionFrame);
    g->extensionTypeSelect = inExtension.AddSelect(s.ExtensionType);
    g->extensionTypeSelect->OnIndexChanged() += [this, g, getter](int) {
        if (updating) return;
        resetExtension<A>(*g, getter, false);
        updateMarkupDialog();
    };
    g->extensionDiameterSweepGrid =
        AddChoiceGroup(g->extensionFrame, L"ExtensionDiameterSweepGrid", !s.IsExtensionWidth.GetValue());
    StrategyFormBuilder inExtensionArc = sub.CreateSubBuilder({}, g->extensionDiameterSweepGrid);
    g->extensionArcDiameterInput = number(inExtensionArc.AddNumericInput(s.ExtensionArcDiameter));
    g->extensionArcDiameterInput->SetRange(kvpf::RangeWithUnit{1e-6, 1000.0, false, false, nullptr});
    g->extensionArcDiameterInput->SetFakeUnit(L"%");
    g->extensionArcSweepInput = number(inExtensionArc.AddNumericInput(s.ExtensionArcSweep));
    g->extensionLengthWidthGrid = AddChoiceGroup(g->extensionFrame, L"ExtensionLengthWidthGrid", s.IsExtensionWidth.GetValue());
    StrategyFormBuilder inExtensionLength = sub.CreateSubBuilder({}, g->extensionLengthWidthGrid);
    g->extensionLengthInput = number(inExtensionLength.AddNumericInput(s.ExtensionLength));
    g->extensionWidthInput = number(inExtensionLength.AddNumericInput(s.ExtensionWidth));
    eitherOr(g->extensionDiameterSweepGrid, g->extensionLengthWidthGrid, &Shape::IsExtensionWidth);
    g->extensionFlipCheck = inExtension.AddCheckBox(s.ExtensionFlip);

    setCommonDetailsVisible(group, g->typeSelect->GetCustomId() == LeadTypes::Common);
}

// ---------------------------------------------------------------- handlers

template <class A>
void RoughLeadInOutMarkup::onLeadTypeChanged(LeadCommonControls& group, const ShapeGetter<A>& getter) {
    if (updating || !group.typeSelect) return;
    const int t = group.typeSelect->GetCustomId();
    LeadCommonControls& common = kLeadIn<A> ? leadInCommon : leadOutCommon;
    // A situation that leaves Common starts from the common values.
    if (t != LeadTypes::Common && group.shapeSelect && !group.shapeSelect->IsVisible() && &group != &common)
        copyCommonControls(common, group);
    setCommonDetailsVisible(group, t == LeadTypes::Common);
    AggregateParameterAccessorT<A> holder = getter();
    A& s = *holder.Get();
    if (t == LeadTypes::User) {
        if (group.elementSelect && group.elementSelect->GetObjectCount() > 0) group.elementSelect->RemoveAll();
        for (kvpf::NumericInputControl* input : {group.xInput, group.yInput}) {
            input->SetDefaultValue(0.0, Millimetre());
            input->ClearValue();
        }
        std::optional<DoubleValue> minZ;
        if (isFirstOrLast(group)) minZ = getLeadInOutMinZ();
        if (minZ) {
            LeadInOutGroup page = getLeadInOutAccessor();
            (kLeadIn<A> ? page.Get()->FirstLeadInInheritedZ : page.Get()->LastLeadOutInheritedZ).SetValue(true);
            DoubleValue z(minZ->GetValueAs(Millimetre()), Millimetre());
            z.SetFromSource(true);
            s.Z.SetValue(z);
            showInheritedZ(true, group.zInput, zButtonIndexOf(group));
        } else {
            group.zInput->SetDefaultValue(0.0, Millimetre());
            group.zInput->ClearValue();
        }
    } else {
        {
            UpdatingScope quiet(updating);
            group.shapeSelect->SetIndexByCustomId(DefaultInt(s.Shape));
        }
        resetShape<A>(group, getter);
    }
    updateMarkupDialog();
}

template <class A>
void RoughLeadInOutMarkup::resetShape(LeadCommonControls& group, const ShapeGetter<A>& getter) {
    AggregateParameterAccessorT<A> holder = getter();
    A& s = *holder.Get();
    group.arcDiameterSweepGrid->SetLocked(!DefaultBool(s.IsArcWidth));
    resetInputToDefault(group.arcDiameterInput, s.ArcDiameter);
    resetInputToDefault(group.arcSweepInput, s.ArcSweep);
    resetInputToDefault(group.arcLengthInput, s.ArcLength);
    resetInputToDefault(group.arcWidthInput, s.ArcWidth);
    resetInputToDefault(group.angleInput, s.Angle);
    resetInputToDefault(group.filletInput, s.Fillet);
    group.lengthValueInput->SetLocked(!DefaultBool(s.IsLengthPercent));
    if (!group.lengthValueInput->IsLocked())
        resetInputToDefault(group.lengthPercentInput, s.LengthPercent);
    else
        resetInputToDefault(group.lengthValueInput, s.LengthValue);
    resetInputToDefault(group.trimInput, s.Trim);
    resetInputToDefault(group.heightInput, s.Height);
    group.helixDiameterValueInput->SetLocked(!DefaultBool(s.IsHelixDiameterPercent));
    group.helixHeightInput->ClearValue();
    if (!group.helixDiameterValueInput->IsLocked())
        resetInputToDefault(group.helixDiameterPercentInput, s.HelixDiameterPercent);
    else
        resetInputToDefault(group.helixDiameterValueInput, s.HelixDiameterValue);
    resetInputToDefault(group.helixPitchInput, s.HelixPitch);
    group.reverseCheck->SetChecked(DefaultBool(s.Reverse));
}

template <class A>
void RoughLeadInOutMarkup::resetExtension(LeadCommonControls& group, const ShapeGetter<A>& getter, bool withType) {
    AggregateParameterAccessorT<A> holder = getter();
    A& s = *holder.Get();
    if (withType) {
        UpdatingScope quiet(updating);
        group.extensionTypeSelect->SetIndexByCustomId(DefaultInt(s.ExtensionType));
    }
    group.extensionLengthWidthGrid->SetLocked(DefaultBool(s.IsExtensionWidth));
    resetInputToDefault(group.extensionLengthInput, s.ExtensionLength);
    resetInputToDefault(group.extensionWidthInput, s.ExtensionWidth);
    resetInputToDefault(group.extensionArcDiameterInput, s.ExtensionArcDiameter);
    resetInputToDefault(group.extensionArcSweepInput, s.ExtensionArcSweep);
    if (withType) group.extensionFlipCheck->SetChecked(DefaultBool(s.ExtensionFlip));
}

template <class A>
void RoughLeadInOutMarkup::onElementRemoved(LeadCommonControls& group, const std::vector<GenericObjectInfo>& removed) {
    if (!removed.empty())
        if (std::optional<KVM::SSE::Vector3d> point = GetPointOfObject(removed.front().object)) {
            const KVM::SSE::Vector3d local = globalToLocal(*point);
            const kvtypes::Unit* metre = KVUnits::Meter.GetUnit();
            group.xInput->SetValue(local.x, metre);
            group.yInput->SetValue(local.y, metre);
            group.zInput->SetValue(local.z, metre);
        }
    setInputEnabledWithButton(true, group.xInput, -1);
    setInputEnabledWithButton(true, group.yInput, -1);
    setInputEnabledWithButton(true, group.zInput, zButtonIndexOf(group));
    updateMarkupDialog();
}

template <class A>
void RoughLeadInOutMarkup::onZEdited(LeadCommonControls& group) {
    if (updating) return;
    if (isFirstOrLast(group)) {
        LeadInOutGroup page = getLeadInOutAccessor();
        (kLeadIn<A> ? page.Get()->FirstLeadInInheritedZ : page.Get()->LastLeadOutInheritedZ).SetValue(false);
        showInheritedZ(false, group.zInput, zButtonIndexOf(group));
    }
    updatePointManipPosition(group);
}

// ---------------------------------------------------------------- refresh

template <class A>
void RoughLeadInOutMarkup::updateCommonControls(LeadCommonControls& group, const ShapeGetter<A>& getter) {
    if (!group.typeSelect) return;
    const int t = group.typeSelect->GetCustomId();
    if (t == LeadTypes::Common) return;
    const int k = getStrategyKind();
    const int m = getStrategyScheme();
    const bool line = t == LeadTypes::Line, arc = t == LeadTypes::Arc, profile = t == LeadTypes::Profile;
    const bool user = t == LeadTypes::User, helical = t == LeadTypes::Helical;
    const bool cuspScheme6 = k == 2 && m == 6;

    // 1-3: the shape and the shapes offered.
    kvpf::SelectControl* shape = group.shapeSelect;
    shape->SetVisible(!user && !helical);
    shape->SetItemVisible(kShapeOrthogonal, !profile);
    shape->SetItemVisible(kShapeVertical, !line && !profile);
    shape->SetItemVisible(kShapeHorizontal, !line && !profile);
    shape->SetItemVisible(kShapeSmooth, !line && !arc);
    shape->SetItemVisible(kShapeSlant, ((!arc && !profile) || k == 5) && !cuspScheme6);
    shape->SetItemVisible(kShapeTangential, true);
    const int current = shape->GetCustomId();
    const int index = shape->GetIndex();
    if (index < 0 || !shape->GetItem(index).visible) {
        int fallback = current;
        if (line) fallback = kShapeSlant;
        if (arc) fallback = kShapeHorizontal;
        if (profile) fallback = kShapeTangential;
        if (cuspScheme6) fallback = kShapeTangential;
        UpdatingScope quiet(updating);
        shape->SetIndexByCustomId(fallback);
    }
    const int s = shape->GetCustomId();

    // 4-10.
    group.reverseCheck->SetVisible(!((line && s == kShapeSlant) || (arc && (s == kShapeHorizontal || s == kShapeOrthogonal)) ||
                                     (profile && s == kShapeSmooth) || user));
    group.arcLengthWidthGrid->SetLockable(arc);
    group.arcDiameterSweepGrid->SetLockable(arc);
    group.arcLengthWidthGrid->SetVisible(!(helical || user || (profile && s == kShapeSmooth)));
    Show(group.arcWidthInput, arc);
    Show(group.arcDiameterSweepGrid, arc);
    if (arc) {
        group.arcLengthInput->SetMinLabelWidth(0);
        group.angleInput->SetVisible(false);
    } else {
        group.arcLengthInput->SetMinLabelWidth(-1);
        group.angleInput->SetVisible((line && s == kShapeSlant) || (profile && s == kShapeTangential));
    }
    group.filletInput->SetVisible(line && s == kShapeOrthogonal);
    group.lengthGroup->SetVisible(profile && s == kShapeSmooth);
    group.trimInput->SetVisible(profile && s == kShapeSmooth);
    group.heightInput->SetVisible(!user && !helical);
    group.helixHeightInput->SetVisible(helical);
    group.helixDiameterGroup->SetVisible(helical);
    group.helixPitchInput->SetVisible(helical);
    group.autoHeightCheck->SetVisible(user);
    group.elementSelect->SetVisible(user);
    group.xInput->SetVisible(user);
    group.yInput->SetVisible(user);
    group.zInput->SetVisible(user && !group.autoHeightCheck->IsChecked());

    // 11: the user point, from the element when it has one.
    AggregateParameterAccessorT<A> holder = getter();
    A& shapeParameters = *holder.Get();
    const int zButton = zButtonIndexOf(group);
    CKVObject* selected = GetFirstSelectedObject(group.elementSelect);
    std::optional<KVM::SSE::Vector3d> point = GetPointOfObject(selected);
    if (point) {
        const KVM::SSE::Vector3d local = globalToLocal(*point);
        const kvtypes::Unit* metre = KVUnits::Meter.GetUnit();
        setInputValueQuietly(group.xInput, DoubleValue(local.x, metre).GetValueAs(group.xInput->GetUnit()), group.xInput->GetUnit());
        setInputValueQuietly(group.yInput, DoubleValue(local.y, metre).GetValueAs(group.yInput->GetUnit()), group.yInput->GetUnit());
        setInputValueQuietly(group.zInput, DoubleValue(local.z, metre).GetValueAs(group.zInput->GetUnit()), group.zInput->GetUnit());
        SetParameterFromSource(shapeParameters.X, true);
        SetParameterFromSource(shapeParameters.Y, true);
        SetParameterFromSource(shapeParameters.Z, true);
        setInputEnabledWithButton(false, group.xInput, -1);
        setInputEnabledWithButton(false, group.yInput, -1);
        setInputEnabledWithButton(false, group.zInput, zButton);
    } else {
        if (isFirstOrLast(group)) {
            LeadInOutGroup page = getLeadInOutAccessor();
            const bool inherited = kLeadIn<A> ? page.Get()->FirstLeadInInheritedZ.GetValue()
                                               : page.Get()->LastLeadOutInheritedZ.GetValue();
            if (inherited)
                if (std::optional<DoubleValue> minZ = getLeadInOutMinZ()) {
                    const double z = minZ->GetValueAs(Millimetre());
                    setInputValueQuietly(group.zInput, z, Millimetre());
                    DoubleValue value(z, Millimetre());
                    value.SetFromSource(true);
                    shapeParameters.Z.SetValue(value);
                }
        }
        updatePointManipPosition(group);
        setInputEnabledWithButton(true, group.xInput, -1);
        setInputEnabledWithButton(true, group.yInput, -1);
        setInputEnabledWithButton(true, group.zInput, zButton);
    }

    // 12: the inherited height of the first lead-in and the last lead-out.
    if (isFirstOrLast(group)) {
        LeadInOutGroup page = getLeadInOutAccessor();
        const bool inherited = kLeadIn<A> ? page.Get()->FirstLeadInInheritedZ.GetValue()
                                           : page.Get()->LastLeadOutInheritedZ.GetValue();
        showInheritedZ(inherited, group.zInput, zButton);
    }

    // 13: the point manipulator of a lead through a point.
    if (group.pointDriver) {
        kvpf::IControlSurface* surface = group.elementSelect->GetSurface();
        const bool activeSelect = surface && surface->GetActiveObjectSelect() == group.elementSelect;
        const bool shown = active && user && activeSelect && !selected;
        group.pointDriver->SetDraggable(group.elementSelect->GetUserEditObject() == nullptr);
        group.pointDriver->SetVisible(shown);
        if (group.ballManip) group.ballManip->SetVisible(shown);
    }

    // 14: the extension.
    const int extension = group.extensionTypeSelect->GetCustomId();
    const bool arcExtension = extension == static_cast<int>(ExtensionTypes::VerticalArc) ||
                              extension == static_cast<int>(ExtensionTypes::HorizontalArc);
    group.extensionFrame->SetVisible(m != 3);
    group.extensionLengthWidthGrid->SetLockable(arcExtension);
    group.extensionDiameterSweepGrid->SetLockable(arcExtension);
    group.extensionWidthInput->SetVisible(arcExtension);
    group.extensionArcDiameterInput->SetVisible(arcExtension);
    group.extensionArcSweepInput->SetVisible(arcExtension);
    const bool checked = group.extensionFrame->IsChecked();
    group.extensionTypeSelect->SetVisible(checked);
    group.extensionLengthWidthGrid->SetVisible(checked);
    group.extensionDiameterSweepGrid->SetVisible(checked);
    group.extensionFlipCheck->SetVisible(checked && arcExtension);
}

void RoughLeadInOutMarkup::copyCommonControls(const LeadCommonControls& source, LeadCommonControls& destination) {
    UpdatingScope quiet(updating);
    if (source.shapeSelect && destination.shapeSelect) destination.shapeSelect->SetIndex(source.shapeSelect->GetIndex());
    if (source.reverseCheck && destination.reverseCheck) destination.reverseCheck->SetChecked(source.reverseCheck->IsChecked());
    auto lock = [](kvpf::BaseControl* from, kvpf::BaseControl* to) {
        if (from && to) to->SetLocked(from->IsLocked());
    };
    lock(source.arcLengthWidthGrid, destination.arcLengthWidthGrid);
    lock(source.arcDiameterSweepGrid, destination.arcDiameterSweepGrid);
    lock(source.lengthValueInput, destination.lengthValueInput);
    lock(source.lengthPercentInput, destination.lengthPercentInput);
    lock(source.helixDiameterValueInput, destination.helixDiameterValueInput);
    lock(source.helixDiameterPercentInput, destination.helixDiameterPercentInput);
    lock(source.extensionLengthWidthGrid, destination.extensionLengthWidthGrid);
    lock(source.extensionDiameterSweepGrid, destination.extensionDiameterSweepGrid);
    auto value = [](kvpf::NumericInputControl* from, kvpf::NumericInputControl* to) {
        if (!from || !to) return;
        to->SetUnit(from->GetUnit());
        to->SetValue(from->GetValue());
    };
    value(source.arcLengthInput, destination.arcLengthInput);
    value(source.arcWidthInput, destination.arcWidthInput);
    value(source.arcDiameterInput, destination.arcDiameterInput);
    value(source.arcSweepInput, destination.arcSweepInput);
    value(source.angleInput, destination.angleInput);
    value(source.filletInput, destination.filletInput);
    value(source.lengthValueInput, destination.lengthValueInput);
    value(source.lengthPercentInput, destination.lengthPercentInput);
    value(source.trimInput, destination.trimInput);
    value(source.helixDiameterValueInput, destination.helixDiameterValueInput);
    value(source.helixDiameterPercentInput, destination.helixDiameterPercentInput);
    value(source.helixPitchInput, destination.helixPitchInput);
    value(source.extensionLengthInput, destination.extensionLengthInput);
    value(source.extensionWidthInput, destination.extensionWidthInput);
    value(source.extensionArcDiameterInput, destination.extensionArcDiameterInput);
    value(source.extensionArcSweepInput, destination.extensionArcSweepInput);
    if (source.heightInput && destination.heightInput) {
        if (!source.heightInput->HasOwnValue())
            destination.heightInput->ClearValue();
        else
            value(source.heightInput, destination.heightInput);
    }
    if (source.extensionFrame && destination.extensionFrame)
        destination.extensionFrame->SetCheckState(source.extensionFrame->GetCheckState());
    if (source.extensionTypeSelect && destination.extensionTypeSelect)
        destination.extensionTypeSelect->SetIndex(source.extensionTypeSelect->GetIndex());
    if (source.extensionFlipCheck && destination.extensionFlipCheck)
        destination.extensionFlipCheck->SetChecked(source.extensionFlipCheck->IsChecked());
}

void RoughLeadInOutMarkup::setCommonDetailsVisible(LeadCommonControls& group, bool common) {
    for (kvpf::BaseControl* control :
         {static_cast<kvpf::BaseControl*>(group.shapeSelect), static_cast<kvpf::BaseControl*>(group.reverseCheck),
          static_cast<kvpf::BaseControl*>(group.arcLengthWidthGrid), static_cast<kvpf::BaseControl*>(group.arcDiameterSweepGrid),
          static_cast<kvpf::BaseControl*>(group.angleInput), static_cast<kvpf::BaseControl*>(group.filletInput),
          static_cast<kvpf::BaseControl*>(group.lengthGroup), static_cast<kvpf::BaseControl*>(group.lengthValueInput),
          static_cast<kvpf::BaseControl*>(group.lengthPercentInput), static_cast<kvpf::BaseControl*>(group.trimInput),
          static_cast<kvpf::BaseControl*>(group.heightInput), static_cast<kvpf::BaseControl*>(group.autoHeightCheck),
          static_cast<kvpf::BaseControl*>(group.elementSelect), static_cast<kvpf::BaseControl*>(group.xInput),
          static_cast<kvpf::BaseControl*>(group.yInput), static_cast<kvpf::BaseControl*>(group.zInput),
          static_cast<kvpf::BaseControl*>(group.helixHeightInput), static_cast<kvpf::BaseControl*>(group.helixDiameterGroup),
          static_cast<kvpf::BaseControl*>(group.helixPitchInput), static_cast<kvpf::BaseControl*>(group.extensionFrame),
          static_cast<kvpf::BaseControl*>(group.extensionTypeSelect), static_cast<kvpf::BaseControl*>(group.extensionLengthInput),
          static_cast<kvpf::BaseControl*>(group.extensionWidthInput),
          static_cast<kvpf::BaseControl*>(group.extensionArcDiameterInput),
          static_cast<kvpf::BaseControl*>(group.extensionArcSweepInput),
          static_cast<kvpf::BaseControl*>(group.extensionFlipCheck)})
        Show(control, !common);
}

void RoughLeadInOutMarkup::showInheritedZ(bool inherited, kvpf::NumericInputControl* input, int buttonIndex) {
    SetInheritedAppearance(inherited, input, buttonIndex);
}

KVM::SSE::Vector3d RoughLeadInOutMarkup::globalToLocal(const KVM::SSE::Vector3d& global) {
    return UI::globalToLocal(getMCS(), global);
}

template void RoughLeadInOutMarkup::buildCommonControls<LeadInShape>(StrategyFormBuilder&, kvpf::FrameControl*,
                                                                     ShapeGetter<LeadInShape>, const IntParameterAccessor&,
                                                                     LeadCommonControls&);
template void RoughLeadInOutMarkup::buildCommonControls<LeadOutShape>(StrategyFormBuilder&, kvpf::FrameControl*,
                                                                      ShapeGetter<LeadOutShape>, const IntParameterAccessor&,
                                                                      LeadCommonControls&);
template void RoughLeadInOutMarkup::updateCommonControls<LeadInShape>(LeadCommonControls&, const ShapeGetter<LeadInShape>&);
template void RoughLeadInOutMarkup::updateCommonControls<LeadOutShape>(LeadCommonControls&, const ShapeGetter<LeadOutShape>&);

}  // namespace Kavri::Cam::MW::UI::Milling
