#pragma once
// Helpers of the object manager for the parts of a tool: the tool that owns
// a view, where an element stands in its list, and where a link is kept.

#include "pdmlink/model/CamObjectManager.h"

#include <optional>
#include <string>
#include <utility>

namespace Kavri::Cam::Pdm {

// The tool of a shank, holder or extension view; null for an empty view or
// another alternative.
Tool* OwnerOf(const CamObjectRef& ref);

// An element's tool, list, part (Holder or Extension) and 0-based position.
struct ElementPlace {
    Tool* tool;
    ToolAdditionalParamsProp* list;
    SubTool part;
    int position;
};
// Nothing when the holder or extension has no tool or the element is not in
// its list.
std::optional<ElementPlace> LocateElement(const ToolItemRef& item);

// The host object that keeps the object's link and the attribute's name:
// "uri" on a host object; on the tree object of the owner tool "shank_uri",
// "holder_uri", "ext_uri", "holder_elem_N_uri" or "ext_elem_N_uri" (N the
// 0-based position). Nothing for an object with no such place.
std::optional<std::pair<CKVObject*, std::wstring>> LinkPlace(const CamObjectRef& ref);

}  // namespace Kavri::Cam::Pdm
