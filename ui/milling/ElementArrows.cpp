#include "ui/milling/ElementArrows.h"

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

}  // namespace Kavri::Cam::MW::UI::Milling
