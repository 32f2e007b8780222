#include "ui/milling/TransitionMarkup.h"

#include "kavri/host/Country.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/LockToggle.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"

namespace Kavri::Cam::MW::UI::Milling {
namespace {
using TransitionGroup = MW::Milling::AuxiliaryTransitionParametersAccessor;

constexpr const wchar_t* kMillingTransitionKeys = L"KavriCAM:MillingAuxiliaryTransformationMarkups.TransitionMarkup.";

// Transition types (where the tool goes).
constexpr int kWorkPlane = 2;
constexpr int kStartEndPoint = 3;
constexpr int kClearancePlane = 4;
constexpr int kNextLayer = 6;
// Movement types (how it moves).
constexpr int kHorizontalMovement = 0;
constexpr int kArc = 2;
constexpr int kSurface = 3;
constexpr int kStep = 5;
// Pass forms.
constexpr int kEquidistantPasses = 1;
constexpr int kSpiralPasses = 2;
constexpr int kAdaptivePasses = 4;
constexpr int kCycloidPasses = 5;
// Threshold modes.
constexpr int kToolDiameterPercent = 0;
constexpr int kValue = 1;

constexpr const wchar_t* kValueToggleName = L"AreaMinDistanceValueToggle";

CString MillingTransitionText(const CString& name) { return TranslateKey(kMillingTransitionKeys, name); }

template <class Control>
void SetHeaderAndHint(Control* control, const CString& name) {
    control->SetHeaderText(MillingTransitionText(name));
    control->SetHintText(MillingTransitionText(name + L".Hint"));
}

kvpf::FrameControl* Frame(kvpf::FrameControl* frame, const CString& name) {
    SetHeaderAndHint(frame, name);
    return frame;
}

void Reset(kvpf::SelectControl* select) { select->SetIndexByCustomId(kHorizontalMovement); }
bool Shows(const kvpf::SelectControl* select, int customId) { return select->GetCustomId() == customId; }
// Hidden selects end on Horizontal, so a hidden movement never keeps a special one.
void ShowOrReset(kvpf::SelectControl* select, bool visible) {
    select->SetVisible(visible);
    if (!visible) Reset(select);
}
}  // namespace

// The members of one percentage/value pair and the name of its percentage toggle.
struct TransitionMarkup::PairMembers {
    const wchar_t* percentToggleName;
    IntParameterAccessor TransitionGroup::*mode;
    DoubleParameterAccessor TransitionGroup::*percent;
    DoubleParameterAccessor TransitionGroup::*value;
};

const TransitionMarkup::PairMembers& TransitionMarkup::MembersOf(int pair) {
    static const std::array<PairMembers, 4> members{{
        {L"AdaptiveMinDistancePercentToggle", &TransitionGroup::AdaptiveMinDistanceParams, &TransitionGroup::AdaptiveMinDistancePercent,
         &TransitionGroup::AdaptiveMinDistanceValue},
        {L"OutGroupMinDistancePercentToggle", &TransitionGroup::OutGroupMinDistanceParams, &TransitionGroup::OutGroupMinDistancePercent,
         &TransitionGroup::OutGroupMinDistanceValue},
        {L"LayerOutGroupMinDistancePercentToggle", &TransitionGroup::LayerOutGroupMinDistanceParams,
         &TransitionGroup::LayerOutGroupMinDistancePercent, &TransitionGroup::LayerOutGroupMinDistanceValue},
        {L"AreaLargeExtMinDistancePercentToggle", &TransitionGroup::AreaLargeExtMinDistanceParams,
         &TransitionGroup::AreaLargeExtMinDistancePercent, &TransitionGroup::AreaLargeExtMinDistanceValue},
    }};
    return members[static_cast<size_t>(pair)];
}

DoubleValue TransitionMarkup::toolDiameterInMillimetres() {
    return DoubleValue(getToolDiameter().GetValueAs(KVUnits::Millimeter), KVUnits::Millimeter);
}

double TransitionMarkup::toolDiameterIn(const kvpf::NumericInputControl* input) {
    return getToolDiameter().GetValueAs(input->GetUnit());
}

// ---------------------------------------------------------------- building

kvpf::SelectControl* TransitionMarkup::addTypeSelect(StrategyFormBuilder& builder, const IntParameterAccessor& parameter) {
    kvpf::SelectControl* select = builder.AddSelect(parameter);
    // Through the interface, so that the expander's wrapper refreshes the tab too.
    SubscribeEvent(select->OnIndexChanged(), [this](int) { updateMarkupDialog(); });
    return select;
}

void TransitionMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    TransitionAccessor accessor = getTransitionAccessor();
    TransitionGroup& g = *accessor.Get();
    auto in = [&builder](kvpf::BaseControl* container) { return builder.CreateSubBuilder({}, container); };
    auto zeroMin = [](kvpf::NumericInputControl* input, bool variables) {
        input->SetMin(0.0, false);
        if (variables) input->SetAllowVariable(true);
        return input;
    };

