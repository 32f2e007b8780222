#include "pdmlink/model/CamObjectTools.h"

#include "pdmlink/model/HostObjects.h"

#include "kavri/host/Tool.h"

namespace Kavri::Cam::Pdm {

Tool* OwnerOf(const CamObjectRef& ref) {
    switch (ref.index()) {
    case 1: return std::get<1>(ref) ? std::get<1>(ref)->GetOwner() : nullptr;
    case 2: return std::get<2>(ref) ? std::get<2>(ref)->GetOwner() : nullptr;
    case 3: return std::get<3>(ref) ? std::get<3>(ref)->GetOwner() : nullptr;
    default: return nullptr;
    }
}

std::optional<ElementPlace> LocateElement(const ToolItemRef& item) {
    const ToolAdditionalProp* view = nullptr;
    SubTool part = SubTool::Holder;
    if (item.second.index() == 0) {
        view = std::get<0>(item.second).get();
    } else {
        view = std::get<1>(item.second).get();
        part = SubTool::Extension;
    }
    if (!view || !view->GetOwner() || !item.first) return std::nullopt;
    ToolAdditionalParamsProp* list = view->GetParamsProp();
    if (!list) return std::nullopt;
    for (int i = 0; i < list->GetParamsCount(); ++i)
        if (list->GetParams(i) == item.first.get()) return ElementPlace{view->GetOwner(), list, part, i};
    return std::nullopt;
}

std::optional<std::pair<CKVObject*, std::wstring>> LinkPlace(const CamObjectRef& ref) {
    static const wchar_t* const kNames[] = {L"uri", L"shank_uri", L"holder_uri", L"ext_uri"};
    if (ref.index() == 0) {
        CKVObject* object = std::get<0>(ref);
        if (!object) return std::nullopt;
        return std::pair{object, std::wstring(kNames[0])};
    }
    if (ref.index() <= 3) {
        Tool* tool = OwnerOf(ref);
        CKVObject* tree = tool ? HostObjects::TreeObjectOf(tool->GetDocument(), tool) : nullptr;
        if (!tree) return std::nullopt;
        return std::pair{tree, std::wstring(kNames[ref.index()])};
    }
    const auto place = LocateElement(std::get<4>(ref));
    CKVObject* tree = place ? HostObjects::TreeObjectOf(place->tool->GetDocument(), place->tool) : nullptr;
    if (!tree) return std::nullopt;
    const wchar_t* prefix = place->part == SubTool::Holder ? L"holder_elem_" : L"ext_elem_";
    return std::pair{tree, prefix + std::to_wstring(place->position) + L"_uri"};
}

}  // namespace Kavri::Cam::Pdm
