#pragma once
// Shared fixtures of the geometry query tests: the plate job of examples/
// (loaded once), a turned and shifted machine coordinate system, a group with
// a target-element list and a model-reference list, and helpers to build
// small documents of our own.

#include "engine/framework/ConverterFunctions.h"
#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"

#include <string>

namespace Kavri::Cam::MW::Testing {

// The names the geometry query tests write their checks in.
namespace CF = ConverterFunctions;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

// The plate job: a 120 x 80 x 20 mm plate with a boss up to 26 mm, through
// holes, two blind holes and a pocket; a raw block from (-1, -1, 0) to
// (121, 81, 28) mm; two vice jaws; a plane safety zone; an MCS at Z 20 mm.
struct PlateJob {
    LoadedDocument loaded;
    CKvw32Doc& doc;
    Part& part;
    Stock& stock;
    Fixture& fixture;
    SafetyZone& zone;
    MCS& mcs;
    CKVBodyRepresentation& plate;

    template <class T>
    T* Find(const std::string& id) const {
        return dynamic_cast<T*>(doc.FindObject(UidOfDocumentId(id)));
    }
    AddSelScnObj* Element(IdentifyType type, int index) const { return doc.GetElement(plate, type, index); }
};
// Loaded on first use and shared: tests only read it.
const PlateJob& Plate();

// A machine coordinate system turned 30 degrees about Z and tilted 20 degrees
// about its new X axis, its origin at (0.05, -0.02, 0.03) m.
const MCS& TurnedMcs();

// Coordinates of a global point in the system.
KVM::SSE::Vector3d InFrame(const LCSystem& frame, const KVM::SSE::Vector3d& global);

// Counts the kernel's live entities over a scope: nothing made for a query
// may stay behind.
struct NoEntityLeftBehind {
    int before;
    NoEntityLeftBehind();
    ~NoEntityLeftBehind();
};

// A document of our own with a body object made from a kernel body.
CKVBodyRepresentation& AddBody(CKvw32Doc& doc, const std::string& id, int body,
                               const KVM::SSE::Matrix4d& placement = KVM::SSE::Matrix4d::IDENTITY);
template <class T>
T& AddObject(CKvw32Doc& doc, const std::string& id, std::unique_ptr<T> object) {
    return doc.AddObject(std::move(object), UidOfDocumentId(id), CString(std::wstring(id.begin(), id.end())));
}

// A group with the two kinds of geometry lists.
struct GeometryListsParametersAccessor {
    AggregateCollectionParameterAccessorT<TargetElementParametersAccessor> Elements;
    CollectionParameterAccessorT<ModelRefValue> Refs;
    Parameters* m_parameters;

    explicit GeometryListsParametersAccessor(Parameters* p)
        : GeometryListsParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit GeometryListsParametersAccessor(DescriptorBinder&& b)
        : Elements(b.Next<AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>>(L"Elements")),
          Refs(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Refs")),
          m_parameters(b.Finish()) {}
};

// Appends a target element referencing the object (null: an empty reference).
void AddTarget(GeometryListsParametersAccessor& lists, CKvw32Doc& doc, const SelectableObject* object,
               bool reverse = false, bool joining = false);
void AddRef(GeometryListsParametersAccessor& lists, CKvw32Doc& doc, const SelectableObject* object);

}  // namespace Kavri::Cam::MW::Testing