    c_.frame = Frame(AddFrame(builder, L"Frame"), L"Frame");
    StrategyFormBuilder inPage = in(c_.frame);
    c_.transitionType = addTypeSelect(inPage, g.TransitionType);
    c_.movementType = inPage.AddSelect(g.MovementType);

    c_.adaptiveFrame = Frame(AddFrame(c_.frame, L"AdaptiveFrame"), L"AdaptiveFrame");
    kvpf::GroupControl* adaptiveGroup = AddGroup(c_.adaptiveFrame, L"AdaptiveGroup", 1);
    adaptiveGroup->SetLabelPosition(kLabelAbove);
    adaptiveGroup->SetLabel(MillingTransitionText(L"AdaptiveGroup"));
    adaptiveGroup->SetHintText(MillingTransitionText(L"AdaptiveGroup.Hint"));
    StrategyFormBuilder inAdaptiveGroup = in(adaptiveGroup);
    c_.adaptiveGap = zeroMin(inAdaptiveGroup.AddNumericInput(g.AdaptiveGap), true);
    c_.adaptiveLength = zeroMin(inAdaptiveGroup.AddNumericInput(g.AdaptiveLength), true);
    StrategyFormBuilder inAdaptive = in(c_.adaptiveFrame);
    c_.adaptiveRadius = zeroMin(inAdaptive.AddNumericInput(g.AdaptiveRadius), true);
    {
        kvpf::GridControl* grid = AddGrid(inAdaptive, L"AdaptiveMinDistanceGrid", 1, 4);
        grid->SetWidthRatio({0.0, 0.5, 0.0, 0.5});
        grid->SetLabelPosition(kLabelAbove);
        grid->SetLabel(DescriptorName(g.AdaptiveMinDistanceValue) + L":");
        grid->SetHintText(DescriptorHint(g.AdaptiveMinDistanceValue));
        buildPair(builder, grid, 0, AdaptivePair);
    }

    kvpf::GridControl* groups = AddGrid(inPage, L"Grid", 1, 2);
    groups->SetWidthRatio({0.5, 0.5});
    c_.inGroupFrame = Frame(AddFrame(groups->Cell(0, 0), L"InGroupFrame"), L"InGroupFrame");
    c_.outGroupFrame = Frame(AddFrame(groups->Cell(0, 1), L"OutGroupFrame"), L"OutGroupFrame");
    StrategyFormBuilder inInGroup = in(c_.inGroupFrame);
    c_.inGroupTransitionType = addTypeSelect(inInGroup, g.InGroupTransitionType);
    c_.inGroupMovementType = inInGroup.AddSelect(g.InGroupMovementType);
    StrategyFormBuilder inOutGroup = in(c_.outGroupFrame);
    c_.outGroupTransitionType = addTypeSelect(inOutGroup, g.OutGroupTransitionType);
    c_.outGroupMovementType = inOutGroup.AddSelect(g.OutGroupMovementType);
    buildMinDistanceGrid(builder, c_.outGroupFrame, L"OutGroupMinDistanceGrid", L"OutGroupMinDistanceLabel", OutGroupPair);
    c_.outGroupExtGrid = AddGrid(inOutGroup, L"OutGroupExtMinDistanceGrid", 1, 1);
    c_.outGroupExtValue = buildSingleInput(builder, c_.outGroupExtGrid, g.OutGroupExtMinDistanceValue);

