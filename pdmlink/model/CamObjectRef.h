#pragma once
// The reference to one CAM object of the host document: a host object, or a
// part of a tool that the product-data system keeps as an object of its own
// (shank, holder, extension, an element of a holder or an extension).

#include "kavri/host/ModelObject.h"
#include "kavri/host/Tool.h"

#include <memory>
#include <utility>
#include <variant>

namespace Kavri::Cam::Pdm {

using ToolItemOwner = std::variant<std::shared_ptr<ToolHolderProp>, std::shared_ptr<ToolExtensionProp>>;
// An element together with the holder or extension whose list holds it.
using ToolItemRef = std::pair<std::shared_ptr<ToolAdditionalParams>, ToolItemOwner>;

// Alternative 0: a host object (not owned); 1-3: views of a tool's shank,
// holder and extension; 4: an element. Elements of a tool's list are held
// through pointers that delete nothing (the list owns them); detached views
// and elements are owned by their pointers. Copying a reference never copies
// a host object.
using CamObjectRef = std::variant<CKVObject*, std::shared_ptr<ToolShankProp>, std::shared_ptr<ToolHolderProp>,
                                  std::shared_ptr<ToolExtensionProp>, ToolItemRef>;

}  // namespace Kavri::Cam::Pdm
