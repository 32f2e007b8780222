#pragma once
// The element model of selected geometry: the kind of an element, edge, face
// and loop tests, the closed-or-open test, representative points of vertices
// and edges, parents, grouping by kind, and the lists of elements that
// geometry parameters and parts give.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ElemTypes.h"
#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/math/Vector.h"
#include "kavri/win/CString.h"

#include <map>
#include <memory>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::MW {

// The condition CheckClosedStateElement tests.
enum class ClosedState : int {
    AnyClosed = 0,  // a profile with a closed wire; a closed edge
    AnyOpen = 1,    // a profile with an open wire; an open edge
    AllClosed = 2,  // a profile with wires, all closed; a closed edge
    AllOpen = 3,    // a profile with wires, all open; an open edge
};

namespace ConverterFunctions {

ElemTypes GetElemType(const GenericObjectInfo& info);
// Whether the object's identification element is an edge, a face.
bool IsEdge(const GenericObjectInfo& info);
bool IsFace(const GenericObjectInfo& info);
// A picked loop, or a closed 3D path.
bool IsLoop(const GenericObjectInfo& info);

// Profiles pass by the state of their wires, single edges by their own;
// every other picked element counts as closed. False without object.
bool CheckClosedStateElement(SelectableObject* object, ClosedState state);

// The point of a picked vertex, and of a picked edge the centre of its
// circle or the middle of its ends, in global coordinates (metres). False,
// with the point left alone, for anything else.
bool GetVertexPoint(SelectableObject* object, KVM::SSE::Vector3d& point);
bool GetEdgePoint(SelectableObject* object, KVM::SSE::Vector3d& point);

// The first parent of the element's object that is a selectable object, as
// a record of that object alone; the empty record when there is none.
GenericObjectInfo GetParent(const GenericObjectInfo& info);
// Whether the candidate (its defining operation when it has one) is a parent
// of the element's object, or of a CAM part among those parents.
bool IsParent(GenericObjectInfo element, GenericObjectInfo candidate);

// The elements grouped by kind, input order kept; elements without object
// and of no kind are left out.
std::map<ElemTypes, std::vector<GenericObjectInfo>> GetCountTypes(std::vector<GenericObjectInfo>& elements);
std::map<ElemTypes, std::vector<CamGeometryWrap>> GetCountTypes(std::vector<CamGeometryWrap>& geometries);

// The referenced elements of the groups, the list or the sequence, resolved
// in the document, in order: no filtering (an empty reference gives a record
// without object, a repeated one is listed again).
std::vector<GenericObjectInfo> ConvertModelRefValues(
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, CKvw32Doc& doc);
std::vector<GenericObjectInfo> ConvertModelRefValues(CollectionParameterAccessorT<ModelRefValue>& values,
                                                     CKvw32Doc& doc);
std::vector<GenericObjectInfo> ConvertModelRefValues(std::shared_ptr<IEnumerable<ModelRefValue*>> values,
                                                     CKvw32Doc& doc);

// Removes every element whose identifier string (GetObjectIdString) is one of
// the ids; the others keep their order.
void ExcludeGeometryByID(std::vector<GenericObjectInfo>& elements, const std::vector<CString>& ids);
void ExcludeGeometryByID(std::vector<CamGeometryWrap>& geometries, const std::vector<CString>& ids);

// The part's own usable geometry: its sheet, faceted and solid bodies, its
// pictures and profiles, and, with an MCS, its planar paths lying parallel to
// the MCS's XY plane. Empty without part.
std::vector<GenericObjectInfo> GetGeometriesFromPart(Part* part, const MCS* mcs);

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW
