#include "kavri/geometry/Solids.h"
#include "kavri/geometry/ReadProgress.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <Geom_Circle.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <StepShape_Face.hxx>
#include <XSControl_WorkSession.hxx>
#include <IFSelect_WorkLibrary.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax2.hxx>

#include <array>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "BrepBounds.h"
#include "MeshShape.h"
#include "Messages.h"
#include "ScaledShape.h"
#include "Session.h"
#include "Shapes.h"
#include "StepLinks.h"
#include "kavri/kvpk/Error.h"

using namespace kvgeom;

namespace Kavri::Geometry {

namespace {

gp_Pnt P(const Vector3d& v) { return gp_Pnt(v.x, v.y, v.z); }

bool Dir(const Vector3d& v, gp_Dir& d) { return ToDir(PK_VECTOR_t{{v.x, v.y, v.z}}, d); }

// Makes a body of the shape built by make(); failures become kernel errors.
template <typename F>
PK_BODY_t Build(const char* fn, F&& make) {
  PK_BODY_t result = 0;
  Guarded(fn, [&] {
    TopoDS_Shape s;
    std::string why;
    if (!make(s, why)) return Fail(PK_ERROR_bad_value, fn, why);
    if (s.IsNull()) return Fail(PK_ERROR_modelling_failed, fn, "nothing was made");
    result = Session::Get().AddBody(s);
    return PK_ERROR_no_errors;
  });
  return result;
}

bool Polygon(const std::vector<Vector3d>& pts, bool close, TopoDS_Wire& w, std::string& why) {
  if (pts.size() < 2) {
    why = "a polygon needs at least two points";
    return false;
  }
  BRepBuilderAPI_MakePolygon poly;
  for (const auto& p : pts) poly.Add(P(p));
  if (close) poly.Close();
  if (!poly.IsDone()) {
    why = "the points do not make a polygon (repeated points?)";
    return false;
  }
  w = poly.Wire();
  return true;
}

}  // namespace

PK_BODY_t MakeBox(const Vector3d& corner, double dx, double dy, double dz) {
  return Build("Kavri::Geometry::MakeBox", [&](TopoDS_Shape& s, std::string& why) {
    if (!(dx > 0 && dy > 0 && dz > 0)) {
      why = "box sizes must be positive";
      return false;
    }
    s = BRepPrimAPI_MakeBox(P(corner), dx, dy, dz).Solid();
    return true;
  });
}

PK_BODY_t MakeCylinder(const Vector3d& base, const Vector3d& axis, double radius, double height) {
  return Build("Kavri::Geometry::MakeCylinder", [&](TopoDS_Shape& s, std::string& why) {
    gp_Dir d;
    if (!Dir(axis, d) || !(radius > 0) || !(height > 0)) {
      why = "a cylinder needs an axis, a positive radius and a positive height";
      return false;
    }
    s = BRepPrimAPI_MakeCylinder(gp_Ax2(P(base), d), radius, height).Solid();
    return true;
  });
}

PK_BODY_t MakeCone(const Vector3d& base, const Vector3d& axis, double r1, double r2, double height) {
  return Build("Kavri::Geometry::MakeCone", [&](TopoDS_Shape& s, std::string& why) {
    gp_Dir d;
    if (!Dir(axis, d) || !(r1 >= 0) || !(r2 >= 0) || !(height > 0) || std::abs(r1 - r2) < 1e-12) {
      why = "a cone needs an axis, two different radii and a positive height";
      return false;
    }
    s = BRepPrimAPI_MakeCone(gp_Ax2(P(base), d), r1, r2, height).Solid();
    return true;
  });
}

PK_BODY_t MakeSphere(const Vector3d& centre, double radius) {
  return Build("Kavri::Geometry::MakeSphere", [&](TopoDS_Shape& s, std::string& why) {
    if (!(radius > 0)) {
      why = "a sphere needs a positive radius";
      return false;
    }
    s = BRepPrimAPI_MakeSphere(P(centre), radius).Solid();
    return true;
  });
}

PK_BODY_t MakeTorus(const Vector3d& centre, const Vector3d& axis, double majorRadius, double minorRadius) {
  return Build("Kavri::Geometry::MakeTorus", [&](TopoDS_Shape& s, std::string& why) {
    gp_Dir d;
    if (!Dir(axis, d) || !(minorRadius > 0) || !(majorRadius > minorRadius)) {
      why = "a torus needs an axis and radii with major > minor > 0";
      return false;
    }
    s = BRepPrimAPI_MakeTorus(gp_Ax2(P(centre), d), majorRadius, minorRadius).Solid();
    return true;
  });
}

PK_BODY_t MakePrism(const std::vector<Vector3d>& polygon, const Vector3d& sweep) {
  return Build("Kavri::Geometry::MakePrism", [&](TopoDS_Shape& s, std::string& why) {
    TopoDS_Wire w;
    if (polygon.size() < 3 || !Polygon(polygon, true, w, why)) {
      if (why.empty()) why = "a profile needs at least three points";
      return false;
    }
    BRepBuilderAPI_MakeFace f(w, Standard_True);
    if (!f.IsDone()) {
      why = "the profile is not planar";
      return false;
    }
    if (sweep.Length() < 1e-12) {
      why = "the sweep vector is zero";
      return false;
    }
    s = BRepPrimAPI_MakePrism(f.Face(), gp_Vec(sweep.x, sweep.y, sweep.z)).Shape();
    return true;
  });
}

PK_BODY_t ExtrudeBody(PK_BODY_t body, const Vector3d& sweep) {
  return Build("Kavri::Geometry::ExtrudeBody", [&](TopoDS_Shape& s, std::string& why) {
    const BodyRec* rec = Session::Get().FindBody(body);
    if (!rec) {
      why = "the tag names no body";
      return false;
    }
    if (sweep.Length() < 1e-12) {
      why = "the sweep vector is zero";
      return false;
    }
    BRepPrimAPI_MakePrism prism(rec->shape, gp_Vec(sweep.x, sweep.y, sweep.z), Standard_True);
    if (!prism.IsDone()) {
      why = "the body cannot be swept";
      return false;
    }
    s = prism.Shape();
    // A one-face sheet sweeps into a composite of one solid: keep the solid.
    TopExp_Explorer solids(s, TopAbs_SOLID);
    if (solids.More()) {
      const TopoDS_Shape first = solids.Current();
      solids.Next();
      if (!solids.More()) s = first;
    }
    return true;
  });
}

PK_BODY_t MakeRevolved(const std::vector<Vector3d>& polygon, const Vector3d& axisOrigin,
                       const Vector3d& axisDirection, double angle) {
  return Build("Kavri::Geometry::MakeRevolved", [&](TopoDS_Shape& s, std::string& why) {
    TopoDS_Wire w;
    if (polygon.size() < 3 || !Polygon(polygon, true, w, why)) {
      if (why.empty()) why = "a profile needs at least three points";
      return false;
    }
    BRepBuilderAPI_MakeFace f(w, Standard_True);
    gp_Dir d;
    if (!f.IsDone() || !Dir(axisDirection, d) || !(angle > 0)) {
      why = "a turned body needs a planar profile, an axis and a positive angle";
      return false;
    }
    BRepPrimAPI_MakeRevol r(f.Face(), gp_Ax1(P(axisOrigin), d), std::min(angle, 2 * M_PI));
    if (!r.IsDone()) {
      why = "the profile cannot be turned about the axis";
      return false;
    }
    s = r.Shape();
    return true;
  });
}

PK_BODY_t MakePlanarSheet(const std::vector<Vector3d>& polygon) {
  return Build("Kavri::Geometry::MakePlanarSheet", [&](TopoDS_Shape& s, std::string& why) {
    TopoDS_Wire w;
    if (polygon.size() < 3 || !Polygon(polygon, true, w, why)) {
      if (why.empty()) why = "a sheet needs at least three points";
      return false;
    }
    BRepBuilderAPI_MakeFace f(w, Standard_True);
    if (!f.IsDone()) {
      why = "the polygon is not planar";
      return false;
    }
    s = f.Face();
    return true;
  });
}

PK_BODY_t MakePolylineWire(const std::vector<Vector3d>& points) {
  return Build("Kavri::Geometry::MakePolylineWire", [&](TopoDS_Shape& s, std::string& why) {
    std::vector<Vector3d> pts = points;
    const bool close = pts.size() > 2 && (pts.front() - pts.back()).Length() < 1e-12;
    if (close) pts.pop_back();
    TopoDS_Wire w;
    if (!Polygon(pts, close, w, why)) return false;
    s = w;
    return true;
  });
}

PK_BODY_t MakeCircleWire(const Vector3d& centre, const Vector3d& normal, double radius) {
  return Build("Kavri::Geometry::MakeCircleWire", [&](TopoDS_Shape& s, std::string& why) {
    gp_Dir d;
    if (!Dir(normal, d) || !(radius > 0)) {
      why = "a circle needs a normal and a positive radius";
      return false;
    }
    Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(P(centre), d), radius);
    s = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
    return true;
  });
}

