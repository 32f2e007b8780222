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
#include <numbers>
#include <set>
#include <sstream>

namespace Kavri::Cam {

using namespace DocumentReading;
using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

DocumentError::DocumentError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(PrintableText(file) + ": " + (pointer.empty() ? std::string() : PrintableText(pointer) + ": ") +
                         PrintableText(message)),
      file_(PrintableText(file)), pointer_(PrintableText(pointer)), message_(PrintableText(message)) {}

std::string LoadedDocument::IdOf(const void* object) const {
    const auto it = ids.find(object);
    return it == ids.end() ? std::string() : it->second;
}

UniqueIdentifier UidOfDocumentId(const std::string& id) {
    // Two FNV-1a hashes with different offsets fill the 16 bytes.
    auto fnv = [&id](uint64_t hash) {
        for (unsigned char c : id) {
            hash ^= c;
            hash *= 1099511628211ULL;
        }
        return hash;
    };
    const uint64_t a = fnv(14695981039346656037ULL);
    const uint64_t b = fnv(a ^ 0x9E3779B97F4A7C15ULL);
    UniqueIdentifier uid;
    for (int i = 0; i < 8; ++i) {
        uid.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(a >> (8 * i));
        uid.bytes[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(b >> (8 * i));
    }
    return uid;
}

namespace {

constexpr std::string_view kFormatName = "kavricam-job";
// Lengths and coordinates lie within 1000 km of the origin and sizes are at
// least 0.001 mm: products and differences of such values stay finite and
// above the modeller's tolerance.
constexpr double kMaxLength = 1e6;  // metres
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
    void CheckPolygon(const Place& place, std::vector<Vector2d>& points) const;
    void CheckSegmentLengths(const Place& place, const std::vector<Vector2d>& points) const;
    void CheckTool(const Place& object, const Tool& tool) const;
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

LoadedDocument Loader::Run() {
    const Json json = ParseDocumentText(ReadDocumentFile(file_, fileName_), fileName_);
    const Place root(json, "", fileName_);
    root.ExpectObject({"format", "version", "units", "coordinateSystems", "bodies", "points", "workplanes", "paths",
                       "profiles", "threads", "threadedHoles", "materials", "part", "stock", "parts", "stocks",
                       "fixtures", "sharedGeometrySets", "safetyZones", "movementZones", "tools", "machinings",
                       "projects"});
    const Place format = root.Member("format");
    if (format.String() != kFormatName)
        format.Fail("this is no job document: \"format\" must be \"" + std::string(kFormatName) + "\"");
    const Place version = root.Member("version");
    if (version.Integer() < 1 || version.Integer() > kDocumentFormatVersion)
        version.Fail("this program reads versions 1 to " + std::to_string(kDocumentFormatVersion) +
                     " of the job format, not " + std::to_string(version.Integer()));

    result_.file = file_;
    result_.document = std::make_unique<CKvw32Doc>(file_.parent_path());
    doc_ = result_.document.get();
    ReadUnits(root);
    // What the model keeps only as read is written again as the file gave it.
    for (const char* kept : {"units", "coordinateSystems", "bodies", "points", "workplanes", "paths", "profiles",
                             "threads", "threadedHoles", "safetyZones", "movementZones"})
        if (auto p = root.OptionalMember(kept)) doc_->KeepSection(kept, p->Value().dump());
    auto section = [&root](std::string_view name, auto&& read) {
        if (auto p = root.OptionalMember(name)) read(*p);
    };
    section("coordinateSystems", [this](const Place& p) { ReadCoordinateSystems(p); });
    section("bodies", [this](const Place& p) { ReadBodies(p); });
    section("points", [this](const Place& p) { ReadPoints(p); });
    section("workplanes", [this](const Place& p) { ReadWorkplanes(p); });
    section("paths", [this](const Place& p) { ReadPaths(p); });
    section("profiles", [this](const Place& p) { ReadProfiles(p); });
    section("threads", [this](const Place& p) { ReadThreads(p, false); });
    section("threadedHoles", [this](const Place& p) { ReadThreads(p, true); });
    section("materials", [this](const Place& p) { ReadMaterials(p); });
    section("part", [this](const Place& p) { ReadPart(p); });
    section("parts", [this](const Place& p) { ReadList(p, &Loader::ReadPart); });
    section("stock", [this](const Place& p) { ReadStock(p); });
    section("stocks", [this](const Place& p) { ReadList(p, &Loader::ReadStock); });
    section("fixtures", [this](const Place& p) { ReadFixtures(p); });
    section("sharedGeometrySets", [this](const Place& p) { ReadSharedSets(p); });
    section("safetyZones", [this](const Place& p) { ReadSafetyZones(p); });
    section("movementZones", [this](const Place& p) { ReadMovementZones(p); });
    section("tools", [this](const Place& p) { ReadTools(p); });
    section("machinings", [this](const Place& p) { ReadMachinings(p); });
    section("projects", [this](const Place& p) { ReadProjects(p); });
    return std::move(result_);
}

void Loader::ReadUnits(const Place& root) {
    lengthUnit_ = KVUnits::Millimeter.GetUnit();
    angleUnit_ = KVUnits::Degree.GetUnit();
    if (auto units = root.OptionalMember("units")) {
        units->ExpectObject({"length", "angle"});
        auto read = [](const Place& p, kvtypes::UnitType type, std::vector<std::string> allowed) {
            const std::string id = p.String();
            const kvtypes::Unit* unit = kvtypes::Unit::Find(CString(id).str());
            if (!unit || unit->GetType() != type)
                p.Fail("\"" + id + "\" is no unit for this; use one of " + QuotedList(allowed));
            return unit;
        };
        if (auto p = units->OptionalMember("length"))
            lengthUnit_ = read(*p, kvtypes::UnitType::Length, {"mm", "cm", "m", "in"});
        if (auto p = units->OptionalMember("angle")) angleUnit_ = read(*p, kvtypes::UnitType::Angle, {"deg", "rad"});
    }
    lengthToMetre_ = kvtypes::Unit::Convert(1.0, lengthUnit_, KVUnits::Meter.GetUnit());
    angleToRadian_ = kvtypes::Unit::Convert(1.0, angleUnit_, KVUnits::Radian.GetUnit());
    doc_->SetLinearUnit(lengthUnit_);
    result_.angleUnit = angleUnit_;
}

void Loader::Register(const Place& idPlace, const std::string& id, Entry entry) {
    if (const auto it = entries_.find(id); it != entries_.end())
        idPlace.Fail("the id \"" + id + "\" is already used by a " + it->second.kind + "; ids must be unique");
    entries_[id] = std::move(entry);
    order_.push_back(id);
}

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

// The ids of one kind; "object" lists every model object.
std::vector<std::string> Loader::IdsOfKind(const std::string& kind) const {
    std::vector<std::string> ids;
    for (const auto& id : order_) {
        const Entry& entry = entries_.at(id);
        if (entry.kind == kind || (kind == "object" && entry.object)) ids.push_back(id);
    }
    return ids;
}

const Entry& Loader::Find(const Place& idPlace, const std::string& wantedKind) const {
    const std::string id = idPlace.String();
    const auto it = entries_.find(id);
    if (it == entries_.end())
        idPlace.Fail("no " + wantedKind + " has the id \"" + id + "\"; the document's " + wantedKind + "s are " +
                     QuotedList(IdsOfKind(wantedKind)));
    return it->second;
}

template <class T>
T& Loader::FindObject(const Place& idPlace, const std::string& wantedKind) const {
    const Entry& entry = Find(idPlace, wantedKind);
    T* object = dynamic_cast<T*>(entry.object);
    if (!object)
        idPlace.Fail("\"" + idPlace.String() + "\" is a " + entry.kind + ", not a " + wantedKind + "; the document's " +
                     wantedKind + "s are " + QuotedList(IdsOfKind(wantedKind)));
    return *object;
}


// ---------------------------------------------------------------------------
// Checked lengths, directions and polygons
// ---------------------------------------------------------------------------

std::string Loader::LengthText(double metres) const {
    char text[32];
    std::snprintf(text, sizeof text, "%g", metres / lengthToMetre_);
    return text + std::string(" ") + CString(lengthUnit_->GetSymbol()).ToUtf8();
}

double Loader::Coordinate(const Place& place) const {
    const double written = place.Number();
    const double v = written * lengthToMetre_;
    if (!std::isfinite(v) || std::abs(v) > kMaxLength)
        place.Fail("the length " + place.Value().dump() + " lies beyond " + LengthText(kMaxLength) +
                   " (1000 km), the farthest this program models; give the geometry in a nearer place or another unit");
    return v;
}

double Loader::Size(const Place& place, const std::string& what) const {
    const double v = Coordinate(place);
    if (!(v > 0)) place.Fail(what + " must be above zero");
    if (v < kMinSize)
        place.Fail(what + " " + place.Value().dump() + " is below " + LengthText(kMinSize) +
                   ", the smallest size this program models; make it larger");
    return v;
}

Vector3d Loader::Point3(const Place& place) const {
    if (!place.IsArray() || place.Size() != 3) place.Fail("expected a point of three numbers");
    return {Coordinate(place.At(0)), Coordinate(place.At(1)), Coordinate(place.At(2))};
}

Vector2d Loader::Point2(const Place& place) const {
    if (!place.IsArray() || place.Size() != 2) place.Fail("expected a point of two numbers");
    return {Coordinate(place.At(0)), Coordinate(place.At(1))};
}

Vector3d Loader::Direction(const Place& place, const std::string& what) {
    Vector3d v = place.Vector3(1.0);
    // Divided by its largest component first, so that no square overflows
    // and no square of a tiny component vanishes; a division, since the
    // reciprocal of a subnormal component overflows.
    const double largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!(largest > 0)) place.Fail(what + " must not be zero");
    v = Vector3d(v.x / largest, v.y / largest, v.z / largest);
    v.Normalize();
    return v;
}

namespace {

double Cross(const Vector2d& a, const Vector2d& b) { return a.x * b.y - a.y * b.x; }

// The distance of p from the segment ab.
double DistanceToSegment(const Vector2d& p, const Vector2d& a, const Vector2d& b) {
    const Vector2d ab = b - a;
    const double length2 = ab.x * ab.x + ab.y * ab.y;
    const double t = length2 > 0 ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / length2, 0.0, 1.0) : 0.0;
    return (a + ab * t - p).Length();
}

// The distance between the segments ab and cd (0 when they cross).
double SegmentDistance(const Vector2d& a, const Vector2d& b, const Vector2d& c, const Vector2d& d) {
    const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0.0;
    return std::min({DistanceToSegment(a, c, d), DistanceToSegment(b, c, d), DistanceToSegment(c, a, b),
                     DistanceToSegment(d, a, b)});
}

}  // namespace

void Loader::CheckSegmentLengths(const Place& place, const std::vector<Vector2d>& points) const {
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if ((points[i + 1] - points[i]).Length() < kMinSize)
            place.At(i + 1).Fail("the point " + std::to_string(i + 1) + " lies on the point " + std::to_string(i) +
                                 " (closer than " + LengthText(kMinSize) + "); leave one of them out");
}

// A simple closed polygon: no repeated point, an area, and no two edges that
// cross or touch (other than neighbours at their common point). A last point
// equal to the first is dropped. Edges are compared in a sweep along X, so
// that far apart edges cost nothing.
void Loader::CheckPolygon(const Place& place, std::vector<Vector2d>& points) const {
    if (points.size() > 3 && (points.back() - points.front()).Length() < kMinSize) points.pop_back();
    if (points.size() < 3) place.Fail("a closed profile needs at least three different points");
    CheckSegmentLengths(place, points);
    const size_t n = points.size();
    if ((points[n - 1] - points[0]).Length() < kMinSize)
        place.Fail("the last point lies on the first; a profile closes by itself, leave the last point out");
    // Points on one line enclose nothing: measure them from the line through
    // the first point and the one farthest from it.
    size_t far = 0;
    for (size_t i = 1; i < n; ++i)
        if ((points[i] - points[0]).Length() > (points[far] - points[0]).Length()) far = i;
    const Vector2d along = points[far] - points[0];
    double offLine = 0.0;
    for (size_t i = 1; i < n; ++i)
        offLine = std::max(offLine, std::abs(Cross(points[i] - points[0], along)) / along.Length());
    if (offLine < kMinSize)
        place.Fail("the points lie on one line: the profile encloses no area; give the corners of an area");
    struct Edge {
        double left, right;
        size_t index;
    };
    std::vector<Edge> edges;
    for (size_t i = 0; i < n; ++i) {
        const Vector2d& a = points[i];
        const Vector2d& b = points[(i + 1) % n];
        edges.push_back({std::min(a.x, b.x), std::max(a.x, b.x), i});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.left < b.left; });
    const double touch = kMinSize / 2;
    for (size_t e = 0; e < n; ++e) {
        for (size_t f = e + 1; f < n && edges[f].left <= edges[e].right + touch; ++f) {
            size_t i = edges[e].index, j = edges[f].index;
            if (i > j) std::swap(i, j);
            const Vector2d &a = points[i], &b = points[(i + 1) % n], &c = points[j], &d = points[(j + 1) % n];
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours) {
                // Neighbours share a point; they must not run back along each other.
                const Vector2d& shared = j == i + 1 ? b : a;
                const Vector2d& before = j == i + 1 ? a : d;
                const Vector2d& after = j == i + 1 ? d : b;
                const Vector2d u = before - shared, v = after - shared;
                if (std::abs(Cross(u, v)) <= touch * std::max(u.Length(), v.Length()) && u.x * v.x + u.y * v.y > 0)
                    place.Fail("the profile turns back on itself at its point " + std::to_string(j == i + 1 ? j : i) +
                               "; a profile must not cross or touch itself");
                continue;
            }
            if (SegmentDistance(a, b, c, d) < touch)
                place.Fail("the profile crosses or touches itself: its edges from the points " + std::to_string(i) +
                           " and " + std::to_string(j) + " meet; a profile must be a simple closed polygon");
        }
    }
}