    c_.layerFrame = Frame(AddFrame(builder, L"LayerFrame"), L"LayerFrame");
    StrategyFormBuilder inLayer = in(c_.layerFrame);
    c_.layerTransitionType = addTypeSelect(inLayer, g.LayerTransitionType);
    c_.layerMovementType = inLayer.AddSelect(g.LayerMovementType);
    kvpf::GridControl* layerGroups = AddGrid(inLayer, L"LayerGrid", 1, 2);
    layerGroups->SetWidthRatio({0.5, 0.5});
    c_.layerInGroupFrame = Frame(AddFrame(layerGroups->Cell(0, 0), L"LayerInGroupFrame"), L"LayerInGroupFrame");
    c_.layerOutGroupFrame = Frame(AddFrame(layerGroups->Cell(0, 1), L"LayerOutGroupFrame"), L"LayerOutGroupFrame");
    StrategyFormBuilder inLayerIn = in(c_.layerInGroupFrame);
    c_.layerInGroupTransitionType = addTypeSelect(inLayerIn, g.LayerInGroupTransitionType);
    c_.layerInGroupMovementType = inLayerIn.AddSelect(g.LayerInGroupMovementType);
    StrategyFormBuilder inLayerOut = in(c_.layerOutGroupFrame);
    c_.layerOutGroupTransitionType = addTypeSelect(inLayerOut, g.LayerOutGroupTransitionType);
    c_.layerOutGroupMovementType = inLayerOut.AddSelect(g.LayerOutGroupMovementType);
    buildMinDistanceGrid(builder, c_.layerOutGroupFrame, L"LayerOutGroupMinDistanceGrid",
                         L"LayerOutGroupMinDistanceLabel", LayerOutGroupPair);
    c_.layerOutGroupExtGrid = AddGrid(inLayerOut, L"LayerOutGroupExtMinDistanceGrid", 1, 1);
    c_.layerOutGroupExtValue = buildSingleInput(builder, c_.layerOutGroupExtGrid, g.LayerOutGroupExtMinDistanceValue);

    c_.areaFrame = Frame(AddFrame(builder, L"AreaFrame"), L"AreaFrame");
    StrategyFormBuilder inArea = in(c_.areaFrame);
    c_.areaTransitionType = addTypeSelect(inArea, g.AreaTransitionType);
    c_.areaMovementType = inArea.AddSelect(g.AreaMovementType);
    kvpf::GridControl* areas = AddGrid(inArea, L"AreaGrid", 1, 2);
    areas->SetWidthRatio({0.5, 0.5});
    c_.areaSmallFrame = Frame(AddFrame(areas->Cell(0, 0), L"AreaSmallFrame"), L"AreaSmallFrame");
    c_.areaLargeFrame = Frame(AddFrame(areas->Cell(0, 1), L"AreaLargeFrame"), L"AreaLargeFrame");
    StrategyFormBuilder inSmall = in(c_.areaSmallFrame);
    c_.areaSmallTransitionType = addTypeSelect(inSmall, g.AreaSmallTransitionType);
    c_.areaSmallMovementType = inSmall.AddSelect(g.AreaSmallMovementType);
    StrategyFormBuilder inLarge = in(c_.areaLargeFrame);
    c_.areaLargeTransitionType = addTypeSelect(inLarge, g.AreaLargeTransitionType);
    c_.areaLargeMovementType = inLarge.AddSelect(g.AreaLargeMovementType);
    c_.areaLargeMinGrid = AddGrid(inLarge, L"AreaLargeMinDistanceGrid", 1, 1);
    c_.areaLargeMinValue = buildSingleInput(builder, c_.areaLargeMinGrid, g.AreaLargeMinDistanceValue);
    buildMinDistanceGrid(builder, c_.areaLargeFrame, L"AreaLargeExtMinDistanceGrid", L"AreaLargeExtMinDistanceLabel",
                         AreaLargeExtPair);