PK_BODY_t MakeSegmentWire(const Vector3d& a, const Vector3d& b) {
  return MakePolylineWire({a, b});
}

namespace {

PK_BODY_t BooleanCopy(PK_BODY_t target, const std::vector<PK_BODY_t>& tools, int function) {
  PK_ENTITY_t t = 0;
  if (PK_ENTITY_copy(target, &t) != PK_ERROR_no_errors) return 0;
  std::vector<PK_BODY_t> ts;
  for (PK_BODY_t tool : tools) {
    PK_ENTITY_t c = 0;
    if (PK_ENTITY_copy(tool, &c) != PK_ERROR_no_errors) {
      if (!ts.empty()) PK_ENTITY_delete(static_cast<int>(ts.size()), ts.data());
      PK_ENTITY_delete(1, &t);
      return 0;
    }
    ts.push_back(c);
  }
  PK_BODY_boolean_o_t opts;
  opts.function = function;
  PK_TOPOL_track_r_t track;
  PK_boolean_r_t res;
  if (PK_BODY_boolean_2(t, static_cast<int>(ts.size()), ts.data(), &opts, &track, &res) != PK_ERROR_no_errors) {
    PK_ENTITY_delete(static_cast<int>(ts.size()), ts.data());
    PK_ENTITY_delete(1, &t);
    return 0;
  }
  PK_TOPOL_track_r_f(&track);
  PK_BODY_t out = 0;
  if (res.n_bodies > 0) {
    out = res.bodies[0];
    if (res.n_bodies > 1) PK_BODY_combine(out, res.n_bodies - 1, res.bodies + 1);
  } else {
    Fail(PK_ERROR_no_solution, "Kavri::Geometry boolean", "the boolean leaves nothing");
  }
  PK_boolean_r_f(&res);
  return out;
}

}  // namespace