// ---------------------------------------------------------------------------
// Coordinate systems, files and curves
// ---------------------------------------------------------------------------

LCSystem Loader::ReadSystem(const Place& object, bool withOrigin) const {
    Vector3d origin;
    if (withOrigin) {
        if (auto p = object.OptionalMember("origin")) origin = Point3(*p);
    }
    Vector3d x = Vector3d::VX;
    Vector3d z = Vector3d::VZ;
    std::optional<Place> xPlace = object.OptionalMember("xAxis");
    std::optional<Place> zPlace = object.OptionalMember("zAxis");
    if (xPlace) x = Direction(*xPlace, "the X axis");
    if (zPlace) z = Direction(*zPlace, "the Z axis");
    const Place& where = zPlace ? *zPlace : (xPlace ? *xPlace : object);
    if (std::abs(x.Dot(z)) > 1e-6) where.Fail("the X and Z axes must be at right angles");
    return LCSystem(origin, x, z.Cross(x), z);
}

const LCSystem& Loader::PlaneOf(const Place& object, LCSystem& storage) const {
    const auto planePlace = object.OptionalMember("plane");
    if (!planePlace) return LCSystem::GLOBAL;
    const Entry& entry = Find(*planePlace, "coordinate system");
    if (auto* cs = dynamic_cast<LCSystem2Dto3D*>(entry.object)) {
        storage = cs->GetLCSystem();
        return storage;
    }
    if (auto* wp = dynamic_cast<EuclideanWorkplane*>(entry.object)) {
        storage = wp->GetCommonWorkplanesProp().GetLCSystem();
        return storage;
    }
    planePlace->Fail("\"" + planePlace->String() + "\" is a " + entry.kind +
                     ", not a coordinate system or workplane; the plane of a curve is one of those");
}

Geometry2D::Curve Loader::ReadCurve(const Place& place) const {
    place.ExpectObject({"polyline", "closed", "circle", "segments"});
    const int forms = place.Has("polyline") + place.Has("circle") + place.Has("segments");
    if (forms != 1) place.Fail("a curve is exactly one of \"polyline\", \"circle\" or \"segments\"");
    Geometry2D::Curve curve;
    if (auto poly = place.OptionalMember("polyline")) {
        poly->ExpectArray();
        if (poly->Size() < 2) poly->Fail("a polyline needs at least two points");
        if (poly->Size() > kMaxCurvePoints)
            poly->Fail("a polyline has at most " + std::to_string(kMaxCurvePoints) + " points; keep larger shapes in geometry files");
        std::vector<Vector2d> points;
        for (size_t i = 0; i < poly->Size(); ++i) points.push_back(Point2(poly->At(i)));
        const bool closed = place.OptionalMember("closed") ? place.Member("closed").Boolean() : false;
        if (closed) {
            CheckPolygon(*poly, points);
            points.push_back(points.front());
        } else {
            CheckSegmentLengths(*poly, points);
        }
        curve = Geometry2D::Curve::Polyline(points);
        return curve;
    }
    if (place.Has("closed")) place.Member("closed").Fail("\"closed\" belongs to a polyline");
    if (auto circle = place.OptionalMember("circle")) {
        circle->ExpectObject({"center", "radius"});
        const Vector2d c = Point2(circle->Member("center"));
        const double r = Size(circle->Member("radius"), "the radius");
        curve.AddArc(c, c + Vector2d(r, 0.0), c + Vector2d(r, 0.0), false);
        return curve;
    }
    const Place segments = place.Member("segments");
    segments.ExpectArray();
    if (segments.Size() == 0) segments.Fail("a curve needs at least one segment");
    if (segments.Size() > kMaxCurvePoints)
        segments.Fail("a curve has at most " + std::to_string(kMaxCurvePoints) + " segments; keep larger shapes in geometry files");
    for (size_t i = 0; i < segments.Size(); ++i) {
        const Place s = segments.At(i);
        s.ExpectObject({"line", "arc"});
        if (auto line = s.OptionalMember("line")) {
            line->ExpectArray();
            if (line->Size() != 2) line->Fail("a line is two points");
            const std::vector<Vector2d> ends{Point2(line->At(0)), Point2(line->At(1))};
            CheckSegmentLengths(*line, ends);
            curve.AddLine(ends[0], ends[1]);
        } else if (auto arc = s.OptionalMember("arc")) {
            arc->ExpectObject({"center", "start", "end", "clockwise"});
            const Vector2d c = Point2(arc->Member("center"));
            const Vector2d a = Point2(arc->Member("start"));
            const Vector2d b = Point2(arc->Member("end"));
            if ((a - c).Length() < kMinSize)
                arc->Member("start").Fail("the start of an arc lies on its centre; an arc needs a radius of at least " +
                                          LengthText(kMinSize));
            if (std::abs((a - c).Length() - (b - c).Length()) > 1e-6)
                arc->Fail("the start and the end of an arc must lie at the same distance from its centre");
            const bool cw = arc->OptionalMember("clockwise") ? arc->Member("clockwise").Boolean() : false;
            curve.AddArc(c, a, b, cw);
        } else {
            s.Fail("a segment is a \"line\" or an \"arc\"");
        }
    }
    return curve;
}