    hideUnsupportedItems();
}

kvpf::GridControl* TransitionMarkup::buildMinDistanceGrid(StrategyFormBuilder& builder, kvpf::BaseControl* frame,
                                                          const CString& name, const CString& labelName, int pair) {
    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, frame);
    kvpf::GridControl* grid = AddGrid(inFrame, name, 1, 5);
    grid->SetWidthRatio({0.0, 0.0, 0.5, 0.0, 0.5});
    TransitionAccessor accessor = getTransitionAccessor();
    const DoubleParameterAccessor& value = accessor.Get()->*MembersOf(pair).value;
    kvpf::StaticTextControl* label = AddStaticText(grid->Cell(0, 0), labelName);
    label->SetText(DescriptorName(value) + L":");
    label->SetHintText(DescriptorHint(value));
    buildPair(builder, grid, 1, pair);
    return grid;
}

kvpf::NumericInputControl* TransitionMarkup::buildSingleInput(StrategyFormBuilder& builder, kvpf::GridControl* grid,
                                                              const DoubleParameterAccessor& parameter) {
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, grid);
    kvpf::NumericInputControl* input = inGrid.AddNumericInput(parameter, [this] { return toolDiameterInMillimetres(); });
    grid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(input));
    input->SetMin(0.0, false);
    return input;
}

TransitionMarkup::DistancePair& TransitionMarkup::buildPair(StrategyFormBuilder& builder, kvpf::GridControl* grid,
                                                            int firstCell, int pair) {
    const PairMembers& m = MembersOf(pair);
    DistancePair& d = c_.pairs[static_cast<size_t>(pair)];
    TransitionAccessor accessor = getTransitionAccessor();
    TransitionGroup& g = *accessor.Get();
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, grid);
    d.grid = grid;

    d.percentToggle = AddLockToggle(grid->Cell(0, firstCell), m.percentToggleName, DescriptorHint(g.*m.percent));
    SubscribeEvent(d.percentToggle->OnLockedChanged(),
                   [this, pair](kvpf::CheckState state) { onPercentToggleLockChanged(pair, state); });

    d.percentInput = inGrid.AddNumericInput(g.*m.percent);
    grid->Cell(0, firstCell + 1).SetContent(static_cast<kvpf::BaseControl*>(d.percentInput));
    d.percentInput->SetFakeUnit(L"%");
    d.percentInput->SetMin(0.0, false);
    d.percentInput->SetAllowVariable(true);
    d.percentInput->SetLabelPosition(kLabelBeside);
    SubscribeEvent(d.percentInput->OnValueChanged(), [this, pair](double) { onPercentChanged(pair); });

    d.valueToggle = AddLockToggle(grid->Cell(0, firstCell + 2), kValueToggleName, DescriptorHint(g.*m.value));
    SubscribeEvent(d.valueToggle->OnLockedChanged(),
                   [this, pair](kvpf::CheckState state) { onValueToggleLockChanged(pair, state); });

    d.valueInput = inGrid.AddNumericInput(g.*m.value);
    grid->Cell(0, firstCell + 3).SetContent(static_cast<kvpf::BaseControl*>(d.valueInput));
    d.valueInput->SetLabelPosition(kLabelBeside);
    d.valueInput->SetMin(0.0, false);
    d.valueInput->SetAllowVariable(true);
    d.valueInput->SetDefaultValue(2.0 * toolDiameterIn(d.valueInput), d.valueInput->GetUnit());
    SubscribeEvent(d.valueInput->OnValueChanged(), [this, pair](double) { onValueChanged(pair); });

    // Raises the lock handlers, which enable the input of the locked toggle.
    const bool byPercent = (g.*m.mode).GetValue() == kToolDiameterPercent;
    d.percentToggle->SetLocked(byPercent);
    d.valueToggle->SetLocked(!byPercent);
    return d;
}