PK_BODY_t Subtract(PK_BODY_t target, const std::vector<PK_BODY_t>& tools) {
  return BooleanCopy(target, tools, PK_boolean_subtract_c);
}
PK_BODY_t Unite(PK_BODY_t target, const std::vector<PK_BODY_t>& tools) {
  return BooleanCopy(target, tools, PK_boolean_unite_c);
}
PK_BODY_t Intersect(PK_BODY_t target, const std::vector<PK_BODY_t>& tools) {
  return BooleanCopy(target, tools, PK_boolean_intersect_c);
}

// ---------------------------------------------------------------------------
// Files

namespace {

// Why a point of a file cannot be modelled: a coordinate that is no number
// or lies beyond kMaxCoordinate. Empty when it can.
std::string BeyondBound(const gp_Pnt& p) {
  const double c[3] = {p.X(), p.Y(), p.Z()};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(c[i]) <= kMaxCoordinate) continue;
    if (!std::isfinite(c[i])) return std::string("a point's ") + "xyz"[i] + " coordinate is no finite number";
    char text[160];
    std::snprintf(text, sizeof text, "a point's %c coordinate is %.6g mm, beyond 1000 km (1e6 m) of the origin, the farthest this "
                  "program models", "xyz"[i], c[i] * 1000.0);
    return text;
  }
  return {};
}