// A file of the document's folder: relative, and staying inside the folder
// also after links are followed.
std::filesystem::path Loader::SafeFile(const Place& place) const {
    const std::string text = place.String();
    const std::filesystem::path relative(text);
    if (text.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        place.Fail("\"" + text + "\" is no file name of the document's folder; give a path relative to the document");
    for (const auto& part : relative)
        if (part == "..") place.Fail("\"" + text + "\" climbs out of the document's folder; files must lie beside the document");
    std::error_code ec;
    const auto folder = std::filesystem::weakly_canonical(doc_->GetFolder().empty() ? "." : doc_->GetFolder(), ec);
    const auto full = std::filesystem::weakly_canonical(folder / relative, ec);
    if (ec) place.Fail("cannot resolve \"" + text + "\": " + ec.message());
    const auto rel = full.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..")
        place.Fail("\"" + text + "\" leads out of the document's folder (through a link); files must lie beside the document");
    const std::string kind = NonRegularFileKind(full);
    if (kind == "nothing")
        place.Fail("the file \"" + text + "\" does not exist beside the document (looked for " + full.string() + ")");
    if (!kind.empty())
        place.Fail("\"" + text + "\" is " + kind + ", not a geometry file; name a STEP, BREP or STL file beside the document");
    return full;
}

void Loader::ReadCoordinateSystems(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "kind", "origin", "xAxis", "zAxis"});
        const LCSystem lcs = ReadSystem(o, true);
        std::string kind = "frame";
        if (auto k = o.OptionalMember("kind")) {
            kind = k->String();
            if (kind != "machine" && kind != "frame") k->Fail("\"" + kind + "\" is no kind of coordinate system; use \"machine\" or \"frame\"");
        }
        if (kind == "machine") {
            Add(o, std::make_unique<MCS>(lcs), "machine coordinate system");
        } else {
            Add(o, std::make_unique<LCSystem2Dto3D>(lcs), "coordinate system");
        }
    }
}

// ---------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------

void Loader::ReadBodies(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) ReadBody(list.At(i));
}

void Loader::ReadBody(const Place& o) {
    o.ExpectObject({"id", "name", "attributes", "description", "file", "box", "cylinder", "extrusion", "placement"});
    const int forms = o.Has("file") + o.Has("box") + o.Has("cylinder") + o.Has("extrusion");
    if (forms != 1) o.Fail("a body is exactly one of \"file\", \"box\", \"cylinder\" or \"extrusion\"");
    PK_BODY_t body = PK_ENTITY_null;
    bool faceted = false;
    // The modeller's own words go to the diagnostic log; the user reads ours.
    auto failKernel = [this](const Place& p, const std::string& what) {
        const auto record = kvpk::concurrency::Manager::PeekLastError();
        Kernel::Flush();
        const CString line(fileName_ + ": " + p.Pointer() + ": " + record.message);
        KVLog_WriteW(kDiagnosticLevel, line.GetString(), line.GetLength());
        p.Fail(what);
    };
    if (auto file = o.OptionalMember("file")) {
        const auto path = SafeFile(*file);
        std::string ext = path.extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Kavri::Geometry::ReadResult read;
        if (ext == ".step" || ext == ".stp") {
            Kavri::Geometry::ReadProgress progress;
            if (watch_.progress)
                progress.report = [&](const char* phase, int percent) { watch_.progress(file->String(), phase, percent); };
            progress.stop = watch_.interrupted;
            read = Kavri::Geometry::ReadStep(path.string(), progress);
            if (read.reason == "interrupted") {
                Kernel::Flush();
                file->Fail("the reading of \"" + file->String() + "\" was interrupted");
            }
        } else if (ext == ".brep" || ext == ".brp") {
            read = Kavri::Geometry::ReadBrep(path.string(), lengthToMetre_);
        } else if (ext == ".stl") {
            read = Kavri::Geometry::ReadStl(path.string(), lengthToMetre_);
            faceted = true;
        } else {
            file->Fail("\"" + file->String() + "\" is of no kind this program reads; use a .step, .stp, .brep or .stl file");
        }
        if (!read) {
            const auto record = kvpk::concurrency::Manager::PeekLastError();
            Kernel::Flush();
            const CString line(fileName_ + ": " + file->Pointer() + ": " + record.message);
            KVLog_WriteW(kDiagnosticLevel, line.GetString(), line.GetLength());
            file->Fail("cannot read \"" + file->String() + "\": " + read.reason +
                       "; check the file, or export the solid from its program again");
        }
        Kernel::Flush();
        body = read.body;
    } else if (auto box = o.OptionalMember("box")) {
        box->ExpectObject({"min", "max"});
        const Vector3d a = Point3(box->Member("min"));
        const Vector3d b = Point3(box->Member("max"));
        const Vector3d size = b - a;
        if (std::min({size.x, size.y, size.z}) < kMinSize)
            box->Member("max").Fail("every coordinate of \"max\" must lie above that of \"min\" by at least " +
                                    LengthText(kMinSize));
        body = Kavri::Geometry::MakeBox(a, size.x, size.y, size.z);
        if (!body) failKernel(*box, "the modeller cannot make this box; check its corners");
    } else if (auto cyl = o.OptionalMember("cylinder")) {
        cyl->ExpectObject({"base", "axis", "radius", "height"});
        const Vector3d axis = cyl->OptionalMember("axis") ? Direction(cyl->Member("axis"), "the axis") : Vector3d::VZ;
        const double r = Size(cyl->Member("radius"), "the radius");
        const double h = Size(cyl->Member("height"), "the height");
        body = Kavri::Geometry::MakeCylinder(Point3(cyl->Member("base")), axis, r, h);
        if (!body) failKernel(*cyl, "the modeller cannot make this cylinder; check its sizes");
    } else {
        const Place ex = o.Member("extrusion");
        ex.ExpectObject({"plane", "profile", "height"});
        LCSystem storage;
        const LCSystem& plane = PlaneOf(ex, storage);
        const Place profile = ex.Member("profile");
        profile.ExpectArray();
        if (profile.Size() < 3) profile.Fail("the profile needs at least three points");
        if (profile.Size() > kMaxCurvePoints)
            profile.Fail("a profile has at most " + std::to_string(kMaxCurvePoints) + " points; keep larger shapes in geometry files");
        std::vector<Vector2d> points;
        for (size_t i = 0; i < profile.Size(); ++i) points.push_back(Point2(profile.At(i)));
        CheckPolygon(profile, points);
        std::vector<Vector3d> polygon;
        for (const Vector2d& p : points) polygon.push_back(plane.LocalToGlobal({p.x, p.y, 0.0}));
        const double h = Size(ex.Member("height"), "the height");
        body = Kavri::Geometry::MakePrism(polygon, plane.GetZAxis().Normalized() * h);
        if (!body) failKernel(profile, "the modeller cannot extrude this profile; check its points");
    }
    kvpk::UniqueEntityPtr<int> owned(body);
    if (auto placement = o.OptionalMember("placement")) {
        placement->ExpectObject({"translate", "rotate"});
        KVM::SSE::Matrix4d m;
        if (auto rotate = placement->OptionalMember("rotate")) {
            rotate->ExpectObject({"axis", "angle"});
            const Vector3d axis = Direction(rotate->Member("axis"), "the axis");
            m = KVM::SSE::Matrix4d::Rotation(axis, rotate->Member("angle").Number() * angleToRadian_);
        }
        if (auto translate = placement->OptionalMember("translate"))
            m = m * KVM::SSE::Matrix4d::Translation(Point3(*translate));
        kvpk::Transf transf(m);
        if (PK_BODY_transform(owned.get(), transf.GetPkTransfPtr(), 1e-6) != PK_ERROR_no_errors)
            failKernel(*placement, "the modeller cannot move the body by this placement");
    }
    auto& representation = Add(o, std::make_unique<CKVBodyRepresentation>(o.Has("file")), "body");
    // One geometric body per solid (or sheet) of the file.
    int n = 0;
    PK_BODY_t* pieces = nullptr;
    if (PK_BODY_disjoin(owned.get(), &n, &pieces) != PK_ERROR_no_errors) {
        Kernel::Flush();
        representation.AddBody(Kernel::Share(owned.release()), KVM::SSE::Matrix4d::IDENTITY,
                               faceted ? std::optional(BodyType::Faceted) : std::nullopt);
        return;
    }
    owned.release();  // the first piece is the body itself
    for (int i = 0; i < n; ++i)
        representation.AddBody(Kernel::Share(pieces[i]), KVM::SSE::Matrix4d::IDENTITY,
                               faceted ? std::optional(BodyType::Faceted) : std::nullopt);
    PK_MEMORY_free(pieces);
}

