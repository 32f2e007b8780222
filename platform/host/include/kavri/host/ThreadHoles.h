#pragma once
// Threads of the model: thread features (CKVThreadOper) and threaded hole
// features (Hole3D) laid on faces of a body object, the thread data they
// lay on those faces, the measure properties of the faces, and the queries
// that find faces and threads again (ThreadHole3DHelper, FindFacesByOperation,
// temporary topology objects).

#include "kavri/host/DataOnTopol.h"
#include "kavri/host/Identification.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/host/Values.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CKvw32Doc;

namespace Kavri::Thread::Specifications {

// The side a thread is cut on: 1 external (a bolt), 2 internal (a nut).
enum class ThreadSide : int { External = 1, Internal = 2 };

// The thread of a hole: pitch, thread length and nominal diameter (metres),
// the standard and, when the thread follows one, the identifier of its size
// entry; the direction (0 right-hand, 1 left-hand).
struct ThreadInfoEx {
    double pitch = 0.0;
    double length = 0.0;
    double diameter = 0.0;
    int standard = 0;
    std::optional<Kavri::Cam::UniqueIdentifier> sizeEntry;
    int direction = 0;
};

}  // namespace Kavri::Thread::Specifications

namespace Kavri {

// The thread data a thread or threaded hole feature lays on each of its faces.
class ThreadTopolData : public CKVDataOnTopol {
public:
    explicit ThreadTopolData(Thread::Specifications::ThreadInfoEx info) : info_(std::move(info)) {}
    static DataOnTopol::DataId GetDataId();
    const Thread::Specifications::ThreadInfoEx& GetInfo() const { return info_; }

private:
    Thread::Specifications::ThreadInfoEx info_;
};

}  // namespace Kavri

// Keys of the measure properties of model objects.
namespace MeasurePropertyKey {
inline constexpr int ThreadDiameter = 202;
inline constexpr int ThreadPitch = 203;
inline constexpr int ThreadLength = 245;
}  // namespace MeasurePropertyKey

