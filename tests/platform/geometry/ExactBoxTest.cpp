// Exact boxes of solids made from a seed: primitives, holes through them and
// domes over them (faces trimmed by curves of intersection), placed anywhere.
// The box holds every point of the shape, reaches the furthest of them on
// each side, and is never wider than OpenCASCADE's own box by the surfaces'
// extrema; asked again, or for the shape moved, it answers for the shape as
// it stands.

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "Shapes.h"

namespace KAVRI_UNIT_ID {
namespace {

using Bounds = std::array<double, 6>;

Bounds BoundsOf(const Bnd_Box& box) {
  Bounds b{};
  box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  return b;
}

// A solid of the seed's family, with a description for the failure message.
struct Made {
  TopoDS_Shape shape;
  std::string what;
};

Made MakeSolid(unsigned seed) {
  std::mt19937 random(seed);
  auto in = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const gp_Ax2 up(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  TopoDS_Shape base;
  std::string what;
  switch (random() % 5) {
  case 0:
    base = BRepPrimAPI_MakeBox(in(10, 60), in(10, 60), in(5, 30)).Shape();
    what = "box";
    break;
  case 1:
    base = BRepPrimAPI_MakeCylinder(up, in(5, 30), in(5, 40)).Shape();
    what = "cylinder";
    break;
  case 2:
    base = BRepPrimAPI_MakeCone(up, in(10, 30), in(0, 8), in(5, 40)).Shape();
    what = "cone";
    break;
  case 3:
    base = BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), in(5, 30)).Shape();
    what = "sphere";
    break;
  default:
    base = BRepPrimAPI_MakeTorus(up, in(15, 30), in(2, 10)).Shape();
    what = "torus";
    break;
  }
  Bnd_Box plain;
  BRepBndLib::Add(base, plain, Standard_False);
  const Bounds b = BoundsOf(plain);
  const gp_Pnt middle((b[0] + b[3]) / 2, (b[1] + b[4]) / 2, (b[2] + b[5]) / 2);
  // A hole down through it off its middle, and on some a dome standing out of
  // its top: the hole's wall and the dome are trimmed by curves.
  const double radius = in(1, 4);
  const gp_Ax2 hole(gp_Pnt(middle.X() + in(-4, 4), middle.Y() + in(-4, 4), b[2] - 1), gp_Dir(0, 0, 1));
  TopoDS_Shape shape = BRepAlgoAPI_Cut(base, BRepPrimAPI_MakeCylinder(hole, radius, b[5] - b[2] + 2).Shape()).Shape();
  what += ", hole";
  if (random() % 2) {
    const gp_Pnt top(middle.X() + in(-3, 3), middle.Y() + in(-3, 3), b[5] - in(0, 3));
    shape = BRepAlgoAPI_Fuse(shape, BRepPrimAPI_MakeSphere(top, in(3, 8)).Shape()).Shape();
    what += ", dome";
  }
  return {shape, what};
}

gp_Trsf Placement(unsigned seed) {
  std::mt19937 random(seed * 7919u + 1u);
  auto in = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  gp_Trsf turn, move;
  turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(in(-1, 1), in(-1, 1), in(0.1, 1))), in(0, 6.28));
  move.SetTranslation(gp_Vec(in(-100, 100), in(-100, 100), in(-100, 100)));
  return move * turn;
}

// Points of the shape: a grid over each face (kept where it lies on the face)
// and points along each edge.
std::vector<gp_Pnt> Samples(const TopoDS_Shape& shape) {
  std::vector<gp_Pnt> points;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face face = TopoDS::Face(f.Current());
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const BRepAdaptor_Surface surface(face);
    constexpr int n = 24;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        const gp_Pnt2d uv(u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n);
        BRepClass_FaceClassifier inside(face, uv, 1e-9);
        if (inside.State() != TopAbs_OUT) points.push_back(surface.Value(uv.X(), uv.Y()));
      }
  }
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(e.Current());
    if (BRep_Tool::Degenerated(edge)) continue;
    const BRepAdaptor_Curve curve(edge);
    for (int i = 0; i <= 200; ++i)
      points.push_back(curve.Value(curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 200));
  }
  return points;
}

Bounds ExpectExact(const TopoDS_Shape& shape, const std::string& what) {
  SCOPED_TRACE(what);
  const Bounds exact = BoundsOf(kvgeom::ExactBox(shape));
  Bnd_Box searched;
  BRepBndLib::AddOptimal(shape, searched, Standard_False, Standard_False);
  const Bounds wide = BoundsOf(searched);
  Bounds reached{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
  for (const gp_Pnt& p : Samples(shape)) {
    const double c[3] = {p.X(), p.Y(), p.Z()};
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(c[a], exact[a] - 1e-6) << "axis " << a;
      EXPECT_LE(c[a], exact[a + 3] + 1e-6) << "axis " << a;
      reached[a] = std::min(reached[a], c[a]);
      reached[a + 3] = std::max(reached[a + 3], c[a]);
    }
  }
  for (int a = 0; a < 3; ++a) {
    // The samples stand a little inside a curved face's extreme.
    const double slack = 0.01 * (exact[a + 3] - exact[a]) + 1e-6;
    EXPECT_LE(exact[a], reached[a] + 1e-9) << "axis " << a;
    EXPECT_GE(exact[a], reached[a] - slack) << "axis " << a;
    EXPECT_LE(exact[a + 3], reached[a + 3] + slack) << "axis " << a;
    EXPECT_GE(exact[a], wide[a] - 1e-6) << "axis " << a;
    EXPECT_LE(exact[a + 3], wide[a + 3] + 1e-6) << "axis " << a;
  }
  return exact;
}

TEST(ExactBox, HoldsAndReachesEverySolidOfTheSweepWhereverItStands) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    const Made made = MakeSolid(seed);
    ASSERT_FALSE(made.shape.IsNull());
    const std::string what = "seed " + std::to_string(seed) + ": " + made.what;
    const Bounds first = ExpectExact(made.shape, what);
    EXPECT_EQ(BoundsOf(kvgeom::ExactBox(made.shape)), first) << what << ", again";
    ExpectExact(made.shape.Moved(TopLoc_Location(Placement(seed))), what + ", moved");
  }
}

}  // namespace
}  // namespace KAVRI_UNIT_ID