// ---------------------------------------------------------------------------
// Sketch objects
// ---------------------------------------------------------------------------

void Loader::ReadPoints(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "position"});
        Add(o, std::make_unique<Point2Dto3D>(Point3(o.Member("position"))), "point");
    }
}

void Loader::ReadWorkplanes(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "origin", "xAxis", "zAxis", "coordinateSystem"});
        LCSystem lcs;
        if (auto cs = o.OptionalMember("coordinateSystem")) {
            if (o.Has("origin") || o.Has("xAxis") || o.Has("zAxis"))
                cs->Fail("a workplane is given by a coordinate system or by origin and axes, not both");
            lcs = FindObject<LCSystem2Dto3D>(*cs, "coordinate system").GetLCSystem();
        } else {
            lcs = ReadSystem(o, true);
        }
        Add(o, std::make_unique<EuclideanWorkplane>(lcs), "workplane");
    }
}

void Loader::ReadPaths(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "plane", "curve"});
        LCSystem storage;
        const LCSystem& plane = PlaneOf(o, storage);
        auto& path = Add(o, std::make_unique<Path2Dto3D>(plane, ReadCurve(o.Member("curve"))), "path");
        KVM::SSE::Matrix4d placement;
        if (path.GetWireBody(placement) == PK_ENTITY_null)
            o.Member("curve").Fail("the curve cannot be made into a wire: its segments must join end to end");
    }
}

void Loader::ReadProfiles(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "plane", "curves"});
        LCSystem storage;
        const LCSystem& plane = PlaneOf(o, storage);
        const Place curvesPlace = o.Member("curves");
        curvesPlace.ExpectArray();
        if (curvesPlace.Size() == 0) curvesPlace.Fail("a profile needs at least one closed curve");
        std::vector<Geometry2D::Curve> curves;
        for (size_t c = 0; c < curvesPlace.Size(); ++c) {
            auto curve = ReadCurve(curvesPlace.At(c));
            const auto gap = curve.GetAt(curve.GetCount() - 1).GetEnd() - curve.GetAt(0).GetStart();
            if (gap.Length() > 1e-8) curvesPlace.At(c).Fail("a profile's curves must be closed (end where they start)");
            curves.push_back(std::move(curve));
        }
        auto& profile = Add(o, std::make_unique<Profile2Dto3D>(plane, std::move(curves)), "profile");
        if (profile.GetSheet() == PK_ENTITY_null)
            curvesPlace.Fail("the curves do not bound an area: they must be closed, planar and must not cross");
    }
}

// ---------------------------------------------------------------------------
// Part, stock, fixtures, zones
// ---------------------------------------------------------------------------

void Loader::ReadReferencing(const Place& o, ReferencingObject& target, const std::string& role) {
    const Place bodies = o.Member("bodies");
    bodies.ExpectArray();
    // An empty list is a part, stock or fixture whose geometry is still to
    // come, as one taken from the product-data system (which keeps none).
    for (size_t i = 0; i < bodies.Size(); ++i) {
        auto& body = FindObject<CKVBodyRepresentation>(bodies.At(i), "body");
        CheckBodiesAreVolumes(bodies.At(i), body, role);
        target.AddReferencedObject(&body);
    }
}

// A part, stock or fixture encloses material: wires and sheets with open
// edges enclose none.
void Loader::CheckBodiesAreVolumes(const Place& place, const CKVBodyRepresentation& body, const std::string& role) const {
    const std::string id = place.String();
    for (int i = 0; i < body.GetBodyCount(); ++i) {
        const PK_BODY_t tag = body.GetBody(i)->GetBodyTag();
        PK_BODY_type_t type = PK_BODY_type_unspecified_c;
        PK_BODY_ask_type(tag, &type);
        Kernel::Flush();
        if (type == PK_BODY_type_wire_c || type == PK_BODY_type_acorn_c || type == PK_BODY_type_empty_c)
            place.Fail("the body \"" + id + "\" is " + (type == PK_BODY_type_wire_c ? "a wire" : "without faces") +
                       ", which encloses no material; a " + role + " is made of solids");
        if (type != PK_BODY_type_sheet_c) continue;
        int n = 0;
        PK_EDGE_t* edges = nullptr;
        bool open = false;
        if (PK_BODY_ask_edges(tag, &n, &edges) == PK_ERROR_no_errors) {
            for (int e = 0; e < n && !open; ++e) {
                PK_EDGE_types_t types{};
                open = PK_EDGE_ask_type(edges[e], &types) == PK_ERROR_no_errors &&
                       types.fins_type == PK_EDGE_fins_type_laminar_c;
            }
        }
        PK_MEMORY_free(edges);
        Kernel::Flush();
        if (open)
            place.Fail("the body \"" + id + "\" is an open sheet, which encloses no material; a " + role +
                       " is made of solids: close the surface or use a solid, or leave the sheet out of the " + role +
                       " and pick its faces where a machining's strategy takes surfaces (as the elements of"
                       " constant-cusp finishing)");
    }
}

PartAllowanceData Loader::ReadAllowance(const Place& o) const {
    o.ExpectObject({"common", "axial", "radial"});
    const auto length = [this](const Place& p) {
        Coordinate(p);  // within range
        return DoubleValue(p.Number(), lengthUnit_);
    };
    if (auto common = o.OptionalMember("common")) {
        if (o.Has("axial") || o.Has("radial")) o.Fail("an allowance is \"common\", or \"axial\" and \"radial\", not both");
        return PartAllowanceData::Common(length(*common));
    }
    if (!o.Has("axial") || !o.Has("radial")) o.Fail("an allowance is \"common\", or both \"axial\" and \"radial\"");
    return PartAllowanceData::AxialRadial(length(o.Member("axial")), length(o.Member("radial")));
}

void Loader::ReadMaterials(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"name", "density"});
        const Place namePlace = o.Member("name");
        const CString name(namePlace.String());
        if (name.IsEmpty()) namePlace.Fail("a material needs a name");
        if (FindDocumentMaterial(doc_, name)) namePlace.Fail("the material \"" + name.ToUtf8() + "\" is listed twice");
        double density = 0.0;
        if (auto d = o.OptionalMember("density")) {
            density = d->Number();
            if (!(density > 0.0) || !std::isfinite(density))
                d->Fail("a density is a number of kilograms per cubic metre above zero");
        } else if (const Material3DBase* library = GetMaterialLibraryManager().GetMaterialAsName(name, CString(), 0)) {
            density = library->GetDensity();
        } else {
            namePlace.Fail("the host's material library has no \"" + name.ToUtf8() + "\"; give its \"density\"");
        }
        doc_->AddObject(std::make_unique<DocumentMaterial>(doc_, Material3DBase(name, density)), UniqueIdentifier{}, name);
    }
}

const CString& Loader::MaterialNamed(const Place& place) {
    const CString name(place.String());
    if (const DocumentMaterial* held = FindDocumentMaterial(doc_, name)) return held->GetMaterialName();
    const Material3DBase* library = GetMaterialLibraryManager().GetMaterialAsName(name, CString(), 0);
    if (!library) {
        std::vector<std::string> names;
        for (const DocumentMaterial* m : doc_->GetObjectsOf<DocumentMaterial>()) names.push_back(m->GetMaterialName().ToUtf8());
        place.Fail("\"" + name.ToUtf8() + "\" is neither a material of the document (" + QuotedList(names) +
                   ") nor one of the host's material library");
    }
    return doc_->AddObject(std::make_unique<DocumentMaterial>(doc_, *library), UniqueIdentifier{}, name).GetMaterialName();
}

