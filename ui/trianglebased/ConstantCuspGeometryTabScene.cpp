// The constant-cusp geometry page in the scene: the Z-limit box, the arrows
// that show and flip the direction of faces and control wires, the joined
// chains of the selected control rows, the start-point markers, the pick
// filters of its selects and the reaction to the form's header page.

#include "ui/trianglebased/ConstantCuspGeometryTab.h"

#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/framework/ConverterFunctionsChains.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Machining.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/ElementListOperations.h"

namespace Kavri::Cam::MW::TriangleBased {

namespace CF = ConverterFunctions;
using KVM::SSE::Vector3d;
using UI::TranslateKey;

namespace {

constexpr int kArrowColor = 255;
constexpr int kGeometricMode = 4;

}  // namespace

// ---------------------------------------------------------------- geometry of the arrows

std::vector<ConstantCuspGeometryTab::ElementAxis> ConstantCuspGeometryTab::CollectTargetFaceAxes(
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, CKvw32Doc& document) {
    std::vector<ElementAxis> axes;
    const int count = elements.GetCount();
    for (int i = 0; i < count; ++i) {
        const auto entry = elements.GetAt(i);
        if (!entry) continue;
        const GenericObjectInfo info = entry->Element.GetObjectInfo(document);
        const ElemTypes kind = CF::GetElemType(info);
        if (kind != BodyType4 && kind != Face) continue;
        const auto bodies = CF::GetPKBodyInfo(std::vector<GenericObjectInfo>{info}, nullptr);
        if (!bodies) continue;
        for (PKBodyInfo body : bodies) {
            const KV3D::Axis axis = ConstantCuspStrategyAux::GetNormal(body);
            const Vector3d direction = entry->Reverse.GetValue() ? axis.direction * -1.0 : axis.direction;
            axes.push_back({axis.location, direction, i});
            break;
        }
    }
    return axes;
}

// ---------------------------------------------------------------- manipulators

void ConstantCuspGeometryTab::UpdateManips(UI::IManipulatorContext& context) {
    if (!boxManipDriver)
        boxManipDriver =
            UI::Milling::MakeLimitsBox(context, *maxZMarkup, *minZMarkup, [this](mnp3d::DragElem*) { OnBoxDragged(); });
    boxManipDriver->UpdateManip(context);
    manipHost = context.GetManipHost();
    UpdateBoxManipGeometry();
    // What the scene shows of the lists now that there is a scene.
    UpdateWireManipControlGeom();
    UpdateManipTargetGeom();
    UpdatePointManip();
}

void ConstantCuspGeometryTab::OnBoxDragged() {
    if (dynamic_cast<ConstantCuspStrategy*>(context_->GetMachining()->GetStrategy())) UpdateDialogOrModel(false);
}

void ConstantCuspGeometryTab::UpdateManipTargetGeom() {
    targetArrowManips.clear();
    if (!manipHost || !elementsList || elementsList->GetSelectedRow() < 0) return;
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    if (p.Geometry->MachiningGeometry.GetValue() != UI::ChoiceOf(CuspMachiningGeometry::UVCurves)) return;
    for (const ElementAxis& axis : CollectTargetFaceAxes(p.Geometry->Elements, *context_->GetDocument())) {
        auto arrow = std::make_shared<Manipulators::ArrowManip>(manipHost, kvmath::CartesianCoord(2));
        targetArrowManips[axis.element].push_back(arrow);
        arrow->Init();
        arrow->SetAxis(axis.point, axis.direction);
        if (mnp3d::ArrowElem* element = arrow->GetArrow()) {
            element->SetColor(kArrowColor);
            element->SetClickable(true);
            element->SetDraggable(false);
            const int row = axis.element;
            mnp3d::PtrToListOfFuncs<void (*)()>::Connect(element->EvOnClick(), [this, row] { ToggleTargetElementReverse(row); });
            element->SetDrag3DOnClickAlg(nullptr);
        }
    }
}

void ConstantCuspGeometryTab::UpdateWireManipControlGeom() {
    wireManips.clear();
    controlArrowManips.clear();
    if (!manipHost || !controlGeometryList) return;
    const int selected = controlGeometryList->GetSelectedRow();
    if (selected < 0) return;
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    if (p.Geometry->MachiningGeometry.GetValue() != UI::ChoiceOf(CuspMachiningGeometry::UVCurves)) return;
    UI::Milling::AddWireArrowsAndRun(manipHost, p.Geometry->ControlGeometry, *context_->GetDocument(), selected,
                                     controlArrowManips, wireManips, [this](int row) { ToggleControlElementReverse(row); });
}

void ConstantCuspGeometryTab::UpdatePointManip() {
    if (!startPointManips) {
        startPointManips = std::make_unique<UI::Milling::StartPointMarkers>(
            *context_->GetDocument(),
            [this](const std::function<void(UI::Milling::TargetElementList&)>& use) {
                ConstantCuspParametersAccessor p = GetParametersAccessor();
                use(p.Geometry->ControlGeometry);
            },
            [this]() -> const MCS* { return DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetMCS(true); });
    }
    startPointManips->Update(manipHost);
}

void ConstantCuspGeometryTab::SetStartPointValue(int element, int wire, const DoubleValue& value) {
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    UI::Milling::SetStartPointValue(p.Geometry->ControlGeometry, element, wire, value);
}

void ConstantCuspGeometryTab::ToggleTargetElementReverse(int element) {
    std::optional<bool> reversed;
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        reversed = UI::Milling::FlipReverse(p.Geometry->Elements, element);
    }
    if (!reversed) return;
    UI::Milling::TurnArrows(targetArrowManips, element);
    UI::Milling::ShowReverseCell(*elementsList, element, elementsReverseColumn, *reversed);
}

