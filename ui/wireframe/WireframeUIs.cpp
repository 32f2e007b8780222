#include "ui/wireframe/WireframeUIs.h"

#include "ui/milling/MillingFormAssembly.h"
#include "ui/milling/expanders/MillingExpanders.h"
#include "ui/wireframe/forms/FacePages.h"
#include "ui/wireframe/forms/ThreeAxisProfilePages.h"
#include "ui/wireframe/forms/TwoAxisProfilePages.h"

namespace Kavri::Cam::MW::Wireframe {
namespace {

using UI::Milling::MillingFormKeys;

// The face form is opened under the three-axis profile form's name and
// captions: the catalogues carry one family of keys for both. Nothing
// downstream is keyed by the form name.
constexpr MillingFormKeys kThreeAxisKeys{
    L"KavriCAM:WireframeThreeAxisProfileStrategyForm",
    L"Geometry",
    L"KavriCAM:WireframeThreeAxisProfileStrategyForm.Geometry",
    L"Strategy",
    L"KavriCAM:WireframeThreeAxisProfileStrategyForm.Strategy",
    L"AuxiliaryTransformations",
    L"KavriCAM:WireframeThreeAxisProfileStrategyForm.AuxiliaryTransformations",
    L"MachiningRegimes",
    L"KavriCAM:WireframeThreeAxisProfileStrategyForm.MachiningRegimes",
    {L"StartAndEnd", L"EntryAndExit", L"Transformation", L"LeadInOut"},
    false,
};

constexpr MillingFormKeys kTwoAxisKeys{
    L"KavriCAM:WireframeTwoAxisProfileStrategyForm",
    L"Geometry",
    L"KavriCAM:WireframeTwoAxisProfileStrategyForm.Geometry",
    L"Strategy",
    L"KavriCAM:WireframeTwoAxisProfileStrategyForm.Strategy",
    L"AuxiliaryTransformation",
    L"KavriCAM:WireframeTwoAxisProfileStrategyForm.AuxiliaryTransformation",
    L"MachiningRegimes",
    L"KavriCAM:WireframeTwoAxisProfileStrategyForm.MachiningRegimes",
    {L"StartAndEnd", L"EntryAndExit", L"Transformation", L"LeadInOut"},
    false,
};

using FacePages = UI::Milling::MillingPages<FaceStrategy, FaceGeometryTab, FaceStrategyTab,
                                            Milling::FaceEntryExitExpander>;

using ThreeAxisProfilePages = UI::Milling::MillingPages<ThreeAxisProfileStrategy, ThreeAxisProfileGeometryTab, ThreeAxisProfileStrategyTab,
                                                        Milling::ThreeAxisEntryExitExpander>;

using TwoAxisProfilePages = UI::Milling::MillingPages<TwoAxisProfileStrategy, TwoAxisProfileGeometryTab, TwoAxisProfileStrategyTab,
                                                      Milling::TwoAxisEntryExitExpander>;

}  // namespace

std::shared_ptr<Cam::UI::BaseStrategyForm> FaceUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return UI::Milling::CreateMillingForm<FacePages>(kThreeAxisKeys, std::move(context));
}

std::shared_ptr<Cam::UI::BaseStrategyForm> ThreeAxisProfileUI::CreateForm(
    std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return UI::Milling::CreateMillingForm<ThreeAxisProfilePages>(kThreeAxisKeys, std::move(context));
}

std::shared_ptr<Cam::UI::BaseStrategyForm> TwoAxisProfileUI::CreateForm(
    std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return UI::Milling::CreateMillingForm<TwoAxisProfilePages>(kTwoAxisKeys, std::move(context));
}

Cam::UI::IStrategyUI* GetFaceUI() {
    static FaceUI ui;
    return &ui;
}

Cam::UI::IStrategyUI* GetThreeAxisProfileUI() {
    static ThreeAxisProfileUI ui;
    return &ui;
}

Cam::UI::IStrategyUI* GetTwoAxisProfileUI() {
    static TwoAxisProfileUI ui;
    return &ui;
}

}  // namespace Kavri::Cam::MW::Wireframe