// ---------------------------------------------------------------- pairs

// One of the two toggles is always locked: the locked one says which input is typed.
void TransitionMarkup::onPercentToggleLockChanged(int pair, kvpf::CheckState) {
    DistancePair& d = c_.pairs[static_cast<size_t>(pair)];
    if (!d.percentToggle->IsLocked()) {
        kvpf::SuppressUserEventsScope quiet(d.percentToggle);
        d.percentToggle->SetLocked(true);
        return;
    }
    TransitionAccessor accessor = getTransitionAccessor();
    (accessor.Get()->*MembersOf(pair).mode).SetValue(kToolDiameterPercent);
    {
        kvpf::SuppressUserEventsScope quiet(d.valueToggle);
        d.valueToggle->SetLocked(false);
    }
    d.valueInput->SetEnabled(false);
    d.percentInput->SetEnabled(true);
}

void TransitionMarkup::onValueToggleLockChanged(int pair, kvpf::CheckState) {
    DistancePair& d = c_.pairs[static_cast<size_t>(pair)];
    if (!d.valueToggle->IsLocked()) {
        kvpf::SuppressUserEventsScope quiet(d.valueToggle);
        d.valueToggle->SetLocked(true);
        return;
    }
    TransitionAccessor accessor = getTransitionAccessor();
    (accessor.Get()->*MembersOf(pair).mode).SetValue(kValue);
    {
        kvpf::SuppressUserEventsScope quiet(d.percentToggle);
        d.percentToggle->SetLocked(false);
    }
    d.valueInput->SetEnabled(true);
    d.percentInput->SetEnabled(false);
}

void TransitionMarkup::onPercentChanged(int pair) {
    DistancePair& d = c_.pairs[static_cast<size_t>(pair)];
    if (updating_ || !d.percentInput->IsEnabled()) return;
    SetControlValue(updating_, d.valueInput, toolDiameterIn(d.valueInput) * d.percentInput->GetValue() / 100.0);
}

void TransitionMarkup::onValueChanged(int pair) {
    DistancePair& d = c_.pairs[static_cast<size_t>(pair)];
    if (updating_ || !d.valueInput->IsEnabled()) return;
    bringPairIntoStep(pair);
}

// The input that is not typed follows the typed one.
void TransitionMarkup::bringPairIntoStep(int pair) {
    DistancePair& d = c_.pairs[static_cast<size_t>(pair)];
    const double diameter = toolDiameterIn(d.valueInput);
    if (d.valueInput->IsEnabled()) {
        const bool zero = diameter > -kEps && diameter < kEps;
        SetControlValue(updating_, d.percentInput, zero ? 0.0 : d.valueInput->GetValue() * 100.0 / diameter);
    } else {
        SetControlValue(updating_, d.valueInput, diameter * d.percentInput->GetValue() / 100.0);
    }
}

// ---------------------------------------------------------------- refresh

