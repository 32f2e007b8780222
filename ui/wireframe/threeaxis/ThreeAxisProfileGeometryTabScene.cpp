// The three-axis profile geometry page in the scene: the arrows that show and
// flip the direction of each picked wire, the joined runs of the selected
// row, the start-point handles and the pick filters of the page's selects.

#include "ui/wireframe/threeaxis/ThreeAxisProfileGeometryTab.h"

#include "engine/framework/ConverterFunctionsChains.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW::Wireframe {

namespace CF = ConverterFunctions;
using KVM::SSE::Vector3d;

namespace {

constexpr int kPathObjectType = 22;
constexpr int kAnyState = 0;

}  // namespace

// ---------------------------------------------------------------- manipulators

void ThreeAxisProfileGeometryTab::UpdateManips(UI::IManipulatorContext& context) {
    mnp3d::IManipHost* host = context.GetManipHost();
    if (host == manipHost) return;
    manipHost = host;
    // What the scene shows of the list, now that there is a scene.
    UpdateWireManip();
    UpdatePointManip();
}

bool ThreeAxisProfileGeometryTab::MarkersShown() const {
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    return form_->GetHeaderPageIndex() == 0 && p.Geometry->SourceGeometry.GetValue() == UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined);
}

void ThreeAxisProfileGeometryTab::UpdateWireManip() {
    wireManips.clear();
    targetArrowManips.clear();
    if (!manipHost || !elementsList) return;
    const int selected = elementsList->GetSelectedRow();
    if (selected < 0) return;
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    if (p.Geometry->SourceGeometry.GetValue() != UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined)) return;
    UI::Milling::AddWireArrowsAndRun(manipHost, p.Geometry->Elements, *context_->GetDocument(), selected,
                                     targetArrowManips, wireManips, [this](int row) { ToggleTargetElementReverse(row); });
}

void ThreeAxisProfileGeometryTab::UpdatePointManip() {
    if (!elementsList) return;
    if (!startPointManips) {
        startPointManips = std::make_unique<UI::Milling::StartPointMarkers>(
            *context_->GetDocument(),
            [this](const std::function<void(UI::Milling::TargetElementList&)>& use) {
                ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
                use(p.Geometry->Elements);
            },
            [this]() -> const MCS* { return DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetMCS(true); });
        // A start point moves along its wire only.
        startPointManips->SetTranslateToPointOffered(false);
    }
    bool userDefined = false;
    {
        ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
        userDefined = p.Geometry->SourceGeometry.GetValue() == UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined);
    }
    // The handles stand for picked wires only; they stay hidden off the geometry page.
    if (!userDefined) {
        SetManipsVisible(false);
        return;
    }
    startPointManips->Update(manipHost);
    SetManipsVisible(MarkersShown());
}

void ThreeAxisProfileGeometryTab::SetManipsVisible(bool visible) {
    if (startPointManips) startPointManips->SetVisible(visible);
}

void ThreeAxisProfileGeometryTab::ToggleTargetElementReverse(int element) {
    std::optional<bool> reversed;
    {
        ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
        reversed = UI::Milling::FlipReverse(p.Geometry->Elements, element);
    }
    if (!reversed) return;
    UI::Milling::TurnArrows(targetArrowManips, element);
    if (startPointManips) startPointManips->OnRowReversed(element);
    UI::Milling::ShowReverseCell(*elementsList, element, threeAxisReverseColumn, *reversed);
}

// ---------------------------------------------------------------- pick filters

void ThreeAxisProfileGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    // Only the select that takes the picks now; the form may ask about another.
    if (!active || !elementsList || !active->IsActive()) return;
    if (active->GetParent() == elementsList) {
        const MCS* mcs = DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetMCS(true);
        const Vector3d axis = CF::GetLcs(mcs).zAxis;
        filters.AddFilter(std::make_shared<Pemlo::ProfileNotParallelAxisCheckFilter>(axis, kAnyState, true));
        filters.AddFilter(std::make_shared<Pemlo::PathNotParallelAxisCheckFilter>(axis, kAnyState, true));
        filters.AddFilter(std::make_shared<Pemlo::FaceNotParallelAxisCheckFilter>(axis, true));
        filters.AddFilter(std::make_shared<Pemlo::EdgeNotParallelAxisCheckFilter>(axis, true));
        filters.AddFilter(std::make_shared<Pemlo::LoopNotParallelAxisCheckFilter>(axis, true));
    } else if (active == areaElementsSelect) {
        filters.SetMode(UI::kFilterSetMode);
        filters.AddFilter(UI::MakeTypeFilter(kPathObjectType));
        filters.AddFilter(UI::MakeTypeFilter(UI::kSurfaceObjectType));
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
        filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
    }
}

}  // namespace Kavri::Cam::MW::Wireframe
