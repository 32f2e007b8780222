#pragma once
// The rows of one position of an entry-and-exit page, alike over holes and on
// a lathe: a frame with the entry or exit kind and the use box, a grid of the
// picked element with its warning, one input per coordinate with its inherit
// button and the movement sequence, then the marker's look. The family's
// markup answers the rows' events through the hooks.

#include "kavri/host/Units.h"
#include "ui/framework/EntryExitPosition.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/SceneMarkers.h"

#include <cstddef>
#include <functional>

namespace Kavri::Cam::MW::UI {

struct EntryExitPositionHooks {
    std::function<void()> onKindChanged = {};
    std::function<void()> onUseChanged = {};
    std::function<void()> onObjectRemoved = {};
    std::function<void()> onObjectCreated = {};
    std::function<void(size_t coordinate)> onCoordinateChanged = {};
    std::function<void(size_t coordinate)> onInheritClicked = {};
    std::function<void(kvpf::NumericInputControl* input)> onCoordinateFocused = {};
    // Empty: the sequence is not watched.
    std::function<void()> onSequenceChanged = {};
    // Runs once the frame stands, before its rows; empty: nothing.
    std::function<void()> onFrameAdded = {};
};

struct EntryExitPositionLook {
    // The frame's texts and the marker look's.
    std::function<CString(const CString&)> text = {};
    // The warning's hint.
    std::function<CString(const CString&)> warningText = {};
    // The coordinate inputs show 0 mm as their default.
    bool zeroDefaults = false;
    MarkerLookOptions marker = {};
};

template <class G, size_t N>
void BuildEntryExitPosition(Cam::UI::StrategyFormBuilder& builder, G& group, const EntryExitPositionMembers<G, N>& m,
                            EntryExitPositionControls<N>& c, int colour, const EntryExitPositionLook& look,
                            const EntryExitPositionHooks& hooks) {
    const CString prefix(m.prefix);
    const kvpf::Image inheritedImage = kvpf::Image::FromResourceIcon(kInheritedIcon, 16);

    c.frame = AddFrame(builder, prefix + L"Frame");
    c.frame->SetHeaderText(look.text(prefix + L"Frame"));
    c.frame->SetHintText(look.text(prefix + L"Frame.Hint"));
    if (hooks.onFrameAdded) hooks.onFrameAdded();

    Cam::UI::StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, c.frame);
    c.kind = inFrame.AddSelect(group.*m.kind);
    c.use = inFrame.AddCheckBox(group.*m.use);
    c.use->SetLabelPositionOverride(kLabelBeside);
    // The element's row, one row a coordinate, the sequence's row.
    c.grid = AddGrid(inFrame, prefix + L"Grid", static_cast<int>(N) + 2, 2);
    c.grid->SetWidthRatio({1.0, 0.0});

    Cam::UI::StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, c.grid);
    c.element = inGrid.AddObjectSelect(group.*m.element);
    c.grid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c.element));
    c.element->SetAllowUserCreate(true);
    c.element->SetCreationCommand(kCreationCommand);
    c.element->SetAllowUserRemove(false);
    c.element->SetAllowUserClear(true);
    c.warning = AddStaticText(c.grid->Cell(0, 1), prefix + L"Warning");
    c.warning->SetIcon(kvpf::Image::FromResourceIcon(kWarningIcon, 16));
    c.warning->SetVisible(false);
    c.warning->SetHintText(look.warningText(prefix + L"Warning.Hint"));
    for (size_t a = 0; a < N; ++a) {
        kvpf::NumericInputControl* input = inGrid.AddNumericInput(group.*m.coordinates[a]);
        c.inputs[a] = input;
        kvpf::GridCell& cell = c.grid->Cell(static_cast<int>(a) + 1, 0);
        cell.SetContent(static_cast<kvpf::BaseControl*>(input));
        cell.SetColumnSpan(2);
        if (look.zeroDefaults) input->SetDefaultValue(0.0, Millimetre());
        input->SetAllowVariable(true);
        c.inheritButtons[a] = input->AddAdditionalButton(L"Inherit", inheritedImage, CString());
        input->SetAdditionalButtonText(c.inheritButtons[a], TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
    }
    c.sequence = inGrid.AddSelect(group.*m.sequence);
    c.grid->Cell(static_cast<int>(N) + 1, 0).SetContent(static_cast<kvpf::BaseControl*>(c.sequence));
    c.grid->Cell(static_cast<int>(N) + 1, 0).SetColumnSpan(2);

    static_cast<MarkerLookControls&>(c) = AddMarkerLook(builder, inFrame, prefix, look.text, group.*m.size, group.*m.color,
                                                        group.*m.symbol, colour, look.marker);

    c.kind->OnIndexChanged() += [hook = hooks.onKindChanged](int) { hook(); };
    c.use->OnCheckedChanged() += [hook = hooks.onUseChanged](bool) { hook(); };
    c.element->OnObjectRemove() += [hook = hooks.onObjectRemoved](const std::vector<GenericObjectInfo>&) { hook(); };
    c.element->OnObjectCreate() += hooks.onObjectCreated;
    for (size_t a = 0; a < N; ++a) {
        kvpf::NumericInputControl* input = c.inputs[a];
        input->OnValueChanged() += [hook = hooks.onCoordinateChanged, a](double) { hook(a); };
        input->OnAdditionalButtonClick(c.inheritButtons[a]) += [hook = hooks.onInheritClicked, a] { hook(a); };
        input->OnGotFocus() += [hook = hooks.onCoordinateFocused, input] { hook(input); };
    }
    if (hooks.onSequenceChanged) c.sequence->OnIndexChanged() += [hook = hooks.onSequenceChanged](int) { hook(); };
    FollowMarkerLook(c, c.ball);
}

}  // namespace Kavri::Cam::MW::UI