void TransitionMarkup::updateMarkupDialog() {
    if (!isBuilt()) return;
    const int k = getStrategyKind();
    const int s = getStrategyScheme();
    const std::optional<int> p = getPassForm();
    const int n = getNumberOfPasses().value_or(1);
    const bool adaptive = p == kAdaptivePasses;
    const bool cycloid = p == kCycloidPasses;

    c_.transitionType->SetVisible(adaptive ? k != ConstantCusp : (k == Face || (k == TwoAxisProfile && s == 2)));
    c_.movementType->SetVisible(k == TwoAxisProfile && s == 2 && Shows(c_.transitionType, kWorkPlane));
    c_.adaptiveFrame->SetVisible(adaptive);
    bool groups = false;
    switch (k) {
    case Rough: groups = !c_.transitionType->IsVisible(); break;
    case ConstantCusp:
    case Plunge: groups = true; break;
    // A two-axis rough links its passes by the layer and area pairs alone,
    // and a profile takes no group pairs either.
    case TwoAxisProfile: groups = false; break;
    default: break;
    }
    c_.inGroupFrame->SetVisible(groups);
    c_.outGroupFrame->SetVisible(groups);

    bool pageHidden = false;
    switch (k) {
    case Rough: pageHidden = cycloid && s != 1; break;
    case ConstantCusp: pageHidden = cycloid && s == 7 && n <= 1; break;
    case ThreeAxisProfile: pageHidden = cycloid; break;
    case TwoAxisProfile: pageHidden = s != 1 && ((s == 2 && n <= 1) || cycloid); break;
    default: break;
    }
    c_.frame->SetVisible(!pageHidden && (c_.transitionType->IsVisible() || c_.movementType->IsVisible() ||
                                         c_.adaptiveFrame->IsVisible() || groups));

    refreshGroups(k, s, p, n);
    refreshLayers(k, s, p, n);
    refreshLayerTexts(k, s);
    refreshAreas(k, s, p);

    for (int pair = 0; pair < static_cast<int>(c_.pairs.size()); ++pair) bringPairIntoStep(pair);
    const DoubleValue diameter = toolDiameterInMillimetres();
    for (kvpf::NumericInputControl* input : {c_.areaLargeMinValue, c_.outGroupExtValue, c_.layerOutGroupExtValue})
        input->SetDefaultValue(diameter.GetValue(), KVUnits::Millimeter);
}

void TransitionMarkup::refreshGroups(int k, int s, std::optional<int> p, int) {
    kvpf::SelectControl* in = c_.inGroupTransitionType;
    kvpf::SelectControl* out = c_.outGroupTransitionType;
    const bool equidistant = p == kEquidistantPasses;
    if (k == Rough) {
        const bool layered = s != 1 && s != 3;
        in->SetItemVisible(kClearancePlane, layered);
        in->SetItemVisible(kNextLayer, layered);
        out->SetItemVisible(kNextLayer, s != 1);
        out->SetItemVisible(kClearancePlane, layered);
        if (!layered) {
            if (Shows(in, kClearancePlane) || Shows(in, kNextLayer)) in->SetIndexByCustomId(kStartEndPoint);
            if (Shows(out, kClearancePlane) || (s == 1 && Shows(out, kNextLayer))) out->SetIndexByCustomId(kStartEndPoint);
        }
    } else if (k == TwoAxisProfile) {
        in->SetItemVisible(kNextLayer, s != 1);
        out->SetItemVisible(kNextLayer, s != 1);
        if (s == 1) {
            if (Shows(in, kNextLayer)) in->SetIndexByCustomId(kWorkPlane);
            if (Shows(out, kNextLayer)) out->SetIndexByCustomId(kWorkPlane);
        }
    }
    // Read after the replacements above, so that a second refresh changes nothing.
    kvpf::SelectControl* inMove = c_.inGroupMovementType;
    kvpf::SelectControl* outMove = c_.outGroupMovementType;
    inMove->SetVisible(Shows(in, kWorkPlane));
    outMove->SetVisible(Shows(out, kWorkPlane));
    if (k != ConstantCusp) {
        inMove->SetItemVisible(kSurface, s != 1);
        outMove->SetItemVisible(kSurface, s != 1);
    }
    if (k == Rough) inMove->SetItemVisible(kArc, s == 1 || equidistant);
    if (s == 1) {
        if (Shows(inMove, kSurface)) Reset(inMove);
        if (Shows(outMove, kSurface)) Reset(outMove);
    } else if (!equidistant && Shows(inMove, kArc)) {
        Reset(inMove);
    }
    if (!inMove->IsVisible()) Reset(inMove);
    if (!outMove->IsVisible()) Reset(outMove);

    bool minGrid = true;
    if (k == Rough) minGrid = (s == 1 && equidistant) || (s != 1 && s != 3 && s != 4);
    else if (k == TwoAxisProfile) minGrid = false;
    c_.pairs[OutGroupPair].grid->SetVisible(minGrid);
    c_.outGroupExtGrid->SetVisible(false);
}