// A mass given in kilograms (it replaces the one computed from the material).
double Loader::Kilograms(const Place& place) {
    const double kg = place.Number();
    if (!(kg >= 0.0) || !std::isfinite(kg) || kg > 1e9) place.Fail("a mass is a number of kilograms, zero or above");
    return kg;
}

void Loader::ReadPart(const Place& o) {
    o.ExpectObject({"id", "name", "attributes", "description", "bodies", "allowance", "bodyAllowances", "material", "coating", "mass"});
    auto& part = Add(o, std::make_unique<Part>(), "part");
    part_ = &part;
    ReadReferencing(o, part, "part");
    if (auto m = o.OptionalMember("material")) {
        part.GetVisualProperty().SetGenericMaterialDerived(false);
        part.GetVisualProperty().SetMaterial(doc_, MaterialNamed(*m), -1);
    }
    if (auto c = o.OptionalMember("coating")) {
        part.GetVisualProperty().SetCoatingMaterialDerived(false);
        part.GetVisualProperty().SetCoatingMaterial(doc_, MaterialNamed(*c), -1);
    }
    if (auto m = o.OptionalMember("mass")) {
        part.SetMassDefault(false);
        part.SetMass(DoubleValue(Kilograms(*m), KVUnits::Kilogram));
    }
    if (auto a = o.OptionalMember("allowance")) part.GetAllowanceProp().SetGlobalAllowanceData(ReadAllowance(*a));
    if (auto local = o.OptionalMember("bodyAllowances")) {
        local->ExpectAnyObject();
        for (const auto& [id, unused] : local->Value().items()) {
            const Place entry = local->Member(id);
            Json idJson = id;
            const Place idPlace(idJson, entry.Pointer(), fileName_);
            auto& body = FindObject<CKVBodyRepresentation>(idPlace, "body");
            const auto& refs = part.GetReferencedObjects();
            const auto it = std::find_if(refs.begin(), refs.end(), [&body](const auto& r) { return r.object == &body; });
            if (it == refs.end()) entry.Fail("the body \"" + id + "\" is not one of the part's bodies");
            part.GetAllowanceProp().SetLocalAllowanceData(static_cast<int>(it - refs.begin()), ReadAllowance(entry));
        }
    }
}

void Loader::ReadStock(const Place& o) {
    o.ExpectObject({"id", "name", "attributes", "description", "bodies", "kind", "size", "thicknessType", "material", "mass"});
    auto& stock = Add(o, std::make_unique<Stock>(), "stock");
    stock_ = &stock;
    ReadReferencing(o, stock, "stock");
    // Kinds: (stock type, bounding type).
    static const std::pair<std::string_view, std::pair<int, int>> kKinds[] = {
        {"body", {StockTypes::Body, 0}},           {"block", {StockTypes::BoundingBody, 0}},
        {"cylinder", {StockTypes::BoundingBody, 1}}, {"extrusion", {StockTypes::Extrusion, 0}},
        {"contourRotation", {StockTypes::ContourRotation, 0}}, {"sectionRotation", {StockTypes::SectionRotation, 0}},
    };
    std::string kind = "body";
    if (auto k = o.OptionalMember("kind")) {
        kind = k->String();
        const auto it = std::find_if(std::begin(kKinds), std::end(kKinds), [&kind](const auto& e) { return e.first == kind; });
        if (it == std::end(kKinds))
            k->Fail("\"" + kind + "\" is no stock kind; the kinds are \"body\", \"block\", \"cylinder\", \"extrusion\", "
                    "\"contourRotation\" and \"sectionRotation\"");
        stock.ChangeStockType(it->second.first);
        stock.GetBoundingBodyProp().GetParameters().SetType(it->second.second, true);
    }
    const bool block = kind == "block", cylinder = kind == "cylinder";
    if (auto size = o.OptionalMember("size")) {
        if (!block && !cylinder) size->Fail("only a \"block\" or \"cylinder\" stock has a size");
        // Dimensions: block 0 length, 1 width, 2 height; cylinder 2 height, 3 diameter.
        const auto set = [&](std::string_view member, int index) {
            const double metres = Size(size->Member(member), "the stock's " + std::string(member));
            stock.GetDimensionProp().SetDimension(index, kvaux::RealParameter(metres * 1000.0, L"mm"));
        };
        if (block) {
            size->ExpectObject({"length", "width", "height"});
            set("length", 0), set("width", 1), set("height", 2);
        } else {
            size->ExpectObject({"diameter", "height"});
            set("height", 2), set("diameter", 3);
        }
    }
    if (auto t = o.OptionalMember("thicknessType")) stock.GetBoundingBodyProp().SetThicknessType(t->Integer());
    if (auto m = o.OptionalMember("material")) {
        stock.GetVisualProperty().SetGenericMaterialDerived(false);
        stock.GetVisualProperty().SetMaterial(doc_, MaterialNamed(*m), -1);
        stock.GetMaterialUtilProp().SetMaterialUtilState(true);
    }
    if (auto m = o.OptionalMember("mass")) {
        stock.GetMaterialUtilProp().SetMassDefault(false);
        stock.GetMaterialUtilProp().SetMass(DoubleValue(Kilograms(*m), KVUnits::Kilogram), true);
    }
}

void Loader::ReadFixtures(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "bodies", "safetyDistance"});
        auto& fixture = Add(o, std::make_unique<Fixture>(), "fixture");
        ReadReferencing(o, fixture, "fixture");
        if (auto d = o.OptionalMember("safetyDistance")) {
            const double distance = Coordinate(*d);
            if (distance < 0) d->Fail("the safety distance must not be negative");
            fixture.SetSafetyDistance(DoubleValue(distance, KVUnits::Meter));
        }
    }
}

uint32_t ReadColour(const Place& p) {
    const std::string text = p.String();
    bool ok = text.size() == 7 && text[0] == '#';
    for (size_t i = 1; ok && i < text.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    if (!ok) p.Fail("\"" + text + "\" is no colour; write it as \"#RRGGBB\"");
    return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

void Loader::ReadSafetyZones(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "kind", "coordinateSystem", "position", "size", "colour",
                        "transparency", "references"});
        const Place kindPlace = o.Member("kind");
        const std::string kind = kindPlace.String();
        if (kind != "plane" && kind != "point") kindPlace.Fail("\"" + kind + "\" is no kind of safety zone; use \"plane\" or \"point\"");
        LCSystem system;
        if (auto cs = o.OptionalMember("coordinateSystem")) system = FindObject<LCSystem2Dto3D>(*cs, "coordinate system").GetLCSystem();
        auto& zone = Add(o, std::make_unique<SafetyZone>(kind == "plane" ? SafetyZoneType::Plane : SafetyZoneType::Point, system),
                         "safety zone");
        const std::wstring metre = L"m";
        if (auto position = o.OptionalMember("position")) {
            if (position->IsArray()) {
                const Vector3d p = Point3(*position);
                for (int a = 0; a < 3; ++a)
                    zone.GetBaseProp().SetVarPosition(static_cast<kvmath::CartesianCoord>(a), {p[static_cast<size_t>(a)], metre});
            } else {
                position->ExpectObject({"x", "y", "z"});
                const char* names[] = {"x", "y", "z"};
                for (int a = 0; a < 3; ++a)
                    if (auto c = position->OptionalMember(names[a]))
                        zone.GetBaseProp().SetVarPosition(static_cast<kvmath::CartesianCoord>(a), {Coordinate(*c), metre});
            }
        }
        if (auto size = o.OptionalMember("size")) {
            if (kind != "plane") size->Fail("only a plane zone has a size");
            size->ExpectObject({"length", "width"});
            const double length = Size(size->Member("length"), "the length");
            const double width = Size(size->Member("width"), "the width");
            zone.GetPlaneProp().SetSize({length, metre}, {width, metre});
        } else if (kind == "plane") {
            o.Fail("a plane zone needs its \"size\" (length and width)");
        }
        if (auto c = o.OptionalMember("colour")) zone.GetBaseProp().SetColor(ReadColour(*c));
        if (auto t = o.OptionalMember("transparency")) {
            if (kind != "plane") t->Fail("only a plane zone has a transparency");
            if (t->Number() < 0 || t->Number() > 1) t->Fail("the transparency lies between 0 (opaque) and 1");
            zone.GetPlaneProp().SetTransparency(t->Number());
        }
        if (auto refs = o.OptionalMember("references")) {
            refs->ExpectArray();
            for (size_t r = 0; r < refs->Size(); ++r) {
                const Entry& entry = Find(refs->At(r), "point");
                if (!dynamic_cast<Point2Dto3D*>(entry.object) && !dynamic_cast<EuclideanWorkplane*>(entry.object))
                    refs->At(r).Fail("\"" + refs->At(r).String() + "\" is a " + entry.kind + "; a safety zone refers to points and workplanes");
                zone.AddReferencedObject(entry.object->AsSelectableObject());
            }
        }
    }
}

