#pragma once
// Drag and drop between the CAM tree and the product-data client: a CAM
// object dragged out carries the XML of the product-data objects the rules
// make of it; product-data objects dragged in (XML naming each object and
// its reference) are checked over the target and created under it on drop.

#include "pdmlink/plugin/Guids.h"

#include "kavri/host/DragDrop.h"

#include <utility>
#include <vector>

namespace Kavri::Cam::Pdm {

class PdmDragDropExtension : public Kavri::Cam::UI::IDragDropExtension {
public:
    void StartDrag(Kavri::Cam::UI::DragDropData& data) override;
    void DragOver(Kavri::Cam::UI::DragDropData& data) override;
    void Dropped(Kavri::Cam::UI::DragDropData& data) override;
};

// (reference GUID, object GUID) of every child of "Objects" that has a
// "ParentHierarchyLink" child and both attributes "Object" and "Reference"
// as 36-character GUID texts, in document order; an element whose GUIDs do
// not convert is skipped. Nothing for text that is no XML.
std::vector<std::pair<GUID, GUID>> GetObjectUuid(const CString& text);

}  // namespace Kavri::Cam::Pdm