void TransitionMarkup::refreshLayers(int k, int s, std::optional<int> p, int n) {
    kvpf::SelectControl* type = c_.layerTransitionType;
    kvpf::SelectControl* move = c_.layerMovementType;
    const bool cycloid = p == kCycloidPasses;
    bool groupFrames = false;
    if (k == Rough) {
        type->SetVisible(s == 1 || s == 3 || (s == 2 && cycloid));
        const bool nextLayer = s != 1 && !cycloid;
        type->SetItemVisible(kNextLayer, nextLayer);
        if (!nextLayer && Shows(type, kNextLayer)) type->SetIndexByCustomId(kStartEndPoint);
        move->SetVisible((s == 1 || s == 3) && !cycloid && Shows(type, kWorkPlane));
        move->SetItemVisible(kSurface, s != 1);
        if (s == 1 && Shows(move, kSurface)) Reset(move);
        if (!move->IsVisible()) Reset(move);
        groupFrames = (s == 2 || s == 4) && !cycloid && p != kAdaptivePasses;
    } else if (k == ConstantCusp) {
        type->SetVisible(false);
        move->SetVisible(Shows(type, kWorkPlane));
        groupFrames = true;
    } else {
        const bool c = k == TwoAxisProfile ? (s == 1 || (s == 2 && n <= 1) || cycloid) : cycloid;
        type->SetVisible(k == Plunge || c);
        move->SetVisible(c && Shows(type, kWorkPlane));
        type->SetItemVisible(kClearancePlane, k == Plunge);
        type->SetItemVisible(kNextLayer, !(k == TwoAxisProfile && cycloid));
        if (k == ThreeAxisProfile) groupFrames = !cycloid;
        else if (k == Face || k == TwoAxisProfile) groupFrames = s == 2 && n > 1 && !cycloid;
        c_.layerInGroupTransitionType->SetItemVisible(kClearancePlane, k != ThreeAxisProfile && k != TwoAxisProfile);
        c_.layerOutGroupTransitionType->SetItemVisible(kClearancePlane, k != ThreeAxisProfile);
    }
    c_.layerInGroupFrame->SetVisible(groupFrames);
    c_.layerOutGroupFrame->SetVisible(groupFrames);

    ShowOrReset(c_.layerInGroupMovementType, Shows(c_.layerInGroupTransitionType, kWorkPlane));
    ShowOrReset(c_.layerOutGroupMovementType, Shows(c_.layerOutGroupTransitionType, kWorkPlane));

    const bool anyChild = groupFrames || type->IsVisible() || move->IsVisible();
    if (k == ConstantCusp) {
        c_.pairs[LayerOutGroupPair].grid->SetVisible(false);
        c_.layerOutGroupExtGrid->SetVisible(s == 6);
        c_.layerFrame->SetVisible(!(s == 7 || (s == 5 && (p == kEquidistantPasses || p == kSpiralPasses))) && anyChild);
    } else {
        c_.pairs[LayerOutGroupPair].grid->SetVisible(true);
        c_.layerOutGroupExtGrid->SetVisible(false);
        c_.layerFrame->SetVisible(!(k == Face || (k == Rough && s == 3)) && anyChild);
    }
}