void Loader::ReadMovementZones(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "begin", "end"});
        auto& zone = Add(o, std::make_unique<MovementZone>(), "movement zone");
        Point2Dto3D* begin = o.Has("begin") ? &FindObject<Point2Dto3D>(o.Member("begin"), "point") : nullptr;
        Point2Dto3D* end = o.Has("end") ? &FindObject<Point2Dto3D>(o.Member("end"), "point") : nullptr;
        zone.SetPoints(begin, end);
    }
}

// ---------------------------------------------------------------------------
// Threads
// ---------------------------------------------------------------------------

Thread::Specifications::ThreadInfoEx Loader::ReadThread(const Place& thread) const {
    Thread::Specifications::ThreadInfoEx info;
    info.diameter = Size(thread.Member("diameter"), "the thread's diameter");
    info.pitch = Size(thread.Member("pitch"), "the thread's pitch");
    info.length = Size(thread.Member("length"), "the thread's length");
    auto named = [](const Place& place, const EnumDescriptors& values) {
        const std::string name = place.String();
        if (const EnumDescriptor* entry = values.FindByName(CString(name))) return entry->GetIntValue();
        std::vector<std::string> names;
        for (const auto& e : values) names.push_back(e.GetName().ToUtf8());
        place.Fail("\"" + name + "\" is no " + values.GetName().ToUtf8() + "; use one of " + QuotedList(names));
    };
    if (auto standard = thread.OptionalMember("standard")) info.standard = named(*standard, *Tools2::GetThreadStandardDescr());
    if (auto direction = thread.OptionalMember("direction"))
        info.direction = named(*direction, *Tools2::GetThreadDirectionDescr());
    return info;
}

void Loader::ReadThreads(const Place& list, bool holes) {
    list.ExpectArray();
    const char* kind = holes ? "threaded hole" : "thread";
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        if (holes)
            o.ExpectObject({"id", "name", "attributes", "description", "body", "faces", "thread"});
        else
            o.ExpectObject({"id", "name", "attributes", "description", "body", "faces", "standard", "diameter", "pitch",
                            "length", "direction"});
        const Place threadPlace = holes ? o.Member("thread") : o;
        if (holes) threadPlace.ExpectObject({"standard", "diameter", "pitch", "length", "direction"});
        auto& body = FindObject<CKVBodyRepresentation>(o.Member("body"), "body");
        const std::string bodyId = o.Member("body").String();
        const Place facesPlace = o.Member("faces");
        facesPlace.ExpectArray();
        if (facesPlace.Size() == 0) facesPlace.Fail(std::string("a ") + kind + " needs at least one face of its body");
        const int count = doc_->CountElements(body, IdentifyType::Face);
        GeometricBody* solid = nullptr;
        std::vector<int> tags;
        std::vector<Reference3D2D> references;
        std::set<int> indices;
        for (size_t f = 0; f < facesPlace.Size(); ++f) {
            const Place facePlace = facesPlace.At(f);
            const int index = facePlace.Integer();
            if (index < 0 || index >= count)
                facePlace.Fail("the body \"" + bodyId + "\" has " + std::to_string(count) + " faces (indices 0 to " +
                               std::to_string(count - 1) + "), so there is no face " + std::to_string(index));
            if (!indices.insert(index).second)
                facePlace.Fail("face " + std::to_string(index) + " is listed twice; list each face of the " + kind + " once");
            AddSelScnObj* face = doc_->GetElement(body, IdentifyType::Face, index);
            if (!face) facePlace.Fail("face " + std::to_string(index) + " of the body \"" + bodyId + "\" cannot be picked");
            auto* faceBody = const_cast<GeometricBody*>(face->GetOwnerBody());
            if (solid && faceBody != solid)
                facePlace.Fail("face " + std::to_string(index) + " lies on another solid of \"" + bodyId +
                               "\" than the " + kind + "'s first face; the faces of one " + kind + " lie on one solid");
            solid = faceBody;
            if (Algorithms::ThreadHole3DHelper::GetThreadInfoEx(face->AsIdentify()))
                facePlace.Fail("face " + std::to_string(index) + " of the body \"" + bodyId +
                               "\" carries another thread already; a face carries one thread");
            tags.push_back(face->GetEntity());
            references.emplace_back(doc_, ModelReference{body.GetUID(), ModelElementKind::Face, index});
        }
        const auto info = ReadThread(threadPlace);
        ThreadFeatureBase* feature = nullptr;
        if (holes)
            feature = &Add(o, std::make_unique<Hole3D>(body, *solid, tags), kind);
        else
            feature = &Add(o, std::make_unique<CKVThreadOper>(body, *solid, tags), kind);
        feature->SetThreadProp(ThreadFeatureBase::ThreadProp(info, std::move(references)));
        LayThreadData(*feature);
    }
}

// ---------------------------------------------------------------------------
// Tools and machinings
// ---------------------------------------------------------------------------

std::pair<ModelReference, int> Loader::ReadReference(const Place& place) {
    if (place.IsString() || (place.IsObject() && place.Has("object"))) {
        const Place idPlace = place.IsString() ? place : place.Member("object");
        if (!place.IsString()) place.ExpectObject({"object"});
        const Entry& entry = Find(idPlace, "object");
        if (!entry.object) idPlace.Fail("\"" + idPlace.String() + "\" is a " + entry.kind + ", which is no model object");
        return {ModelReference{entry.object->GetUID(), ModelElementKind::Object, -1}, entry.object->GetGroupType()};
    }
    if (!place.IsObject() || !place.Has("body"))
        place.Fail("expected an object id or a pick such as { \"body\": \"plate\", \"face\": 3 }");
    place.ExpectObject({"body", "face", "edge", "loop", "vertex"});
    auto& body = FindObject<CKVBodyRepresentation>(place.Member("body"), "body");
    const std::pair<const char*, IdentifyType> kinds[] = {
        {"face", IdentifyType::Face}, {"edge", IdentifyType::Edge}, {"loop", IdentifyType::Loop}, {"vertex", IdentifyType::Vertex}};
    std::optional<std::pair<Place, IdentifyType>> element;
    for (const auto& [name, type] : kinds) {
        if (auto p = place.OptionalMember(name)) {
            if (element) place.Fail("a pick names one element: a face, an edge, a loop or a vertex");
            element.emplace(*p, type);
        }
    }
    if (!element) place.Fail("a pick names a \"face\", \"edge\", \"loop\" or \"vertex\" of the body by its index");
    const int index = element->first.Integer();
    const int count = doc_->CountElements(body, element->second);
    const std::string kind = IdentifyTypeName(element->second);
    const std::string plural = element->second == IdentifyType::Vertex ? "vertices" : kind + "s";
    const std::string bodyId = place.Member("body").String();
    if (count == 0)
        element->first.Fail("the body \"" + bodyId + "\" has no " + plural + ", so there is no " + kind + " " +
                            std::to_string(index) + " to pick");
    if (index < 0 || index >= count)
        element->first.Fail("the body \"" + bodyId + "\" has " + std::to_string(count) + " " + (count == 1 ? kind : plural) +
                            (count == 1 ? " (index 0)" : " (indices 0 to " + std::to_string(count - 1) + ")") +
                            ", so there is no " + kind + " " + std::to_string(index));
    ModelReference reference{body.GetUID(), ModelElementKind::FromIdentifyType(element->second), index};
    if (!doc_->Resolve(reference)) element->first.Fail("the element cannot be picked");
    return {reference, GR_TopologyElement};
}

ValueContext Loader::Values() {
    return ValueContext{lengthUnit_, angleUnit_, [this](const Place& p) { return ReadReference(p); }};
}

void Loader::ReadTools(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "logic", "parameters", "shank", "holder", "extension",
                        "toolHeight"});
        const Place idPlace = o.Member("id");
        const std::string id = idPlace.Id();
        const Place logicPlace = o.Member("logic");
        const std::string logicText = logicPlace.String();
        const auto& factory = Tools2::GetDefaultToolLogicFactory();
        std::shared_ptr<IToolLogic> logic = factory.Create(CString(logicText));
        if (!logic) {
            if (auto uid = UniqueIdentifier::TryFromString(CString(logicText).str())) logic = factory.Create(*uid);
        }
        if (!logic) {
            std::vector<std::string> names;
            for (const auto& e : factory.GetEntries()) names.push_back(CString(e.name).ToUtf8());
            logicPlace.Fail("\"" + logicText + "\" is no tool logic; the logics are " + QuotedList(names));
        }
        auto tool = std::make_unique<Tool>();
        tool->SetUID(UidOfDocumentId(id));
        tool->SetName(o.Has("name") ? CString(o.Member("name").String()) : CString(id));
        tool->SetLogic(std::move(logic));
        if (auto parameters = o.OptionalMember("parameters")) {
            parameters->ExpectAnyObject();
            for (const auto& [name, unused] : parameters->Value().items())
                SetNamedValue(tool->GetParameters(), name, parameters->Member(name), Values());
        }
        CheckTool(o, *tool);
        ReadToolParts(o, *tool);
        Register(idPlace, id, {"tool", nullptr, tool.get()});
        result_.ids[tool.get()] = id;
        Tool& added = doc_->AddTool(std::move(tool));
        doc_->SetDocumentId(&added, id);
        // A tool's texts are kept by its object in the CAM tree.
        if (o.Has("attributes") || o.Has("description"))
            ReadTexts(o, doc_->AddObject(std::make_unique<ToolObject>(added), UniqueIdentifier{}, added.GetName()));
    }
}