// The first vertex of the shape beyond the bound, as BeyondBound says it.
std::string ShapeBeyondBound(const TopoDS_Shape& s) {
  for (TopExp_Explorer it(s, TopAbs_VERTEX); it.More(); it.Next()) {
    std::string why = BeyondBound(BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
    if (!why.empty()) return why;
  }
  return {};
}

ReadResult ReadWith(const char* fn, const std::string& path,
                    const std::function<bool(TopoDS_Shape&, std::string&)>& read) {
  ReadResult r;
  Guarded(fn, [&] {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      r.reason = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
      r.error = "cannot open \"" + path + "\": " + r.reason;
      return Fail(PK_ERROR_file_error, fn, r.error);
    }
    TopoDS_Shape s;
    std::string why;
    const bool made = read(s, why) && !s.IsNull();
    if (made) why = ShapeBeyondBound(s);
    if (!made || !why.empty()) {
      r.reason = why.empty() ? "no geometry in the file" : why;
      r.error = "cannot read \"" + path + "\": " + r.reason;
      return Fail(PK_ERROR_file_error, fn, r.error);
    }
    r.body = Session::Get().AddBody(s);
    return PK_ERROR_no_errors;
  });
  if (!r.body && r.error.empty()) {
    r.reason = "the modeller failed to read it";
    r.error = "cannot read \"" + path + "\": " + kvpk::concurrency::Manager::PeekLastError().message;
  }
  return r;
}

// A binary STL file holds an 80-byte header, a triangle count and 50 bytes a
// triangle. Answers why the file cannot be one whose count matches its size,
// empty when it can (or when it is text); `sized` tells whether the count
// matches the size, which makes the file binary whatever its bytes look like.
std::string CheckStlSize(const std::string& path, bool& sized) {
  sized = false;
  std::ifstream in(path, std::ios::binary);
  char head[84] = {};
  in.read(head, sizeof head);
  const std::streamsize got = in.gcount();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return "cannot measure the file";
  // Text files start with "solid" and hold only printable text.
  std::string start(head, static_cast<size_t>(got));
  const size_t first = start.find_first_not_of(" \t\r\n");
  const bool text = first != std::string::npos && start.compare(first, 5, "solid") == 0 &&
                    std::all_of(start.begin(), start.end(), [](char c) {
                      const auto u = static_cast<unsigned char>(c);
                      return u == '\t' || u == '\r' || u == '\n' || (u >= 0x20 && u < 0x7F);
                    });
  if (got < 84) return text ? std::string() : "the file is too short for an STL file";
  const std::uint32_t count = static_cast<std::uint32_t>(static_cast<unsigned char>(head[80])) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(head[81])) << 8 |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(head[82])) << 16 |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(head[83])) << 24;
  const bool matches = 84 + 50 * static_cast<std::uintmax_t>(count) == size;
  sized = matches && count > 0;
  if (matches || text) return {};
  return "its header promises " + std::to_string(count) + " triangles (" +
         std::to_string(84 + 50 * static_cast<std::uintmax_t>(count)) + " bytes), but the file holds " +
         std::to_string(size) + " bytes";
}

