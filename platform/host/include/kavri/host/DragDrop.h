#pragma once
// Drag and drop between the CAM tree and other programs: what is dragged, the
// text it carries, where it goes, and the extensions that modules offer to
// take part (IModule::GetDragDropExtension).

#include "kavri/win/CString.h"

#include <cstdint>
#include <string>
#include <vector>

class CKVObject;

namespace Kavri::Cam::UI {

// The fixed folder nodes of the CAM tree, by the host's codes.
enum DragSpecialNode : int32_t {
    DragSpecialNodeNone = 0,
    DragSpecialNodeMachiningProjects = 1,
    DragSpecialNodeSharedGeometrySets = 2,
    DragSpecialNodeTools = 4,
};

// One end of a drag: a model object of the document, a folder node, or nothing.
class DragObject {
public:
    DragObject() = default;
    explicit DragObject(CKVObject* object) : object_(object) {}
    explicit DragObject(DragSpecialNode node) : node_(node) {}

    // Null unless the drag names a model object.
    CKVObject* AsModelObject() const { return object_; }
    // DragSpecialNodeNone unless the drag names a folder node.
    DragSpecialNode AsSpecialNode() const { return object_ ? DragSpecialNodeNone : node_; }

private:
    CKVObject* object_ = nullptr;
    DragSpecialNode node_ = DragSpecialNodeNone;
};

// Drop effects.
inline constexpr int DropEffectNone = 0;
inline constexpr int DropEffectCopy = 1;

// One drag as the host hands it to the extensions; they answer through it.
struct DragDropData {
    std::vector<DragObject> objects;  // what is dragged out of the tree
    CString text;                     // what the drag carries as text
    DragObject target;                // where it would be dropped
    int effect = DropEffectNone;
    bool accepted = false;
    std::string refusal;              // why a drag out carries nothing, when the extension can say
};

}  // namespace Kavri::Cam::UI

namespace Kavri::Cam {

class IDragDropExtension {
public:
    virtual ~IDragDropExtension() = default;
    // Objects of the tree are dragged out: the extension may set the text.
    virtual void StartDrag(UI::DragDropData& data) = 0;
    // Text from elsewhere is dragged over the target: accept it or not.
    virtual void DragOver(UI::DragDropData& data) = 0;
    // Text from elsewhere is dropped on the target.
    virtual void Dropped(UI::DragDropData& data) = 0;
};

namespace UI {
using IDragDropExtension = Kavri::Cam::IDragDropExtension;
}  // namespace UI

}  // namespace Kavri::Cam