// Shank, holder and extension of a tool; each has a profile of revolution
// made from its sizes, standing on the height 0 of the part.
void Loader::ReadToolParts(const Place& o, Tool& tool) {
    if (auto s = o.OptionalMember("shank")) {
        s->ExpectObject({"name", "diameter", "length", "totalLength", "coneType", "coneAngle", "coneLength"});
        ToolShankProp& shank = tool.GetToolShankProp();
        const double diameter = Size(s->Member("diameter"), "the shank's diameter");
        const double length = Size(s->Member("length"), "the shank's length");
        shank.Set(Geometry2D::Curve::Polyline({{0.0, 0.0}, {diameter / 2, 0.0}, {diameter / 2, length}, {0.0, length}}),
                  kvaux::RealParameter(length, L"m"));
        shank.SetDiameter(kvaux::RealParameter(diameter, L"m"));
        if (auto total = s->OptionalMember("totalLength")) shank.SetCommonLength(kvaux::RealParameter(Size(*total, "the shank's total length"), L"m"));
        if (auto n = s->OptionalMember("name")) shank.SetName(CString(n->String()));
        if (auto c = s->OptionalMember("coneType")) shank.SetConeParamType(c->Integer());
        if (auto a = s->OptionalMember("coneAngle")) {
            const double degrees = a->Number();
            if (!(degrees >= 0.0 && degrees < 180.0)) a->Fail("a cone angle lies from 0 to below 180 degrees");
            shank.SetConeAngle(kvaux::RealParameter(degrees, L"deg"));
        }
        if (auto l = s->OptionalMember("coneLength")) {
            const double metres = Coordinate(*l);
            if (metres < 0) l->Fail("the cone length must not be negative");
            shank.SetConeLength(kvaux::RealParameter(metres, L"m"));
        }
    }
    if (auto h = o.OptionalMember("holder")) ReadAdditionalPart(*h, tool.GetHolderProp());
    if (auto e = o.OptionalMember("extension")) ReadAdditionalPart(*e, tool.GetExtensionProp());
    if (auto h = o.OptionalMember("toolHeight"))
        tool.GetAssemblyProp().SetToolHeight(kvaux::RealParameter(Size(*h, "the tool's height out of its holder"), L"m"));
}

// A holder or an extension: its elements one above the other, each a section
// from its bottom diameter to its top diameter over its length.
void Loader::ReadAdditionalPart(const Place& o, ToolAdditionalProp& part) {
    o.ExpectObject({"name", "totalLength", "elements"});
    const Place list = o.Member("elements");
    list.ExpectArray();
    if (list.Size() == 0) list.Fail("name at least one element");
    std::vector<Vector2d> outline{{0.0, 0.0}};
    double height = 0.0;
    ToolAdditionalParamsProp& elements = *part.GetParamsProp();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place e = list.At(i);
        e.ExpectObject({"name", "bottomDiameter", "topDiameter", "length", "radius"});
        const double bottom = Size(e.Member("bottomDiameter"), "an element's bottom diameter");
        const double top = Size(e.Member("topDiameter"), "an element's top diameter");
        const double length = Size(e.Member("length"), "an element's length");
        ToolAdditionalParams* element = elements.AddParam();
        if (auto n = e.OptionalMember("name")) element->SetName(CString(n->String()));
        element->SetBottomDiameter(kvaux::RealParameter(bottom, L"m"));
        element->SetTopDiameter(kvaux::RealParameter(top, L"m"));
        element->SetLength(kvaux::RealParameter(length, L"m"));
        if (auto r = e.OptionalMember("radius")) {
            const double radius = Coordinate(*r);
            if (radius < 0) r->Fail("a rounding radius must not be negative");
            element->SetRoundingRadius(kvaux::RealParameter(radius, L"m"));
        }
        if (outline.back().x != bottom / 2 || outline.back().y != height) outline.emplace_back(bottom / 2, height);
        height += length;
        outline.emplace_back(top / 2, height);
    }
    outline.emplace_back(0.0, height);
    double total = height;
    if (auto t = o.OptionalMember("totalLength")) total = Size(*t, "the total length");
    part.Set(Geometry2D::Curve::Polyline(outline), kvaux::RealParameter(total, L"m"));
    if (auto n = o.OptionalMember("name")) part.SetName(CString(n->String()));
}

// A tool's sizes: no length below zero or beyond the modelled range, a
// cutting part of some diameter and length, a turning tool with an insert.
void Loader::CheckTool(const Place& o, const Tool& tool) const {
    const Parameters& parameters = tool.GetParameters();
    const std::optional<Place> written = o.OptionalMember("parameters");
    const auto placeOf = [&](const std::string& name) {
        return written && written->Has(name) ? written->Member(name) : (written ? *written : o);
    };
    for (const auto& d : parameters.GetType()->GetDescriptors()) {
        const BaseValue* v = parameters.GetValueOrDefaultSafe(*d);
        const DoubleValue* length = v ? v->AsDouble() : nullptr;
        if (!length || !length->HasUnit() || length->GetUnit()->GetType() != kvtypes::UnitType::Length) continue;
        const double metres = length->GetValueAs(KVUnits::Meter.GetUnit());
        const std::string name = d->GetSystemName().ToUtf8();
        if (metres < 0) placeOf(name).Fail("the tool's " + name + " must not be negative");
        if (!(metres <= kMaxLength))
            placeOf(name).Fail("the tool's " + name + " lies beyond " + LengthText(kMaxLength) + "; give its real size");
    }
    try {
        if (const auto* milling = dynamic_cast<const Tools2::ToolLogicBase*>(tool.GetLogic())) {
            if (!(milling->GetCuttingDiameter(parameters) >= kMinSize))
                placeOf("Diameter").Fail("the tool's cutting diameter must be at least " + LengthText(kMinSize) +
                                         "; give its diameter");
            const Geometry2D::Curve profile = milling->GetCuttingProfile(parameters);
            if (profile.IsEmpty() || !(profile.GetBoundRect().Height() >= kMinSize))
                placeOf("CuttingLength").Fail("the tool's cutting part must be at least " + LengthText(kMinSize) +
                                              " long; give its cutting length");
        } else if (const auto* turning = dynamic_cast<const ToolLogics::TurningToolLogic*>(tool.GetLogic())) {
            if (turning->GetGeometry(parameters).insert.IsEmpty())
                (written ? *written : o).Fail("these sizes make no insert; check the sizes of the insert's plate kind");
        }
    } catch (const DocumentError&) {
        throw;
    } catch (const std::exception& e) {
        (written ? *written : o).Fail(std::string("these values describe no tool (") + e.what() + "); check them");
    }
}

void Loader::ReadMachinings(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) ReadMachining(list.At(i));
}