// Keeps the data-exchange statistics off the terminal while alive.
class QuietMessages {
 public:
  QuietMessages() {
    const auto& printers = Message::DefaultMessenger()->Printers();
    for (Message_SequenceOfPrinters::Iterator it(printers); it.More(); it.Next()) {
      saved_.push_back({it.Value(), it.Value()->GetTraceLevel()});
      it.Value()->SetTraceLevel(Message_Fail);
    }
  }
  ~QuietMessages() {
    for (auto& [p, level] : saved_) p->SetTraceLevel(level);
  }

 private:
  std::vector<std::pair<Handle(Message_Printer), Message_Gravity>> saved_;
};

// The file's bytes for a parser, read in pieces so that the read can tell
// how far it has come (as `phase`), and end early (as if the file ended
// there) once asked to stop.
class WatchedFile : public std::streambuf {
 public:
  WatchedFile(const std::string& path, const ReadProgress& progress, const char* phase = "reading")
      : in_(path, std::ios::binary), progress_(progress), phase_(phase) {
    std::error_code ec;
    size_ = std::filesystem::file_size(path, ec);
    if (ec) size_ = 0;
  }
  bool IsOpen() const { return in_.is_open(); }
  bool Stopped() const { return stopped_; }
  std::uintmax_t Size() const { return size_; }
  // A parser that needs only the file's head ends its phase before the end.
  void Finish() {
    if (shown_ != 100 && progress_.report) progress_.report(phase_, shown_ = 100);
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (progress_.stop && progress_.stop()) {
      stopped_ = true;
      return traits_type::eof();
    }
    in_.read(buffer_, sizeof buffer_);
    const std::streamsize n = in_.gcount();
    if (n <= 0) return traits_type::eof();
    read_ += static_cast<std::uintmax_t>(n);
    if (progress_.report && size_ > 0) {
      const int percent = static_cast<int>(std::min<std::uintmax_t>(100, read_ * 100 / size_));
      if (percent != shown_) progress_.report(phase_, shown_ = percent);
    }
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::ifstream in_;
  const ReadProgress& progress_;
  const char* phase_;
  std::uintmax_t size_ = 0;
  std::uintmax_t read_ = 0;
  int shown_ = -1;
  bool stopped_ = false;
  char buffer_[1 << 16];
};

// The transfer's progress, passed on as whole percents; asks `stop` whether
// to break off.
class TransferProgress : public Message_ProgressIndicator {
 public:
  explicit TransferProgress(const ReadProgress& progress, const char* phase = "transferring")
      : progress_(progress), phase_(phase) {}
  Standard_Boolean UserBreak() override {
    stopped_ = stopped_ || (progress_.stop && progress_.stop());
    return stopped_;
  }
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {
    const int percent = static_cast<int>(std::clamp(GetPosition(), 0.0, 1.0) * 100);
    if (percent != shown_ && progress_.report) progress_.report(phase_, shown_ = percent);
  }
  bool Stopped() const { return stopped_; }
  // The scopes' sums may end a hair short of the whole.
  void Finish() {
    if (shown_ != 100 && progress_.report) progress_.report(phase_, shown_ = 100);
  }

 private:
  const ReadProgress& progress_;
  const char* phase_;
  int shown_ = -1;
  bool stopped_ = false;
};

// An STL file read straight into a mesh of points in metres: every few
// thousand triangles the reader asks whether to stop (and says how far it
// is), and a point beyond the modelled range ends the read at once.
class StlMeshReader : public RWStl_Reader {
 public:
  // Thrown from the callbacks to end the read; the reason is kept.
  struct Ended {};

  StlMeshReader(MeshRec& mesh, double unitToMetre, const ReadProgress& progress, std::size_t expected)
      : mesh_(mesh), unitToMetre_(unitToMetre), progress_(progress), expected_(std::max<std::size_t>(expected, 1)) {}

  Standard_Integer AddNode(const gp_XYZ& point) override {
    const gp_Pnt p(point * unitToMetre_);
    why_ = BeyondBound(p);
    if (!why_.empty()) throw Ended{};
    mesh_.points.insert(mesh_.points.end(), {p.X(), p.Y(), p.Z()});
    return static_cast<Standard_Integer>(mesh_.points.size() / 3 - 1);
  }

