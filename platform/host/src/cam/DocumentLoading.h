#pragma once
// The document loader's reading state, shared by its sources: the run and the
// ids (DocumentLoader.cpp), checked values, coordinate systems, curves,
// bodies and sketch objects (DocumentLoaderGeometry.cpp), the part, stock,
// fixtures, zones and threads (DocumentLoaderModel.cpp), the tools,
// machinings and their sets and projects (DocumentLoaderMachinings.cpp).

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/DocumentReadWatch.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/Materials.h"

#include "DocumentReader.h"
#include "KernelHelpers.h"
#include "ParameterValues.h"

#include "kavri/geometry/ReadProgress.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/TurningTools.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Transf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>

namespace Kavri::Cam::DocumentLoading {

using namespace DocumentReading;
using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

constexpr std::string_view kFormatName = "kavricam-job";
// Lengths and coordinates lie within 1000 km of the origin and sizes are at
// least 0.001 mm: products and differences of such values stay finite and
// above the modeller's tolerance.
constexpr double kMaxLength = Kavri::Geometry::kMaxCoordinate;  // metres
constexpr double kMinSize = 1e-6;   // metres
// Points of an inline polygon or polyline, segments of a curve.
constexpr size_t kMaxCurvePoints = 10000;
// The diagnostic log's level of the modeller's reasons.
constexpr int kDiagnosticLevel = 3;

// One named thing of the document, for references and for error messages.
struct Entry {
    std::string kind;  // "coordinate system", "body", ...
    CKVObject* object = nullptr;
    Tool* tool = nullptr;
};

class Loader {
public:
    Loader(std::filesystem::path file, const DocumentLoadOptions& options, const DocumentReadWatch& watch)
        : file_(std::move(file)), options_(options), watch_(watch) {
        fileName_ = file_.filename().string();
    }

    LoadedDocument Run();

private:
    [[noreturn]] void FailFile(const std::string& message) const { throw DocumentError(fileName_, "", message); }

    void ReadUnits(const Place& root);
    void Register(const Place& idPlace, const std::string& id, Entry entry);
    template <class T>
    T& Add(const Place& object, std::unique_ptr<T> item, const std::string& kind);
    const Entry& Find(const Place& idPlace, const std::string& wantedKind) const;
    template <class T>
    T& FindObject(const Place& idPlace, const std::string& wantedKind) const;
    std::vector<std::string> IdsOfKind(const std::string& kind) const;

    LCSystem ReadSystem(const Place& object, bool withOrigin) const;
    const LCSystem& PlaneOf(const Place& object, LCSystem& storage) const;
    Geometry2D::Curve ReadCurve(const Place& place) const;
    std::filesystem::path SafeFile(const Place& place) const;

    void ReadCoordinateSystems(const Place& list);
    void ReadBodies(const Place& list);
    void ReadBody(const Place& object);
    void ReadPoints(const Place& list);
    void ReadWorkplanes(const Place& list);
    void ReadPaths(const Place& list);
    void ReadProfiles(const Place& list);
    // Thread features (`threads`) and threaded hole features (`threadedHoles`).
    void ReadThreads(const Place& list, bool holes);
    Thread::Specifications::ThreadInfoEx ReadThread(const Place& thread) const;
    void ReadReferencing(const Place& object, ReferencingObject& target, const std::string& role);
    void ReadMaterials(const Place& list);
    // The document's material of the name given at the place, taken from the
    // host's library into the document when the document lacks it.
    const CString& MaterialNamed(const Place& place);
    static double Kilograms(const Place& place);
    void ReadToolParts(const Place& object, Tool& tool);
    void ReadAdditionalPart(const Place& object, ToolAdditionalProp& part);
    void ReadPart(const Place& object);
    void ReadStock(const Place& object);
    void ReadFixtures(const Place& list);
    PartAllowanceData ReadAllowance(const Place& object) const;
    void ReadSafetyZones(const Place& list);
    void ReadMovementZones(const Place& list);
    void ReadTools(const Place& list);
    void ReadMachinings(const Place& list);
    void ReadList(const Place& list, void (Loader::*read)(const Place&)) {
        list.ExpectArray();
        for (size_t i = 0; i < list.Size(); ++i) (this->*read)(list.At(i));
    }
    void ReadAttributes(const Place& object, CKVObject& target) const;
    // The attributes and the description of the object.
    void ReadTexts(const Place& object, CKVObject& target) const;
    void ReadSourceSets(const Place& object, IGeometrySetOwner& owner) const;
    void ReadSharedSets(const Place& list);
    void ReadProjects(const Place& list);
    void ReadGroup(const Place& object, MachiningGroup& group, int depth);
    void TakeMachinings(const Place& object, std::vector<Machining*>& members);
    std::map<std::string, Machining*> machiningsById_;
    std::set<const Machining*> placedMachinings_;
    void ReadMachining(const Place& object);
    void SelectGeometry(const Place& machiningPlace, Machining& machining);
    std::pair<ModelReference, int> ReadReference(const Place& place);
    ValueContext Values();