void Loader::ReadMachining(const Place& o) {
    o.ExpectObject({"id", "name", "attributes", "description", "strategy", "tool", "geometry", "parameters", "geometrySets"});
    const Place idPlace = o.Member("id");
    const std::string id = idPlace.Id();
    auto machining = std::make_unique<Machining>();
    machining->SetUID(UidOfDocumentId(id));
    machining->SetName(o.Has("name") ? CString(o.Member("name").String()) : CString(id));
    machining->GetGeometrySet().SetType(CommonGeometries::GetGeometrySetType());
    Machining& m = doc_->AddMachining(std::move(machining));
    Register(idPlace, id, {"machining", nullptr, nullptr});
    result_.ids[&m] = id;
    doc_->SetDocumentId(&m, id);
    machiningsById_[id] = &m;

    const Place strategyPlace = o.Member("strategy");
    const std::string strategy = strategyPlace.String();
    result_.strategyNames[&m] = strategy;
    if (options_.strategies) {
        const StrategyEntry* entry = options_.strategies->Find(CString(strategy));
        if (entry) {
            result_.knownStrategyNames[&m] = entry->name.ToUtf8();
            if (entry->parametersType) m.GetParameters().SetType(entry->parametersType);
            m.SetStrategy(entry->uid, entry->create ? entry->create() : nullptr);
        } else if (auto uid = UniqueIdentifier::TryFromString(CString(strategy).str())) {
            // A strategy of a plug-in that is not loaded: the machining is kept
            // with its values as written, and is not calculated.
            m.SetStrategy(*uid, nullptr);
        } else {
            std::vector<std::string> names;
            for (const auto& n : options_.strategies->GetNames()) names.push_back(n.ToUtf8());
            strategyPlace.Fail("\"" + strategy + "\" is no strategy; the strategies are " + QuotedList(names));
        }
    } else if (auto uid = UniqueIdentifier::TryFromString(CString(strategy).str())) {
        m.SetStrategy(*uid, nullptr);
    } else {
        // Kept as written, to be written again.
        doc_->KeepSection("strategy:" + id, Json(strategy).dump());
    }

    if (auto toolPlace = o.OptionalMember("tool")) {
        const Entry& entry = Find(*toolPlace, "tool");
        if (!entry.tool) toolPlace->Fail("\"" + toolPlace->String() + "\" is a " + entry.kind + ", not a tool; the document's tools are " + QuotedList(IdsOfKind("tool")));
        m.SetToolReference(std::make_unique<DirectToolReference>(entry.tool));
    }
    SelectGeometry(o, m);
    if (auto parameters = o.OptionalMember("parameters")) {
        parameters->ExpectAnyObject();
        for (const auto& [path, unused] : parameters->Value().items()) {
            const Place value = parameters->Member(path);
            SetValueByPath(m.GetParameters(), SplitPath(path, value), value, Values());
            result_.parameterPaths[&m].push_back(path);
        }
    }
    if (o.Has("attributes") || o.Has("description") || o.Has("geometrySets")) {
        // Texts and shared geometry of a machining are kept by its object in the CAM tree.
        auto& tree = doc_->AddObject(std::make_unique<MachiningObject>(m), UniqueIdentifier{}, m.GetName());
        ReadTexts(o, tree);
        ReadSourceSets(o, tree);
    }
}

void Loader::ReadTexts(const Place& object, CKVObject& target) const {
    if (auto attributes = object.OptionalMember("attributes")) ReadAttributes(*attributes, target);
    if (auto description = object.OptionalMember("description")) target.SetDescription(CString(description->String()));
}

void Loader::ReadAttributes(const Place& object, CKVObject& target) const {
    object.ExpectAnyObject();
    for (const auto& [name, unused] : object.Value().items()) {
        const Place text = object.Member(name);
        const CString wideName(name);
        if (!TextAttributes::IsValidName(wideName.str()))
            text.Fail("\"" + name + "\" is no attribute name; names are 1 to 64 letters, digits and '_'");
        if (!target.SetTextAttrib(wideName.str(), CString(text.String()).str(), false))
            text.Fail("the attribute's text is longer than " + std::to_string(TextAttributes::kMaxTextLength) +
                      " characters; shorten it");
    }
}

void Loader::ReadSourceSets(const Place& o, IGeometrySetOwner& owner) const {
    const auto sets = o.OptionalMember("geometrySets");
    if (!sets) return;
    sets->ExpectArray();
    if (sets->Size() > 2) sets->Fail("an object takes its geometry from at most two shared sets (kinds 0 and 1)");
    for (size_t kind = 0; kind < sets->Size(); ++kind) {
        const Place p = sets->At(kind);
        if (p.Value().is_null()) continue;
        owner.SetSourceGeometrySet(&FindObject<SharedGeometrySet>(p, "shared geometry set"), static_cast<int>(kind));
    }
}

void Loader::ReadSharedSets(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "part", "stock", "fixture"});
        auto& set = Add(o, std::make_unique<SharedGeometrySet>(*doc_), "shared geometry set");
        GeometrySet& slots = set.GetGeometrySet();
        if (auto p = o.OptionalMember("part")) slots.SetModelObject(CommonGeometries::PartKind(), &FindObject<Part>(*p, "part"));
        if (auto p = o.OptionalMember("stock")) slots.SetModelObject(CommonGeometries::StockKind(), &FindObject<Stock>(*p, "stock"));
        if (auto p = o.OptionalMember("fixture"))
            slots.SetModelObject(CommonGeometries::FixtureKind(), &FindObject<Fixture>(*p, "fixture"));
    }
}

void Loader::TakeMachinings(const Place& o, std::vector<Machining*>& members) {
    const auto list = o.OptionalMember("machinings");
    if (!list) return;
    list->ExpectArray();
    for (size_t i = 0; i < list->Size(); ++i) {
        const Place p = list->At(i);
        const std::string id = p.String();
        const auto it = machiningsById_.find(id);
        if (it == machiningsById_.end()) {
            std::vector<std::string> ids;
            for (const auto& [known, unused] : machiningsById_) ids.push_back(known);
            p.Fail("no machining has the id \"" + id + "\"; the document's machinings are " + QuotedList(ids));
        }
        if (!placedMachinings_.insert(it->second).second)
            p.Fail("the machining \"" + id + "\" stands in another project or group already; a machining stands in one");
        members.push_back(it->second);
    }
}

void Loader::ReadGroup(const Place& o, MachiningGroup& group, int depth) {
    if (auto groups = o.OptionalMember("groups")) {
        groups->ExpectArray();
        if (depth >= 64 && groups->Size() > 0) groups->Fail("groups nest at most 64 deep");
        for (size_t i = 0; i < groups->Size(); ++i) {
            const Place g = groups->At(i);
            g.ExpectObject({"id", "name", "attributes", "description", "machinings", "groups", "geometrySets"});
            auto& child = Add(g, std::make_unique<MachiningGroup>(*doc_), "machining group");
            group.GetChildGroups().push_back(&child);
            TakeMachinings(g, child.GetMachiningList());
            ReadSourceSets(g, child);
            ReadGroup(g, child, depth + 1);
        }
    }
}

void Loader::ReadProjects(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "machinings", "groups", "geometrySets"});
        auto& project = Add(o, std::make_unique<MachiningProject>(*doc_), "machining project");
        TakeMachinings(o, project.GetMachiningList());
        ReadSourceSets(o, project);
        if (auto groups = o.OptionalMember("groups")) {
            groups->ExpectArray();
            for (size_t g = 0; g < groups->Size(); ++g) {
                const Place go = groups->At(g);
                go.ExpectObject({"id", "name", "attributes", "description", "machinings", "groups", "geometrySets"});
                auto& group = Add(go, std::make_unique<MachiningGroup>(*doc_), "machining group");
                project.GetGroupList().push_back(&group);
                TakeMachinings(go, group.GetMachiningList());
                ReadSourceSets(go, group);
                ReadGroup(go, group, 2);
            }
        }
    }
}

void Loader::SelectGeometry(const Place& o, Machining& m) {
    GeometrySet& set = m.GetGeometrySet();
    std::optional<Place> geometry = o.OptionalMember("geometry");
    if (geometry) geometry->ExpectObject({"part", "stock", "fixture", "mcs", "safetyZone", "movementZone"});
    auto select = [&](const char* key, const UniqueIdentifier& kind, const std::string& kindText, auto* typeTag,
                      SelectableObject* fallback) {
        using T = std::remove_pointer_t<decltype(typeTag)>;
        if (geometry) {
            if (auto p = geometry->OptionalMember(key)) {
                set.SetModelObject(kind, &FindObject<T>(*p, kindText));
                return;
            }
        }
        if (fallback) set.SetModelObject(kind, fallback);
    };
    const auto machines = doc_->GetObjectsOf<MCS>();
    if (machines.size() > 1 && !(geometry && geometry->Has("mcs")))
        o.Fail("the document has " + std::to_string(machines.size()) +
               " machine coordinate systems; name the one this machining uses in \"geometry\": { \"mcs\": ... }");
    select("part", CommonGeometries::PartKind(), "part", static_cast<Part*>(nullptr), part_);
    select("stock", CommonGeometries::StockKind(), "stock", static_cast<Stock*>(nullptr), stock_);
    select("fixture", CommonGeometries::FixtureKind(), "fixture", static_cast<Fixture*>(nullptr), nullptr);
    select("mcs", CommonGeometries::McsKind(), "machine coordinate system", static_cast<MCS*>(nullptr),
           machines.size() == 1 ? machines.front() : nullptr);
    select("safetyZone", CommonGeometries::SafetyZoneKind(), "safety zone", static_cast<SafetyZone*>(nullptr), nullptr);
    select("movementZone", CommonGeometries::MovementZoneKind(), "movement zone", static_cast<MovementZone*>(nullptr), nullptr);
}

}  // namespace

LoadedDocument LoadDocument(const std::filesystem::path& file, const DocumentLoadOptions& options,
                            const DocumentReadWatch& watch) {
    return Loader(file, options, watch).Run();
}

LoadedDocument LoadDocument(const std::filesystem::path& file, const DocumentLoadOptions& options) {
    return LoadDocument(file, options, DocumentReadWatch{});
}

}  // namespace Kavri::Cam
