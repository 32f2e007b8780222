#include "ui/milling/ElementArrows.h"

#include "engine/framework/ConverterFunctionsChains.h"
#include "kavri/host/Document.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "ui/milling/StartPointMarkers.h"

namespace Kavri::Cam::MW::UI::Milling {
namespace {
using KVM::SSE::Vector3d;

constexpr int kArrowColor = 255;
constexpr int kArrowParts = 2;
constexpr int kArrowType = 2;
constexpr double kArrowSize = 5.0;
}  // namespace

std::vector<ElementAxis> CollectWireAxes(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements,
                                         CKvw32Doc& document) {
    std::vector<ElementAxis> axes;
    const int count = elements.GetCount();
    for (int i = 0; i < count; ++i) {
        const auto entry = elements.GetAt(i);
        if (!entry) continue;
        const GenericObjectInfo info = entry->Element.GetObjectInfo(document);
        for (const kvpk::SharedEntityPtr& wire : GetDisjointWires(info)) {
            kvpk::WireAccessor accessor(wire.GetEntity());
            Vector3d point, tangent;
            const bool evaluated = accessor.EvalByLength(accessor.FindLength() * 0.5, point, tangent);
            kvpk::concurrency::Manager::flushLastError(false);
            if (!evaluated) continue;
            if (entry->Reverse.GetValue()) tangent = tangent * -1.0;
            axes.push_back({point, tangent, i});
        }
    }
    return axes;
}

std::shared_ptr<mnp3d::TranslationManip> MakeReverseArrow(mnp3d::IManipHost* host, const ElementAxis& axis,
                                                          std::function<void()> onClick) {
    auto arrow = std::make_shared<mnp3d::TranslationManip>(host);
    arrow->SetAxis(axis.point, axis.direction);
    if (mnp3d::ArrowElem* element = arrow->GetArrow()) {
        element->SetParts(kArrowParts);
        element->SetType(kArrowType);
        element->SetColor(kArrowColor);
        element->SetSize(kArrowSize);
        element->SetClickable(true);
        element->SetDraggable(false);
        mnp3d::PtrToListOfFuncs<void (*)()>::Connect(element->EvOnClick(), std::move(onClick));
        element->SetDrag3DOnClickAlg(nullptr);
    }
    return arrow;
}

void AddSelectedRunWires(mnp3d::IManipHost* host, const std::map<int, std::pair<int, kvpk::SharedEntityPtr>>& runs,
                         int selected, std::vector<std::shared_ptr<mnp3d::WireManip>>& wires) {
    for (const auto& [first, run] : runs) {
        if (selected < first || selected > run.first) continue;
        auto wire = std::make_shared<mnp3d::WireManip>(host);
        wire->GetWireElem()->SetWireBody(run.second.GetEntity(), false);
        wires.push_back(std::move(wire));
    }
}

void AddWireArrowsAndRun(mnp3d::IManipHost* host, AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements,
                         CKvw32Doc& document, int selected, ArrowsByRow& arrows,
                         std::vector<std::shared_ptr<mnp3d::WireManip>>& wires, const std::function<void(int)>& onReverse) {
    const auto runs = ConverterFunctions::GetJoinedEdges(elements, document);
    for (const ElementAxis& axis : CollectWireAxes(elements, document)) {
        const int row = axis.element;
        arrows[row].push_back(MakeReverseArrow(host, axis, [onReverse, row] { onReverse(row); }));
    }
    AddSelectedRunWires(host, runs, selected, wires);
}

std::optional<bool> FlipReverse(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, int element) {
    const auto entry = elements.GetAt(element);
    if (!entry) return std::nullopt;
    const bool reversed = !entry->Reverse.GetValue();
    entry->Reverse.SetValue(reversed);
    return reversed;
}

void ShowReverseCell(kvpf::SimpleListControl& list, int element, int column, bool reversed) {
    kvpf::SuppressUserEventsScope quiet(&list);
    if (element < list.GetRowCount())
        list.SetCellCheck(element, column, reversed ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
}

}  // namespace Kavri::Cam::MW::UI::Milling
