// Scaling a shape read in millimetres to metres, part by part where the parts
// share nothing.

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Message_ProgressIndicator.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <array>
#include <vector>

#include "ScaledShape.h"

namespace KAVRI_UNIT_ID {
namespace {

TopoDS_Shape Box(double x, double size) { return BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), size, size, size).Shape(); }

TopoDS_Shape CompoundOf(const std::vector<TopoDS_Shape>& shapes) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& s : shapes) builder.Add(compound, s);
  return compound;
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

std::array<double, 6> Bounds(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  std::array<double, 6> b{};
  box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  return b;
}

// Answers "stop" from its `after`-th question on.
class BreakAfter : public Message_ProgressIndicator {
 public:
  explicit BreakAfter(int after) : after_(after) {}
  Standard_Boolean UserBreak() override { return ++asked_ >= after_; }
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

 private:
  int after_;
  int asked_ = 0;
};

TEST(ScaledShape, ScalesEveryPartAndKeepsWhatThePartsShare) {
  const TopoDS_Shape box = Box(0, 10);
  const struct {
    const char* what;
    TopoDS_Shape shape;
    int solids, faces;
    double maxX;
  } cases[] = {
      {"a solid", box, 1, 6, 10},
      {"parts apart", CompoundOf({box, Box(20, 10)}), 2, 12, 30},
      {"one solid twice", CompoundOf({box, box}), 1, 6, 10},
      {"parts sharing a solid", CompoundOf({CompoundOf({box, Box(20, 10)}), box}), 2, 12, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TopoDS_Shape scaled = kvgeom::ScaledShape(c.shape, 0.001, Message_ProgressRange());
    ASSERT_FALSE(scaled.IsNull());
    EXPECT_EQ(Count(scaled, TopAbs_SOLID), c.solids);
    EXPECT_EQ(Count(scaled, TopAbs_FACE), c.faces);
    const std::array<double, 6> b = Bounds(scaled);
    const std::array<double, 6> expected{0, 0, 0, c.maxX * 0.001, 0.01, 0.01};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], expected[i], 1e-6) << i;
  }
  EXPECT_TRUE(kvgeom::ScaledShape(box, 1.0, Message_ProgressRange()).IsSame(box));
}

TEST(ScaledShape, ABreakEndsTheScalingBetweenParts) {
  std::vector<TopoDS_Shape> boxes;
  for (int i = 0; i < 50; ++i) boxes.push_back(Box(20 * i, 10));
  Handle(BreakAfter) indicator = new BreakAfter(60);
  EXPECT_TRUE(kvgeom::ScaledShape(CompoundOf(boxes), 0.001, Message_ProgressIndicator::Start(indicator)).IsNull());
}

}  // namespace
}  // namespace KAVRI_UNIT_ID
