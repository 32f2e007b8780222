#pragma once
// Where the link meets the host's object classes: which host object a
// reference holds (a tool and a machining stand in the document as their
// tree objects), and the tree object of a tool.

#include "pdmlink/model/CamObjectRef.h"

class CKvw32Doc;

namespace Kavri::Cam {
class Fixture;
class IGeometrySetOwner;
class Machining;
class SharedGeometrySet;
class MachiningGroup;
class MachiningProject;
class Part;
class Stock;
class BaseValue;
class Parameters;
}  // namespace Kavri::Cam

namespace Kavri::Cam::Pdm::HostObjects {

// The host object of alternative 0, or null (another alternative, a null
// pointer, or an object of another class).
CKVObject* Object(const CamObjectRef& ref);
Tool* AsTool(const CKVObject* object);
Machining* AsMachining(const CKVObject* object);
MachiningProject* AsProject(const CKVObject* object);
MachiningGroup* AsGroup(const CKVObject* object);
Stock* AsStock(const CKVObject* object);
Part* AsPart(const CKVObject* object);
Fixture* AsFixture(const CKVObject* object);
SharedGeometrySet* AsSharedSet(const CKVObject* object);
IGeometrySetOwner* AsOwner(const CKVObject* object);

// The shared geometry set that holds part, fixture and stock for the object:
// the object itself when it is a shared set; for a geometry-set owner its
// source set of kind 0, else of kind 1; else, when `create`, a new set of
// the shared set type made the owner's source of kind 0. Null otherwise.
SharedGeometrySet* FindSharedGeometrySet(CKvw32Doc* document, CKVObject* object, bool create, bool flag);

// Keeps what the object holds now, so that a cancelled change scope of its
// document restores it: a tool's parameters, parts and name, a machining's
// parameters, tool and name, a stock's kind, sizes, material and mass, a
// part's material and mass. Once per object and scope is enough; more do
// no harm.
void RecordState(const CamObjectRef& ref);

// A parameter's value in a set: the stored one, else the default of the
// set's own descriptor; null when the set holds no parameter of the
// identifier. The value belongs to the set or to its type.
const BaseValue* ParameterValue(const Parameters& parameters, const UniqueIdentifier& id);

// The document's tree object of one of its tools, made and kept by the
// document on first use; null without document or tool.
CKVObject* TreeObjectOf(CKvw32Doc* document, Tool* tool);
CKVObject* TreeObjectOf(CKvw32Doc* document, Machining* machining);

}  // namespace Kavri::Cam::Pdm::HostObjects
