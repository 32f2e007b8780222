#pragma once
// The warnings beside a strategy page's total depth and depth step when the
// machining's tool cannot reach that deep: what the tool's logic tells of its
// lengths, the warning lines (translated formats, checked against the
// built-in ones before use) and the warning button that shows them.

#include "kavri/forms/Controls.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/win/CString.h"

#include <optional>

namespace Kavri::Cam {
class Tool;
}

namespace Kavri::Cam::MW::UI::Milling {

// The host's warning icon of the button every such input carries as its
// additional button 0.
inline constexpr int kToolWarningIcon = 4152;

// What limits the depths a tool reaches, in millimetres. A length the tool's
// logic does not tell stays empty and is no limit to warn about.
struct ToolReach {
    std::optional<double> length;      // the whole cutting length
    std::optional<double> workLength;  // what it can cut to
    std::optional<double> usedLength;  // the length in use, when the tool says it is in force
    double height = 0.0;               // out of the holder
    bool heldOrExtended = false;       // the height counts only with a holder or an extension
};

ToolReach AskToolReach(Tool& tool);

// The lines over a total depth (height, length, used length), each ending in
// a line break, followed by the collision note; empty when the tool reaches.
CString TotalDepthWarnings(const ToolReach& reach, double totalDepthMm);
// The line over a depth step (work length) and the collision note, or empty.
CString DepthStepWarnings(const ToolReach& reach, double depthStepMm);

// Whether there is a tool and its logic is the one named (all 16 bytes).
bool IsToolOfLogic(const Tool* tool, const UniqueIdentifier& logic);

// Adds the warning button "!ToolWarning" (empty tool-tip).
void AddToolWarningButton(kvpf::NumericInputControl* input);
// The text as the button's tool-tip; the button is shown exactly when there is one.
void ShowToolWarning(kvpf::NumericInputControl* input, const CString& text);

}  // namespace Kavri::Cam::MW::UI::Milling
