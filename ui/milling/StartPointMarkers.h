#pragma once
// The start-point markers of a list of target elements: one handle per
// disjoint wire of every picked object, moving along the wire. A closed wire's
// handle can be dragged; where it is dropped becomes the wire's start point
// ("StartPoints" entry of the wire's index, millimetres along the wire) in
// every row that lists the same object. An open wire starts at one of its
// ends: its handle stands at the start, or at the end while the row is
// reversed, and stores the wire's length. While a handle is dragged a label
// shows the point in the machining frame, in the document's length unit.
//
// Markers are kept per picked object: an update makes markers only for
// objects newly listed and drops those of objects no longer listed.

#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/scene/Manip.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CKvw32Doc;
class CKV3dActiveTextLabel;

namespace Kavri::Cam {
class MCS;
}

namespace Kavri::Cam::MW::UI::Milling {

using TargetElementList = AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>;

// Writes the start point of wire `wire` of a row. A row with fewer entries
// gets default entries up to that index first, so each wire keeps its slot.
void SetStartPointValue(TargetElementParametersAccessor& row, int wire, const DoubleValue& value);
// The same for row `element` of the list; nothing for a row that is not there.
void SetStartPointValue(TargetElementList& list, int element, int wire, const DoubleValue& value);

// The connected wires of a picked object in global coordinates, in order:
// each curve of a profile, the pieces of a picked element's outline, the
// pieces of the outline of each body of any other object.
std::vector<kvpk::SharedEntityPtr> GetDisjointWires(const GenericObjectInfo& info);
// The key markers are kept under: the picked object's id (0 without object).
uint64_t ObjectKeyOf(const GenericObjectInfo& info);

// The label text of a point given in model metres: its coordinates in the
// machining frame (null: global), in the document's length unit.
CString StartPointLabelText(const KVM::SSE::Vector3d& modelPoint, const MCS* mcs, const CKvw32Doc& document);

class StartPointMarkers {
public:
    struct Entry {
        std::shared_ptr<mnp3d::PointOnPathManip> marker;
        kvpk::SharedEntityPtr wire;
        int element = 0;
        int wireIndex = 0;
        bool closed = false;
        bool reverse = false;
        double position = 0.0;  // mm along the wire
    };
    // Runs the function on the page's current list (a fresh accessor each time).
    using ListAccess = std::function<void(const std::function<void(TargetElementList&)>&)>;
    using McsAccess = std::function<const MCS*()>;

    // The label's colours and identity in the label manager.
    static constexpr int kLabelColor = 0x800000;
    static constexpr int kLabelTransparency = 50;
    static constexpr int kLabelIdentity = 26502;
    static constexpr int kHandleColor = 0xFF0000;
    static constexpr int kHandleParts = 4;
    static constexpr int kWireMethod = 118;

    StartPointMarkers(CKvw32Doc& document, ListAccess list, McsAccess mcs);
    ~StartPointMarkers();
    StartPointMarkers(const StartPointMarkers&) = delete;
    StartPointMarkers& operator=(const StartPointMarkers&) = delete;

    // Follows the list: markers for newly listed objects (on `host`; none
    // without one), none any more for objects no longer listed. A new
    // marker's start point is written into its row.
    void Update(mnp3d::IManipHost* host);
    // Every marker shown or hidden.
    void SetVisible(bool visible);
    // After the row's "Reverse" flipped: the open wires of its object move to
    // the other end.
    void OnRowReversed(int element);
    // After the list changed: each open wire's handle follows its row's
    // current direction.
    void RefreshDirections();
    // Drops every marker and the label.
    void Clear();
    // Markers made from now on offer no "translate to point" in their handle's
    // menu (a page whose start points only move along the wire).
    void SetTranslateToPointOffered(bool offered) { translateToPoint_ = offered; }

    const std::map<uint64_t, std::vector<Entry>>& GetEntries() const { return entries_; }
    CKV3dActiveTextLabel* GetLabel() const { return label_; }

private:
    void ShowLabel(mnp3d::PointOnPathManip* marker);
    void RemoveLabel();
    void Commit(mnp3d::PointOnPathManip* marker, uint64_t key, int wireIndex);

    CKvw32Doc& document_;
    ListAccess list_;
    McsAccess mcs_;
    std::map<uint64_t, std::vector<Entry>> entries_;
    CKV3dActiveTextLabel* label_ = nullptr;  // owned by the label manager while shown
    int labelHandle_ = 0;
    bool translateToPoint_ = true;
};

}  // namespace Kavri::Cam::MW::UI::Milling