  void AddTriangle(Standard_Integer a, Standard_Integer b, Standard_Integer c) override {
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
    const std::size_t done = mesh_.triangles.size() / 3;
    if (done % kLookEvery != 0) return;
    if (progress_.stop && progress_.stop()) {
      why_ = "interrupted";
      throw Ended{};
    }
    const int percent = static_cast<int>(std::min<std::size_t>(99, done * 100 / expected_));
    if (progress_.report && percent != shown_) progress_.report("reading", shown_ = percent);
  }

  const std::string& Why() const { return why_; }

 private:
  static constexpr std::size_t kLookEvery = 4096;
  MeshRec& mesh_;
  double unitToMetre_;
  const ReadProgress& progress_;
  std::size_t expected_;  // triangles, from the file's size
  int shown_ = -1;
  std::string why_;
};

// The first triangle of the mesh that repeats an earlier one (the same three
// corners, in any order), told by their 1-based numbers: a closed surface
// holds each triangle once, and a repeated one makes its edges meet three
// or four faces.
std::optional<std::pair<std::size_t, std::size_t>> RepeatedTriangle(const MeshRec& mesh) {
  using Corner = std::array<double, 3>;
  using Corners = std::array<Corner, 3>;
  struct Hash {
    std::size_t operator()(const Corners& c) const {
      std::size_t h = 0;
      for (const Corner& p : c)
        for (double v : p) h = h * 1000003u ^ std::hash<double>()(v);
      return h;
    }
  };
  std::unordered_map<Corners, std::size_t, Hash> seen;
  seen.reserve(mesh.triangles.size() / 3);
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    Corners corners;
    for (int k = 0; k < 3; ++k) {
      const std::size_t at = static_cast<std::size_t>(mesh.triangles[t + k]) * 3;
      corners[k] = {mesh.points[at], mesh.points[at + 1], mesh.points[at + 2]};
    }
    std::sort(corners.begin(), corners.end());
    const auto [it, added] = seen.emplace(corners, t / 3 + 1);
    if (!added) return std::pair(it->second, t / 3 + 1);
  }
  return std::nullopt;
}

// Solids and shells are made of faces: a model without a face entity holds
// no material, whatever number of points or curves it has.
bool HoldsFaces(const Handle(StepData_StepModel)& model) {
  if (model.IsNull()) return false;
  for (int i = 1; i <= model->NbEntities(); ++i)
    if (model->Value(i)->IsKind(STANDARD_TYPE(StepShape_Face))) return true;
  return false;
}

}  // namespace

ReadResult ReadStep(const std::string& path, const ReadProgress& progress) {
  return ReadWith("Kavri::Geometry::ReadStep", path, [&](TopoDS_Shape& s, std::string& why) {
    QuietMessages quiet;
    STEPControl_Reader reader;  // initialises the STEP parameters first
    Interface_Static::SetCVal("xstep.cascade.unit", "M");
    WatchedFile file(path, progress);
    if (!file.IsOpen()) {
      why = "the file cannot be opened";
      return false;
    }
    std::istream text(&file);
    // Parsed apart from the reader: taking in a model, the reader checks each
    // entity by following its references, which must be known to end first.
    const Handle(XSControl_WorkSession) session = reader.WS();
    Handle(Interface_InterfaceModel) parsed;
    int status = -1;
    try {
      status = session->WorkLibrary()->ReadStream(path.c_str(), text, parsed, session->Protocol());
    } catch (const Standard_Failure&) {
      status = -1;
    }
    if (file.Stopped()) {
      why = "interrupted";
      return false;
    }
    const Handle(StepData_StepModel) model = Handle(StepData_StepModel)::DownCast(parsed);
    if (status != 0 || model.IsNull()) {
      why = "not a readable STEP file";
      return false;
    }
    // Refused before the transfer, which on a large file of points alone
    // would take minutes to make nothing of it.
    if (!HoldsFaces(model)) {
      why = "the file holds no solid, shell or face";
      return false;
    }
    why = CheckStepLinks(model);
    if (!why.empty()) return false;
    session->SetModel(model);
    session->SetLoadedFile(path.c_str());
    session->InitTransferReader(4);
    Handle(TransferProgress) transfer = new TransferProgress(progress);
    const int roots = reader.TransferRoots(Message_ProgressIndicator::Start(transfer));
    if (transfer->Stopped()) {
      why = "interrupted";
      return false;
    }
    transfer->Finish();
    if (roots <= 0) {
      why = "the file holds no shape";
      return false;
    }
    s = reader.OneShape();
    return true;
  });
}