// The measure properties of a model object, by key, each a value with its unit.
class MeasureProperties {
public:
    bool Has(int key) const { return values_.count(key) != 0; }
    std::optional<Kavri::Cam::DoubleValue> Get(int key) const;
    void Set(int key, const Kavri::Cam::DoubleValue& value) { values_.insert_or_assign(key, value); }
    bool IsEmpty() const { return values_.empty(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::map<int, Kavri::Cam::DoubleValue> values_;
};

// CKVObject::Properties: a face carrying thread data, and a thread or
// threaded hole feature, give the thread's diameter (202), pitch (203) and
// length (245) in metres; other objects none.

// A reference to an object of a document (a face of a thread, ...).
class Reference3D2D {
public:
    Reference3D2D(CKvw32Doc* document, Kavri::Cam::ModelReference reference)
        : document_(document), reference_(std::move(reference)) {}
    const Kavri::Cam::ModelReference& GetReference() const { return reference_; }
    // The object referred to, or null.
    static SelectableObject* GetObjectByPointer(const Reference3D2D* reference);

private:
    CKvw32Doc* document_;
    Kavri::Cam::ModelReference reference_;
};

// What thread and threaded hole features share: the body object they lie on
// (their top operation), their faces (kernel tags of faces of one geometric
// body) and their thread. Their identifier is their object id.
class ThreadFeatureBase : public SelScnObj, public Operation3DBase {
public:
    class ThreadProp {
    public:
        ThreadProp() = default;
        ThreadProp(Kavri::Thread::Specifications::ThreadInfoEx info, std::vector<Reference3D2D> faces)
            : info_(std::move(info)), faces_(std::move(faces)) {}
        // The faces in the order the feature lists them.
        const std::vector<Reference3D2D>& GetFaces() const { return faces_; }
        Kavri::Cam::DoubleValue GetSpecDiameter() const;
        Kavri::Cam::DoubleValue GetLength() const;
        Kavri::Cam::DoubleValue GetSpecStep() const;
        int GetStandardId() const { return info_.standard; }
        int GetDirection() const { return info_.direction; }
        const Kavri::Thread::Specifications::ThreadInfoEx& GetInfo() const { return info_; }

    private:
        Kavri::Thread::Specifications::ThreadInfoEx info_;
        std::vector<Reference3D2D> faces_;
    };

    ThreadFeatureBase(CKVBodyRepresentation& body, GeometricBody& solid, std::vector<int> faces)
        : body_(body), solid_(solid), faces_(std::move(faces)) {}

    // The body object the feature lies on.
    Operation3DBase* GetTopOperation(bool) override { return &body_; }
    CKVBodyRepresentation& GetBodyRepresentation() const { return body_; }
    // The geometric body whose faces the feature threads.
    GeometricBody& GetSolid() const { return solid_; }
    // Kernel tags of the feature's faces, in the feature's order.
    const std::vector<int>& GetFaceTags() const { return faces_; }
    // The feature's identifier as owner of its thread data: its object id.
    int64_t GetIdentifier() const { return GetObjectID().GetValue(); }

    const ThreadProp& GetThreadProp() const { return prop_; }
    void SetThreadProp(ThreadProp prop) { prop_ = std::move(prop); }
    bool GetBox(double box[6], bool exact) const override;
    void GetParents(CParentsArray& parents) const override;

private:
    CKVBodyRepresentation& body_;
    GeometricBody& solid_;
    std::vector<int> faces_;
    ThreadProp prop_;
};

// A thread feature: a thread cut on faces of a body.
class CKVThreadOper : public ThreadFeatureBase {
public:
    using ThreadFeatureBase::ThreadFeatureBase;
    int GetGroupType() const override { return GR_ThreadOperation; }
    Operation3DBase* AsOperation() override { return this; }
};

// A threaded hole feature: a hole whose wall faces carry a thread.
class Hole3D : public ThreadFeatureBase {
public:
    using ThreadFeatureBase::ThreadFeatureBase;
    int GetGroupType() const override { return GR_Hole3D; }
    Operation3DBase* AsOperation() override { return this; }
};

// Lays a feature's thread data on its faces (owned by the feature).
void LayThreadData(const ThreadFeatureBase& feature);

// Finds the faces whose data a set of operations owns.
struct FaceParentOperationKey {
    int64_t id = -1;
    // An identifier outside 1 to 4294967295 becomes -1 (no operation).
    static FaceParentOperationKey FromIdentifier(int64_t identifier);
    friend auto operator<=>(const FaceParentOperationKey&, const FaceParentOperationKey&) = default;
};

class FindFacesByOperation {
public:
    // The flag selects nothing here.
    FindFacesByOperation(CKvw32Doc* document, bool flag) : document_(document) { (void)flag; }
    // Adds to `faces` the kernel tags of the faces of the body instance whose
    // data one of the operations owns; true when any face was found.
    bool RunByIdentification(int instance, const std::set<FaceParentOperationKey>& operations, std::set<int>& faces) const;

private:
    CKvw32Doc* document_;
};

namespace Kavri::GeomRefs {

// A face (kernel tag) of a geometric body of an operation's body object.
class TopologyRef {
public:
    TopologyRef(Operation3DBase* top, const GeometricBody* body, int face) : top_(top), body_(body), face_(face) {}
    Operation3DBase* GetTopOperation() const { return top_; }
    const GeometricBody* GetBody() const { return body_; }
    int GetFace() const { return face_; }

private:
    Operation3DBase* top_;
    const GeometricBody* body_;
    int face_;
};

}  // namespace Kavri::GeomRefs

// A temporary object for a face named by a topology reference: the body
// object and the face's place among the object's faces, until a registry
// turns it into the document's model object.
class TempTopolObject {
public:
    TempTopolObject(CKVBodyRepresentation& body, int faceIndex) : body_(body), faceIndex_(faceIndex) {}
    CKVBodyRepresentation& GetBodyRepresentation() const { return body_; }
    int GetFaceIndex() const { return faceIndex_; }

private:
    CKVBodyRepresentation& body_;
    int faceIndex_;
};

// Null when the reference names no face of a body object of the document.
std::unique_ptr<TempTopolObject> MakeTempTopolObject(const Kavri::GeomRefs::TopologyRef& reference, CKvw32Doc* document);
// The document's model object of a temporary object (the picked face), or null.
SelectableObject* RegisterTempTopolObject(CKvw32Doc* document, const TempTopolObject& object);

namespace Kavri::Cam::Algorithms {

// Threaded hole features to the body object they lie on, by object id.
using ThreadHolesBodyInfo = std::map<KVObjectID, KVObjectID>;

class ThreadHole3DHelper {
public:
    // The thread of the body's face (by its kernel tag), or nothing.
    static std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const GeometricBody* body, int face);
    // The thread of a picked face, or nothing.
    static std::optional<Kavri::Thread::Specifications::ThreadInfoEx> GetThreadInfoEx(const IdentifyElem* element);
    // Every threaded hole feature of the document with its body object.
    static ThreadHolesBodyInfo GetThreadHolesBodyInfo(CKvw32Doc* document);
    // The geometric body of the body object that carries the hole's thread
    // faces, adding their kernel tags to `faces`; null when the hole does not
    // lie on that body object.
    static GeometricBody* GetActualGeometricBodyWithThreadHoleFaces(const Hole3D* hole, const CKVBodyRepresentation* body,
                                                                    std::set<int>& faces);
};

}  // namespace Kavri::Cam::Algorithms