// Three-axis profiles and the fourth rough scheme cut passes and layers
// together; with the built-in texts of the program's home country their
// layer texts say so.
void TransitionMarkup::refreshLayerTexts(int k, int s) {
    if (Kernel::COUNTRY() != Kernel::Country::Russia) return;
    if (k == ThreeAxisProfile) {
        c_.layerInGroupTransitionType->SetHintText(MillingTransitionText(L"PassLayerInGroupTransitionType.Hint"));
        c_.layerInGroupMovementType->SetHintText(MillingTransitionText(L"PassLayerInGroupMovementType.Hint"));
        c_.layerOutGroupTransitionType->SetHintText(MillingTransitionText(L"PassLayerOutGroupTransitionType.Hint"));
        c_.layerOutGroupMovementType->SetHintText(MillingTransitionText(L"PassLayerOutGroupMovementType.Hint"));
        const CString threshold = MillingTransitionText(L"PassLayerOutGroupMinDistance.Hint");
        c_.pairs[LayerOutGroupPair].valueInput->SetHintText(threshold);
        c_.pairs[LayerOutGroupPair].percentInput->SetHintText(threshold);
    }
    if (k == ThreeAxisProfile || (k == Rough && s == 4)) {
        c_.layerFrame->SetHeaderText(MillingTransitionText(L"PassLayerFrame"));
        c_.layerFrame->SetHintText(MillingTransitionText(L"PassLayerFrame"));
    } else {
        SetHeaderAndHint(c_.layerFrame, L"LayerFrame");
    }
}

void TransitionMarkup::refreshAreas(int k, int s, std::optional<int> p) {
    const bool cycloid = p == kCycloidPasses;
    c_.areaFrame->SetVisible(!(k == Rough && cycloid));
    kvpf::SelectControl* type = c_.areaTransitionType;
    bool typeVisible = false;
    bool sizeFrames = false;
    switch (k) {
    case Rough:
        typeVisible = s == 1 || s == 3;
        sizeFrames = s == 2 || s == 4;
        break;
    case Face:
    case TwoAxisProfile: typeVisible = true; break;
    default: sizeFrames = true; break;
    }
    type->SetVisible(typeVisible);
    c_.areaSmallFrame->SetVisible(sizeFrames);
    c_.areaLargeFrame->SetVisible(sizeFrames);
    if (k == ConstantCusp) {
        c_.areaMovementType->SetVisible(false);
    } else {
        c_.areaMovementType->SetItemVisible(kSurface, k == TwoAxisProfile && !cycloid);
        ShowOrReset(c_.areaMovementType, typeVisible && Shows(type, kWorkPlane));
    }
    for (auto [sizeType, sizeMove] : {std::pair{c_.areaSmallTransitionType, c_.areaSmallMovementType},
                                      std::pair{c_.areaLargeTransitionType, c_.areaLargeMovementType}}) {
        sizeType->SetItemVisible(kClearancePlane, k != ThreeAxisProfile);
        ShowOrReset(sizeMove, Shows(sizeType, kWorkPlane));
    }
    c_.areaLargeMinGrid->SetVisible(k == Rough ? s == 1 : (k == ConstantCusp || k == ThreeAxisProfile));
    c_.pairs[AreaLargeExtPair].grid->SetVisible(k == Rough ? s != 1 : k == Plunge);
}

// ---------------------------------------------------------------- items

void TransitionMarkup::hideUnsupportedItemsOf(int kind) {
    if (!isBuilt()) return;
    c_.inGroupMovementType->SetItemVisible(kArc, false);
    const std::array<kvpf::SelectControl*, 6> moves{c_.inGroupMovementType,      c_.outGroupMovementType,
                                                    c_.layerInGroupMovementType, c_.layerOutGroupMovementType,
                                                    c_.areaSmallMovementType,    c_.areaLargeMovementType};
    const std::array<kvpf::SelectControl*, 6> types{c_.inGroupTransitionType,      c_.outGroupTransitionType,
                                                    c_.layerInGroupTransitionType, c_.layerOutGroupTransitionType,
                                                    c_.areaSmallTransitionType,    c_.areaLargeTransitionType};
    if (kind == ConstantCusp) {
        for (kvpf::SelectControl* select : types) select->SetItemVisible(kNextLayer, false);
        return;
    }
    for (kvpf::SelectControl* select : moves) select->SetItemVisible(kStep, false);
    if (kind != Rough) c_.layerMovementType->SetItemVisible(kSurface, false);
}

}  // namespace Kavri::Cam::MW::UI::Milling
