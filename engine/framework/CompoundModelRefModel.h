#pragma once
// The model of one compound model reference group: a referenced model object
// whose geometry gives a fixed offset (a Z level, or a diameter about the Z
// axis), the user's dynamic offset on top of it, the total offset kept equal
// to their sum, and the coordinate system the geometry was measured in.
//
// The model keeps no values: every operation reads and writes the group
// through a fresh accessor from the getter, so two models over one group see
// each other's writes. Over a set of another type reads give neutral values
// (no object, 0 m, mode false) and writes do nothing. An empty getter throws
// std::bad_function_call.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/math/LCSystem.h"
#include "kavri/win/CString.h"

#include <functional>
#include <optional>
#include <vector>

namespace Kavri::Cam::MW {

class ValueFromSourceContext;

class CompoundModelRefModel {
public:
    using Getter = std::function<CompoundModelRefParametersAccessor()>;

    // diameter true: the fixed offset is a diameter about the Z axis of the
    // coordinate system; false: a level along that axis. The document resolves
    // the references and outlives the model.
    CompoundModelRefModel(CKvw32Doc& document, bool diameter, Getter getter);
    CompoundModelRefModel(const CompoundModelRefModel&) = default;
    CompoundModelRefModel(CompoundModelRefModel&&) = default;
    ~CompoundModelRefModel() = default;

    // The referenced scene object, or null.
    SelScnObj* GetObject();
    SelScnObj* GetObject() const;
    // References the object (null clears the reference).
    CompoundModelRefModel& SetObject(SelScnObj* object);

    // The offset the referenced object's geometry gives in the system of the
    // MCS (global without one), metres; 0 m without object.
    DoubleValue GetFixedOffsetFromGeometry(const MCS* mcs) const;
    DoubleValue GetDynamicOffset() const;
    // The stored total in total-offset mode, else dynamic + fixed. A total
    // still taken from source under an offset the user set follows that
    // offset (dynamic + fixed), as typing the offset leaves the group.
    DoubleValue GetTotalOffset(const MCS* mcs) const;
    BoolValue GetTotalOffsetMode() const;
    // Whether the total follows the user's offset (see GetTotalOffset).
    bool TotalFollowsDynamicOffset() const;
    // Answers the regeneration of the group's total offset when the total
    // follows the user's offset, so that every reader sees one value; false
    // for any other request.
    bool RegenerateFollowingTotal(ValueFromSourceContext& context, const MCS* mcs) const;

    CompoundModelRefModel& SetDynamicOffset(const DoubleValue& value, const MCS* mcs);
    CompoundModelRefModel& SetTotalOffset(const DoubleValue& value, const MCS* mcs);
    // Stores the value as both dynamic and total offset, without measuring.
    CompoundModelRefModel& SetDynamicOffsetWithZeroTotal(const DoubleValue& value);
    CompoundModelRefModel& SetTotalOffsetMode(bool mode);
    // Marks both offsets as taken from source (or not).
    CompoundModelRefModel& SetFromSource(bool fromSource);
    // Records the coordinate system; when it differs from the one recorded,
    // the total offset first follows the geometry measured in the new one.
    CompoundModelRefModel& SetLCS(const MCS* mcs);

    // Makes the stored total equal dynamic + fixed when an object is referenced.
    void CorrectTotalOffset(const MCS* mcs);
    void CheckBindingCoords(const MCS* mcs);

private:
    // The stored text of a coordinate system: origin and axes as JSON.
    static CString getLCSString(const LCSystem& system);

    Getter m_getter;
    bool m_diameter;
    CKvw32Doc& m_document;
};

using CompoundModelRefGroup = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;

// Whether a limit's number or total is in use, for a usage checker: the typed
// total counts only while its mode picks it; otherwise the number above the
// limit's geometry does, as it does when the total is the one worked out from
// the model (GetTotalOffset). Nothing for another parameter.
std::optional<bool> CompoundOffsetUsed(CompoundModelRefGroup& group, const BaseParameterAccessor& parameter);

// The first step of a strategy's answer to a value taken from the model: each
// group in turn (the levels, then the diameters) follows the coordinate system
// and answers the request when it asks for that group's total and the total
// follows the user's offset. True when the request was answered; every group
// follows the coordinate system either way.
bool FollowCoordsAndRegenerateTotals(ValueFromSourceContext& context, const MCS* mcs,
                                     const std::vector<CompoundModelRefGroup*>& levels,
                                     const std::vector<CompoundModelRefGroup*>& diameters = {});

}  // namespace Kavri::Cam::MW
