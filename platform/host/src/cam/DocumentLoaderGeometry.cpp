// The document loader: checked values, coordinate systems, files, curves, bodies and
// sketch objects.

#include "DocumentLoading.h"

#include "kavri/geometry/Algorithms.h"

namespace Kavri::Cam::DocumentLoading {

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

double Cross2d(const Vector2d& a, const Vector2d& b) { return a.x * b.y - a.y * b.x; }

// The distance of p from the segment ab.
double DistanceToSegment(const Vector2d& p, const Vector2d& a, const Vector2d& b) {
    const Vector2d ab = b - a;
    const double length2 = ab.x * ab.x + ab.y * ab.y;
    const double t = length2 > 0 ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / length2, 0.0, 1.0) : 0.0;
    return (a + ab * t - p).Length();
}

// The distance between the segments ab and cd (0 when they cross).
double SegmentDistance(const Vector2d& a, const Vector2d& b, const Vector2d& c, const Vector2d& d) {
    const double d1 = Cross2d(b - a, c - a), d2 = Cross2d(b - a, d - a), d3 = Cross2d(d - c, a - c), d4 = Cross2d(d - c, b - c);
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
        offLine = std::max(offLine, std::abs(Cross2d(points[i] - points[0], along)) / along.Length());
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
                if (std::abs(Cross2d(u, v)) <= touch * std::max(u.Length(), v.Length()) && u.x * v.x + u.y * v.y > 0)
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
            if (std::abs((a - c).Length() - (b - c).Length()) > Kavri::Cam::Algorithms::kCurveJoinTolerance)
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
    // The system ends a name at its first NUL: "a.step\0.brep" would read a.step.
    if (text.find('\0') != std::string::npos)
        place.Fail("\"" + text + "\" holds a NUL character, which no file name can; give the file's name without it");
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
        Kavri::Geometry::ReadProgress progress;
        if (watch_.progress)
            progress.report = [&](const char* phase, int percent) { watch_.progress(file->String(), phase, percent); };
        progress.stop = watch_.interrupted;
        if (ext == ".step" || ext == ".stp") {
            read = Kavri::Geometry::ReadStep(path.string(), progress);
        } else if (ext == ".brep" || ext == ".brp") {
            read = Kavri::Geometry::ReadBrep(path.string(), lengthToMetre_, progress);
        } else if (ext == ".stl") {
            read = Kavri::Geometry::ReadStl(path.string(), lengthToMetre_, progress);
            faceted = true;
        } else {
            file->Fail("\"" + file->String() + "\" is of no kind this program reads; use a .step, .stp, .brep or .stl file");
        }
        if (read.reason == "interrupted") {
            Kernel::Flush();
            file->Fail("the reading of \"" + file->String() + "\" was interrupted");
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

}  // namespace Kavri::Cam::DocumentLoading