void ConstantCuspGeometryTab::ToggleControlElementReverse(int element) {
    std::optional<bool> reversed;
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        reversed = UI::Milling::FlipReverse(p.Geometry->ControlGeometry, element);
    }
    if (!reversed) return;
    UI::Milling::TurnArrows(controlArrowManips, element);
    if (startPointManips) startPointManips->OnRowReversed(element);
    UI::Milling::ShowReverseCell(*controlGeometryList, element, controlReverseColumn, *reversed);
}

void ConstantCuspGeometryTab::OnControlGeometryUpdated() {
    if (!controlGeometryList) return;
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    if (p.Geometry->MachiningGeometry.GetValue() != UI::ChoiceOf(CuspMachiningGeometry::UVCurves)) return;
    CKvw32Doc& document = *context_->GetDocument();
    const int rows = std::min(controlGeometryList->GetRowCount(), p.Geometry->ControlGeometry.GetCount());
    bool previousEdge = false;
    for (int row = 0; row < rows; ++row) {
        const auto entry = p.Geometry->ControlGeometry.GetAt(row);
        const bool edge = entry && UI::Milling::IsEdgeBetweenFaces(entry->Element.GetObjectInfo(document));
        const bool joinable = row > 0 && edge && previousEdge;
        controlGeometryList->SetCellEditable(row, controlJoiningColumn, joinable);
        if (!joinable && controlGeometryList->GetCellCheck(row, controlJoiningColumn))
            controlGeometryList->SetCellCheck(row, controlJoiningColumn, kvpf::CheckState::Unchecked);
        previousEdge = edge;
    }
    UpdateWireManipControlGeom();
    if (startPointManips) startPointManips->RefreshDirections();
}

// ---------------------------------------------------------------- pick filters

void ConstantCuspGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !machiningGeometrySelect) return;
    int machiningGeometry = 0;
    int controlMode = 0;
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        machiningGeometry = p.Geometry->MachiningGeometry.GetValue();
        controlMode = p.Geometry->ControlGeometryMode.GetValue();
    }
    auto types = [&filters](std::initializer_list<int> codes) {
        for (int code : codes) filters.AddFilter(UI::MakeTypeFilter(code));
    };
    const kvpf::BaseControl* owner = active->GetParent();

    if (owner == elementsList) {
        if (machiningGeometry == UI::ChoiceOf(CuspMachiningGeometry::UVCurves)) {
            filters.SetMode(kGeometricMode);
        } else {
            filters.Clear();
            types({336, 117});
        }
        types({25, 22, 309});
        filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
    } else if (owner == controlGeometryList) {
        switch (static_cast<CuspControlGeometryMode>(controlMode)) {
        case CuspControlGeometryMode::Auto:
            filters.SetMode(kGeometricMode);
            types({166, 70, 24, 25, 22});
            break;
        case CuspControlGeometryMode::PerpendicularCurve:
            filters.AddFilter(std::make_shared<Pemlo::ClosedEdgeFilter>(false));
            filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(false));
            filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(false));
            // The set asked for what it accepts so far, as one filter; the page keeps nothing of it.
            filters.Combine(filters.GetFilters());
            break;
        case CuspControlGeometryMode::ParallelCurve:
        case CuspControlGeometryMode::BetweenCurves:
            types({166, 70, 25, 24});
            filters.AddFilter(std::make_shared<Pemlo::LoopOutInCheckFilter>(1));
            break;
        case CuspControlGeometryMode::ParallelSurface:
            filters.SetMode(kGeometricMode);
            types({25});
            filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
            break;
        case CuspControlGeometryMode::BetweenSurfaces:
            filters.SetMode(kGeometricMode);
            types({25});
            filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
            filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
            break;
        default:
            break;
        }
    } else if (owner == areaElements.list) {
        filters.SetMode(kGeometricMode);
        types({25, 22});
        filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
    } else if ((active == maxZMarkup->GetGeometrySelect() && maxZMarkup->GetMainControl()->IsVisible()) ||
               (active == minZMarkup->GetGeometrySelect() && minZMarkup->GetMainControl()->IsVisible())) {
        types({107, 115, 166, 25, 24, 23, 70, 97});
    }
}

// ---------------------------------------------------------------- header page

void ConstantCuspGeometryTab::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (!machiningGeometrySelect) return;
    if (index == 0) {
        UpdateGougeCollisionState();
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        elementsList->SetColumnVisible(elementsReverseColumn, p.Geometry->MachiningGeometry.GetValue() == UI::ChoiceOf(CuspMachiningGeometry::UVCurves));
    } else if (boxManipDriver) {
        boxManipDriver->SetVisible(false);
    }
    if (index != -1) {
        const DirectGeometryAccessor geometry(&context_->GetMachining()->GetGeometrySet());
        Stock* stock = geometry.GetStock(true);
        Part* part = geometry.GetPart(true);
        {
            ConstantCuspParametersAccessor p = GetParametersAccessor();
            useStockCheck->SetEnabled(stock != nullptr);
            if (stock) {
                useStockCheck->SetHintText(UI::StrategyFormBuilder::PrepareHint(UI::DescriptorHint(p.Geometry->UseStock)));
            } else {
                useStockCheck->SetChecked(false);
                useStockCheck->SetHintText(UI::StrategyFormBuilder::PrepareHint(TranslateKey(L"KavriCAM:RequiredStock")));
            }
        }
        bool inherited = false;
        bool partSource = false;
        {
            ConstantCuspParametersAccessor p = GetParametersAccessor();
            inherited = part && UI::Milling::IsAllowanceFromSource(p.Geometry->PartAllowance);
            partSource = p.Geometry->SourceGeometry.GetValue() == UI::ChoiceOf(CuspSourceGeometry::Part);
        }
        SetAllowanceFromSource(inherited);
        if (!part && partSource) {
            sourceGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(CuspSourceGeometry::UserDefined));
            ConstantCuspParametersAccessor p = GetParametersAccessor();
            p.Geometry->SourceGeometry.SetValue(UI::ChoiceOf(CuspSourceGeometry::UserDefined));
        }
        UpdateDialog();
    }
    if (startPointManips) startPointManips->SetVisible(index == 0);
}

}  // namespace Kavri::Cam::MW::TriangleBased
