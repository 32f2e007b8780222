#include "ui/milling/ToolReachWarnings.h"

#include "kavri/host/Text.h"
#include "kavri/host/Tool.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW::UI::Milling {
namespace {

constexpr const wchar_t* kButton = L"!ToolWarning";

// One warning line: the translated format (the built-in one when the
// translation takes other arguments) with the tool's length in millimetres.
CString WarningLine(const wchar_t* key, const wchar_t* builtIn, double valueMm) {
    const CString translated = TranslateKey(key);
    const CString format = translated == CString(key) ? CString(builtIn) : CheckedFormat(CString(builtIn), translated);
    return FormatString(format.GetString(), valueMm) + CString(L"\n");
}

CString WithCollisionNote(CString text) {
    if (!text.IsEmpty()) text += TranslateKey(L"KavriCAM:MW.Parameters.CollisionsPossible");
    return text;
}

}  // namespace

ToolReach AskToolReach(Tool& tool) {
    constexpr double f = 1000.0;  // metres to millimetres
    ToolReach reach;
    ToolGeometryRequest whole(&tool, 0, ToolGeometryParts::WorkingLength, 0);
    whole.Fill();
    if (whole.length) reach.length = *whole.length * f;
    ToolGeometryRequest work(&tool, 0, ToolGeometryParts::WorkingLength | ToolGeometryParts::UsedLength,
                             ToolPartSide::Cutting);
    work.Fill();
    if (work.length) reach.workLength = *work.length * f;
    if (work.length && work.secondLength && work.usedLengthMode && *work.usedLengthMode != 0)
        reach.usedLength = (*work.secondLength + *work.length) * f;
    reach.height = tool.GetAssemblyProp().GetToolHeight().GetValueAs(KVUnits::Millimeter);
    reach.heldOrExtended = tool.HasHolder() || tool.HasExtension();
    return reach;
}

CString TotalDepthWarnings(const ToolReach& reach, double totalDepthMm) {
    CString text;
    if (reach.heldOrExtended && totalDepthMm - reach.height > kEps)
        text += WarningLine(L"KavriCAM:MW.Parameters.TotalDepthGreaterToolHeight",
                            L"The total depth is greater than the tool's height out of the holder, %.2f mm", reach.height);
    if (reach.length && totalDepthMm - *reach.length > kEps)
        text += WarningLine(L"KavriCAM:MW.Parameters.TotalDepthGreaterToolLength",
                            L"The total depth is greater than the tool's length, %.2f mm", *reach.length);
    if (reach.usedLength && totalDepthMm - *reach.usedLength > kEps)
        text += WarningLine(L"KavriCAM:MW.Parameters.TotalDepthGreaterToolUsedLength",
                            L"The total depth is greater than the tool's used length, %.2f mm", *reach.usedLength);
    return WithCollisionNote(text);
}

CString DepthStepWarnings(const ToolReach& reach, double depthStepMm) {
    CString text;
    if (reach.workLength && depthStepMm - *reach.workLength > kEps)
        text += WarningLine(L"KavriCAM:MW.Parameters.DepthStepGreaterToolWorkLength",
                            L"The depth step is greater than the tool's working length, %.2f mm", *reach.workLength);
    return WithCollisionNote(text);
}

bool IsToolOfLogic(const Tool* tool, const UniqueIdentifier& logic) {
    return tool && tool->GetLogic() && tool->GetLogic()->GetUID() == logic;
}

void AddToolWarningButton(kvpf::NumericInputControl* input) {
    const int button = input->AddAdditionalButton(kButton, kvpf::Image::FromResourceIcon(kToolWarningIcon, 16, -1), CString());
    input->SetAdditionalButtonText(button, TranslateKey(L"KavriCAM:MW.Buttons.ToolReach"));
}

void ShowToolWarning(kvpf::NumericInputControl* input, const CString& text) {
    const int button = input->FindAdditionalButton(kButton);
    if (button < 0) return;
    input->SetAdditionalButtonToolTip(button, text);
    input->SetAdditionalButtonVisible(button, !text.IsEmpty());
}

}  // namespace Kavri::Cam::MW::UI::Milling
