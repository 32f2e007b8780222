#include "ui/trianglebased/TriangleMeshUIs.h"

#include "ui/milling/MillingFormAssembly.h"
#include "ui/milling/expanders/MillingExpanders.h"
#include "ui/trianglebased/ConstantCuspGeometryTab.h"
#include "ui/trianglebased/ConstantCuspStrategyTab.h"
#include "ui/trianglebased/RoughGeometryTab.h"
#include "ui/trianglebased/RoughStrategyTab.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {

using UI::Milling::MillingFormKeys;

// The constant-cusp form keeps the rough form's family of keys (its form
// name and its auxiliary caption name the rough strategy): the catalogues
// carry them so.
constexpr MillingFormKeys kConstantCuspKeys{
    L"KavriCAM:TriangleBasedRoughStrategyForm",
    L"Geometry",
    L"KavriCAM:TriangleBasedRoughStrategyForm.Geometry",
    L"Strategy",
    L"KavriCAM:TriangleBasedRoughStrategyForm.Strategy",
    L"AuxiliaryTransformations",
    L"KavriCAM:MW.TriangeBased.Rough.RoughAuxiliaryTransformation",
    L"MachiningRegimes",
    L"KavriCAM:TriangleBasedRoughStrategyForm.MachiningRegimes",
    {L"StartAndEnd", L"ApproachRetract", L"Transformation", L"LeadInOut"},
    true,
};

constexpr MillingFormKeys kRoughKeys{
    L"KavriCAM:TriangeBasedRough",
    L"RoughGeometry",
    L"KavriCAM:TriangeBasedRough.RoughGeometry",
    L"RoughStrategy",
    L"KavriCAM:TriangeBasedRough.RoughStrategy",
    L"RoughAuxiliaryTransformation",
    L"KavriCAM:TriangeBasedRough.RoughAuxiliaryTransformation",
    L"RoughMachiningFits",
    L"KavriCAM:TriangeBasedRough.RoughMachiningFits",
    {L"StartAndEnd", L"Approach", L"Transformation", L"RoughApproachExit"},
    true,
};

using RoughPages = UI::Milling::MillingPages<RoughStrategy, RoughGeometryTab, RoughStrategyTab,
                                             Milling::RoughEntryExitExpander>;

using ConstantCuspPages = UI::Milling::MillingPages<ConstantCuspStrategy, ConstantCuspGeometryTab, ConstantCuspStrategyTab,
                                                    Milling::ConstantCuspEntryExitExpander>;

}  // namespace

std::shared_ptr<Cam::UI::BaseStrategyForm> RoughUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return UI::Milling::CreateMillingForm<RoughPages>(kRoughKeys, std::move(context));
}

std::shared_ptr<Cam::UI::BaseStrategyForm> ConstantCuspUI::CreateForm(std::shared_ptr<Cam::UI::IStrategyFormContext> context) {
    return UI::Milling::CreateMillingForm<ConstantCuspPages>(kConstantCuspKeys, std::move(context));
}

Cam::UI::IStrategyUI* GetRoughUI() {
    static RoughUI ui;
    return &ui;
}

Cam::UI::IStrategyUI* GetConstantCuspUI() {
    static ConstantCuspUI ui;
    return &ui;
}

}  // namespace Kavri::Cam::MW::TriangleBased