ReadResult ReadStep(const std::string& path) { return ReadStep(path, ReadProgress{}); }

ReadResult ReadBrep(const std::string& path, double unitToMetre, const ReadProgress& progress) {
  return ReadWith("Kavri::Geometry::ReadBrep", path, [&](TopoDS_Shape& s, std::string& why) {
    if (!(unitToMetre > 0)) {
      why = "the unit factor must be positive";
      return false;
    }
    {
      WatchedFile file(path, progress, "checking");
      if (!file.IsOpen()) {
        why = "the file cannot be opened";
        return false;
      }
      std::istream text(&file);
      why = CheckBrepCounts(text, file.Size());
      if (file.Stopped()) {
        why = "interrupted";
        return false;
      }
      if (!why.empty()) return false;
      file.Finish();
    }
    // The read's own lines go to the message sink, its progress to the user.
    ReadProgress shown = progress;
    if (progress.report)
      shown.report = [&](const char* phase, int percent) {
        WithStreamsRestored([&] { progress.report(phase, percent); });
      };
    Handle(TransferProgress) reading = new TransferProgress(shown, "reading");
    // Scaling a millimetre file copies all its geometry, which takes about
    // twice as long as the read.
    Message_ProgressScope steps(Message_ProgressIndicator::Start(reading), nullptr, 3);
    BRep_Builder b;
    bool read = false;
    try {
      WithStreamsToSink([&] { read = BRepTools::Read(s, path.c_str(), b, steps.Next()); });
    } catch (const Standard_Failure&) {
      // A read broken off may fail on what it left unread.
      if (!reading->Stopped()) throw;
    }
    if (reading->Stopped()) {
      why = "interrupted";
      return false;
    }
    if (!read) {
      why = "not a readable BREP file";
      return false;
    }
    s = ScaledShape(s, unitToMetre, steps.Next(2));
    if (reading->Stopped()) {
      why = "interrupted";
      return false;
    }
    reading->Finish();
    return true;
  });
}

ReadResult ReadBrep(const std::string& path, double unitToMetre) { return ReadBrep(path, unitToMetre, ReadProgress{}); }