    // Lengths in metres, checked: finite, within kMaxLength, and sizes at
    // least kMinSize, so that what is built from them stays computable.
    double Coordinate(const Place& place) const;
    double Size(const Place& place, const std::string& what) const;
    Vector3d Point3(const Place& place) const;
    Vector2d Point2(const Place& place) const;
    // A unit vector; fails for a zero vector.
    static Vector3d Direction(const Place& place, const std::string& what);
    std::string LengthText(double metres) const;
    std::string OpenEdgeText(PK_EDGE_t edge) const;
    void CheckPolygon(const Place& place, std::vector<Vector2d>& points) const;
    void CheckSegmentLengths(const Place& place, const std::vector<Vector2d>& points) const;
    void CheckTool(const Place& object, const Tool& tool) const;
    void CheckGrooveBlade(const std::function<Place(const std::string&)>& placeOf, const Parameters& parameters) const;
    template <class PlaceOf>
    void CheckInsertCorners(const Parameters& parameters, const PlaceOf& placeOf) const;
    void CheckTrackingPoint(const Place& place, const Tool& tool, const KVM::SSE::Vector2d& point) const;
    void CheckBodiesAreVolumes(const Place& place, const CKVBodyRepresentation& body, const std::string& role) const;

    std::filesystem::path file_;
    std::string fileName_;
    DocumentLoadOptions options_;
    const DocumentReadWatch& watch_;
    LoadedDocument result_;
    CKvw32Doc* doc_ = nullptr;
    const kvtypes::Unit* lengthUnit_ = nullptr;
    const kvtypes::Unit* angleUnit_ = nullptr;
    double lengthToMetre_ = 0.001;
    double angleToRadian_ = std::numbers::pi / 180.0;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
    Part* part_ = nullptr;
    Stock* stock_ = nullptr;
};

template <class T>
T& Loader::Add(const Place& object, std::unique_ptr<T> item, const std::string& kind) {
    const Place idPlace = object.Member("id");
    const std::string id = idPlace.Id();
    CString name(id);
    if (auto n = object.OptionalMember("name")) name = CString(n->String());
    if (entries_.contains(id)) Register(idPlace, id, {});  // fails with the clash
    T& added = doc_->AddObject(std::move(item), UidOfDocumentId(id), name);
    Register(idPlace, id, {kind, &added, nullptr});
    result_.ids[&added] = id;
    doc_->SetDocumentId(&added, id);
    ReadTexts(object, added);
    return added;
}

template <class T>
T& Loader::FindObject(const Place& idPlace, const std::string& wantedKind) const {
    const Entry& entry = Find(idPlace, wantedKind);
    T* object = dynamic_cast<T*>(entry.object);
    if (!object)
        idPlace.Fail("\"" + idPlace.String() + "\" is a " + entry.kind + ", not a " + wantedKind + "; the document's " +
                     PluralOf(wantedKind) + " are " + QuotedList(IdsOfKind(wantedKind)));
    return *object;
}

}  // namespace Kavri::Cam::DocumentLoading