ReadResult ReadStl(const std::string& path, double unitToMetre, const ReadProgress& progress) {
  return ReadWith("Kavri::Geometry::ReadStl", path, [&](TopoDS_Shape& s, std::string& why) {
    if (!(unitToMetre > 0)) {
      why = "the unit factor must be positive";
      return false;
    }
    bool binary = false;
    why = CheckStlSize(path, binary);
    if (!why.empty()) return false;
    // A binary file holds 50 bytes a triangle; a text one some 250.
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    const std::size_t expected = ec ? 1 : static_cast<std::size_t>(binary ? (bytes - 84) / 50 : bytes / 250);
    MeshRec m;
    Handle(StlMeshReader) reader = new StlMeshReader(m, unitToMetre, progress, expected);
    reader->SetMergeTolerance(0.0);
    try {
      if (binary) {
        // The size alone says binary: exporters write zero headers, zero
        // normals and round coordinates, whose bytes all look like text to
        // a guess from the file's first bytes.
        std::ifstream in(path, std::ios::binary);
        if (!in || !reader->ReadBinary(in, Message_ProgressRange())) {
          why = "not a readable STL file or no triangles";
          return false;
        }
      } else {
        // Its answer is false at the end of a text file read whole: the
        // triangles read tell whether there was a mesh.
        reader->Read(path.c_str(), Message_ProgressRange());
      }
    } catch (const StlMeshReader::Ended&) {
      why = reader->Why();
      return false;
    }
    if (!reader->Why().empty()) {  // ended inside a reader that caught the throw
      why = reader->Why();
      return false;
    }
    if (m.triangles.empty()) {
      why = "not a readable STL file or no triangles";
      return false;
    }
    if (const auto repeated = RepeatedTriangle(m)) {
      why = "triangle " + std::to_string(repeated->second) + " repeats triangle " + std::to_string(repeated->first) +
            " (the same three corners): a surface holds each triangle once; remove the repeated triangle";
      return false;
    }
    if (progress.report) progress.report("reading", 100);
    int shown = -1;
    const kvgeom::MeshShape made = kvgeom::MeshToShape(m, [&](std::size_t done, std::size_t total) {
      if (progress.stop && progress.stop()) return false;
      const int percent = static_cast<int>(done * 100 / std::max<std::size_t>(total, 1));
      if (progress.report && percent != shown) progress.report("transferring", shown = percent);
      return true;
    });
    if (made.shape.IsNull()) {
      why = made.why;
      return false;
    }
    if (progress.report) progress.report("transferring", 100);
    s = made.shape;
    return true;
  });
}

ReadResult ReadStl(const std::string& path, double unitToMetre) { return ReadStl(path, unitToMetre, ReadProgress{}); }

ReadResult ReadFile(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".step" || ext == ".stp") return ReadStep(path);
  if (ext == ".brep" || ext == ".brp") return ReadBrep(path);
  if (ext == ".stl") return ReadStl(path);
  ReadResult r;
  r.error = "cannot read \"" + path + "\": unknown file type \"" + ext + "\" (STEP, BREP or STL)";
  Fail(PK_ERROR_file_error, "Kavri::Geometry::ReadFile", r.error);
  return r;
}

std::string WriteBrep(PK_BODY_t body, const std::string& path) {
  std::string error;
  Guarded("Kavri::Geometry::WriteBrep", [&] {
    Lookup lk{"Kavri::Geometry::WriteBrep"};
    Entity* e = lk.Body(body);
    if (!e) {
      error = "not a body";
      return lk.code;
    }
    if (!BRepTools::Write(e->bodyRec->shape, path.c_str())) {
      error = "cannot write \"" + path + "\"";
      return Fail(PK_ERROR_file_error, "Kavri::Geometry::WriteBrep", error);
    }
    return PK_ERROR_no_errors;
  });
  return error;
}

std::string WriteStep(PK_BODY_t body, const std::string& path) {
  std::string error;
  Guarded("Kavri::Geometry::WriteStep", [&] {
    Lookup lk{"Kavri::Geometry::WriteStep"};
    Entity* e = lk.Body(body);
    if (!e) {
      error = "not a body";
      return lk.code;
    }
    QuietMessages quiet;
    STEPControl_Writer w;  // initialises the STEP parameters first
    Interface_Static::SetCVal("xstep.cascade.unit", "M");
    Interface_Static::SetCVal("write.step.unit", "MM");
    if (w.Transfer(e->bodyRec->shape, STEPControl_AsIs) != IFSelect_RetDone ||
        w.Write(path.c_str()) != IFSelect_RetDone) {
      error = "cannot write \"" + path + "\"";
      return Fail(PK_ERROR_file_error, "Kavri::Geometry::WriteStep", error);
    }
    return PK_ERROR_no_errors;
  });
  return error;
}

}  // namespace Kavri::Geometry
