// Writes the solids of the example jobs as STEP files:
//   plate.step  a 120 x 80 x 20 mm plate with four through holes, two blind
//               drilled holes, a counterbored, a countersunk and an inclined
//               hole, a rounded pocket and a round boss;
//   shaft.step  a turned shaft with three diameters, chamfered ends, a groove
//               and a thread relief;
//   milling.step a 170 x 100 x 30 mm block with a 100 x 60 mm pocket around
//               four round islands, a slot with round ends, a step along the
//               back edge and a sloped right end;
//   sim/        a 100 x 70 x 30 mm block, the part inside it (25 mm high), a
//               vice jaw beside it and a bar 40 mm across, with the stages of
//               the simulation example's machinings written by hand: a slot
//               0.5 mm into the part, a groove cut by a two-turn helix and a
//               full circle, a crash (a rapid through the block and a holder
//               plunged into it) and a turning pass along the bar.
// Usage: MakeExampleGeometry OUTPUT_FOLDER
// Lengths are millimetres (the STEP files say so); the Z axis points up for
// the plate and along the shaft's axis for the shaft.

#include <BRepAlgoAPI_Cut.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet2d.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>

#include "MouldGeometry.h"

namespace {

constexpr double kPlateX = 120.0;
constexpr double kPlateY = 80.0;
constexpr double kPlateZ = 20.0;

TopoDS_Shape Cut(const TopoDS_Shape& from, const TopoDS_Shape& tool) {
    BRepAlgoAPI_Cut cut(from, tool);
    if (!cut.IsDone()) throw std::runtime_error("a boolean cut failed");
    return cut.Shape();
}

TopoDS_Shape Fuse(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    BRepAlgoAPI_Fuse fuse(a, b);
    if (!fuse.IsDone()) throw std::runtime_error("a boolean fuse failed");
    return fuse.Shape();
}

// Booleans answer compounds; the files hold the one solid itself.
TopoDS_Shape OnlySolid(const TopoDS_Shape& shape) {
    TopExp_Explorer solids(shape, TopAbs_SOLID);
    if (!solids.More()) throw std::runtime_error("the model has no solid");
    TopoDS_Shape solid = solids.Current();
    solids.Next();
    if (solids.More()) throw std::runtime_error("the model fell apart into several solids");
    return solid;
}

// A hole from the plate's top down to `depth`, a drill point of 118 degrees
// at its bottom when it is blind.
TopoDS_Shape HoleTool(double x, double y, double diameter, double depth, bool through) {
    const double r = diameter / 2.0;
    if (through) {
        return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1.0), gp::DZ()), r, kPlateZ + 2.0).Shape();
    }
    const double bottom = kPlateZ - depth;
    TopoDS_Shape bore = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, bottom), gp::DZ()), r, depth + 1.0).Shape();
    const double pointLength = r / std::tan(59.0 * std::numbers::pi / 180.0);
    TopoDS_Shape point =
        BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(x, y, bottom - pointLength), gp::DZ()), 0.0, r, pointLength).Shape();
    return Fuse(bore, point);
}

// A pocket of the given size with rounded corners, from the top down.
TopoDS_Shape PocketTool(double cx, double cy, double sx, double sy, double cornerRadius, double depth,
                        double top = kPlateZ) {
    const double z = top - depth;
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(cx - sx / 2, cy - sy / 2, z), gp_Pnt(cx + sx / 2, cy - sy / 2, z),
                                       gp_Pnt(cx + sx / 2, cy + sy / 2, z), gp_Pnt(cx - sx / 2, cy + sy / 2, z),
                                       Standard_True);
    BRepBuilderAPI_MakeFace face(outline.Wire(), Standard_True);
    BRepFilletAPI_MakeFillet2d fillet(face.Face());
    TopTools_IndexedMapOfShape corners;
    TopExp::MapShapes(face.Face(), TopAbs_VERTEX, corners);
    for (int i = 1; i <= corners.Extent(); ++i) fillet.AddFillet(TopoDS::Vertex(corners(i)), cornerRadius);
    fillet.Build();
    if (!fillet.IsDone()) throw std::runtime_error("the pocket corners could not be rounded");
    return BRepPrimAPI_MakePrism(fillet.Shape(), gp_Vec(0, 0, depth + 1.0)).Shape();
}

// A slot with round ends from its floor up by `height`: the ends are half
// circles of the radius about the two points of the centre line.
TopoDS_Shape SlotTool(const gp_Pnt& a, const gp_Pnt& b, double radius, double height) {
    const gp_Vec along(a, b);
    const gp_Vec side = gp_Vec(along.Y(), -along.X(), 0).Normalized() * radius;
    const gp_Vec ahead = along.Normalized() * radius;
    const gp_Pnt a1 = a.Translated(side), a2 = a.Translated(-side), b1 = b.Translated(side), b2 = b.Translated(-side);
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a1, a.Translated(-ahead), a2).Value()).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(a2, b2).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(b2, b.Translated(ahead), b1).Value()).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(b1, a1).Edge());
    if (!wire.IsDone()) throw std::runtime_error("the slot outline does not close");
    BRepBuilderAPI_MakeFace face(wire.Wire(), Standard_True);
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, height)).Shape();
}

TopoDS_Shape MakePlate() {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kPlateX, kPlateY, kPlateZ).Shape();
    // The boss: a round stud of 24 mm on the top, 6 mm high.
    plate = Fuse(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(60, 22, kPlateZ), gp::DZ()), 12.0, 6.0).Shape());
    for (auto [x, y] : {std::pair{10.0, 10.0}, {110.0, 10.0}, {10.0, 70.0}, {110.0, 70.0}})
        plate = Cut(plate, HoleTool(x, y, 8.0, 0.0, true));
    for (auto [x, y] : {std::pair{30.0, 40.0}, {90.0, 40.0}})
        plate = Cut(plate, HoleTool(x, y, 6.8, 12.0, false));
    plate = Cut(plate, PocketTool(60.0, 58.0, 36.0, 20.0, 4.0, 6.0));
    // A counterbore for an M6 socket head: 11 mm across and 6 mm deep over a
    // 6.6 mm through hole.
    plate = Cut(plate, HoleTool(95.0, 20.0, 6.6, 0.0, true));
    plate = Cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(95, 20, kPlateZ - 6.0), gp::DZ()), 5.5, 7.0).Shape());
    // A countersink of 90 degrees, 12 mm across at the top, over a 6.6 mm
    // through hole.
    plate = Cut(plate, HoleTool(25.0, 20.0, 6.6, 0.0, true));
    const double sink = (12.0 - 6.6) / 2.0;
    plate = Cut(plate,
                BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(25, 20, kPlateZ - sink), gp::DZ()), 3.3, 7.0, sink + 1.0).Shape());
    // An inclined hole, its axis 30 degrees from Z leaning towards -X: a spot
    // face 10 mm across square to the axis, its centre 3 mm below the top at
    // (100, 55), and a 6 mm hole 10 mm deep from it.
    const gp_Dir axis(-std::sin(std::numbers::pi / 6.0), 0.0, std::cos(std::numbers::pi / 6.0));
    const gp_Pnt spot(100.0, 55.0, kPlateZ - 3.0);
    plate = Cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(spot, axis), 5.0, 15.0).Shape());
    plate = Cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(spot.Translated(gp_Vec(axis) * -10.0), axis), 3.0, 10.5).Shape());
    return OnlySolid(plate);
}

// The milling block. Its top is at Z 30 mm; the pocket's floor at 20 mm with
// the islands standing up to the top, the slot's floor at 24 mm, the step's
// floor at 25 mm, and the right end sloping from 30 mm at X 160 down to 20 mm
// at X 170 (a plane whose edges run in 3D).
TopoDS_Shape MakeMillingBlock() {
    constexpr double kTop = 30.0;
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 170.0, 100.0, kTop).Shape();
    // The pocket, 100 x 60 mm with 6 mm corners, 10 mm deep, below its islands.
    TopoDS_Shape pocket = PocketTool(65.0, 50.0, 100.0, 60.0, 6.0, 10.0, kTop);
    for (auto [x, y] : {std::pair{45.0, 38.0}, {85.0, 38.0}, {45.0, 62.0}, {85.0, 62.0}})
        pocket = Cut(pocket, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, kTop - 11.0), gp::DZ()), 6.0, 13.0).Shape());
    block = Cut(block, pocket);
    // The slot: 20 mm wide, its centre line from (135, 30) to (135, 70), 6 mm deep.
    block = Cut(block, SlotTool(gp_Pnt(135, 30, kTop - 6.0), gp_Pnt(135, 70, kTop - 6.0), 10.0, 7.0));
    // The step along the back edge, 10 mm wide, 5 mm deep.
    block = Cut(block, BRepPrimAPI_MakeBox(gp_Pnt(-1, 90, kTop - 5.0), 172.0, 11.0, 6.0).Shape());
    // The sloped right end: the wedge above the plane through the line
    // (160, y, 30) falling to (170, y, 20).
    BRepBuilderAPI_MakePolygon wedge(gp_Pnt(160, -1, kTop), gp_Pnt(171, -1, kTop - 11.0), gp_Pnt(171, -1, kTop + 1.0),
                                     gp_Pnt(160, -1, kTop + 1.0), Standard_True);
    BRepBuilderAPI_MakeFace wedgeFace(wedge.Wire(), Standard_True);
    block = Cut(block, BRepPrimAPI_MakePrism(wedgeFace.Face(), gp_Vec(0, 102, 0)).Shape());
    return OnlySolid(block);
}

// The half profile in the XZ plane (X the radius), revolved about Z.
TopoDS_Shape MakeShaft() {
    const double c = 1.0;  // chamfer at both ends
    BRepBuilderAPI_MakePolygon profile;
    // A groove 4 mm wide and 2 mm deep in the Ø30 step, and a thread relief
    // 3 mm wide and 1 mm deep at the Ø20 shoulder.
    for (auto [r, z] : {std::pair{0.0, 0.0}, {20.0 - c, 0.0}, {20.0, c}, {20.0, 30.0}, {15.0, 30.0}, {15.0, 48.0},
                        {13.0, 48.0}, {13.0, 52.0}, {15.0, 52.0}, {15.0, 70.0}, {9.0, 70.0}, {9.0, 73.0},
                        {10.0, 73.0}, {10.0, 100.0 - c}, {10.0 - c, 100.0}, {0.0, 100.0}})
        profile.Add(gp_Pnt(r, 0.0, z));
    profile.Close();
    BRepBuilderAPI_MakeFace face(profile.Wire(), Standard_True);
    return OnlySolid(
        BRepPrimAPI_MakeRevol(face.Face(), gp_Ax1(gp_Pnt(0, 0, 0), gp::DZ()), 2.0 * std::numbers::pi).Shape());
}

void Write(const TopoDS_Shape& shape, const std::filesystem::path& file) {
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone)
        throw std::runtime_error("the shape could not be put into STEP form");
    if (writer.Write(file.string().c_str()) != IFSelect_RetDone)
        throw std::runtime_error("cannot write " + file.string());
}

// ---- the simulation example -------------------------------------------------

constexpr double kSimBlockX = 100.0, kSimBlockY = 70.0, kSimBlockZ = 30.0;
constexpr double kSimPartZ = 25.0;

// One stage of a stages file (docs/stages-format.md), as JSON text.
struct SimStage {
    std::string json;
};

std::string Num(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

std::string Vec(double x, double y, double z) { return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]"; }

SimStage From(double x, double y, double z) { return {R"({ "kind": "MoveFrom3D", "point": )" + Vec(x, y, z) + " }"}; }
SimStage Line(double x, double y, double z) { return {R"({ "kind": "Line3D", "point": )" + Vec(x, y, z) + " }"}; }
SimStage Rapid() { return {R"({ "kind": "Rapid" })"}; }
SimStage Feed(double feed) { return {R"({ "kind": "Feedrate", "mode": 0, "feed": )" + Num(feed) + " }"}; }
// Counter-clockwise about +Z around the centre, to the end, `turns` full turns on the way.
SimStage Helix(double cx, double cy, double ex, double ey, double ez, int turns) {
    const double radius = std::hypot(ex - cx, ey - cy);
    return {R"({ "kind": "Helix", "end": )" + Vec(ex, ey, ez) + R"(, "center": )" + Vec(cx, cy, ez) +
            R"(, "normal": [0, 0, 1], "radius": )" + Num(radius) + R"(, "turns": )" + std::to_string(turns) + " }"};
}
SimStage Arc(double cx, double cy, double ex, double ey, double ez) {
    const double radius = std::hypot(ex - cx, ey - cy);
    return {R"({ "kind": "Arc3D", "end": )" + Vec(ex, ey, ez) + R"(, "center": )" + Vec(cx, cy, ez) +
            R"(, "normal": [0, 0, 1], "radius": )" + Num(radius) + " }"};
}

void WriteStages(const std::filesystem::path& file, const std::string& id, const std::string& name,
                 const std::string& strategy, const std::string& tool, const std::vector<SimStage>& stages) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "{\n  \"format\": \"kavricam-stages\",\n  \"version\": 1,\n  \"document\": \"sim.kcam.json\",\n"
        << "  \"machining\": { \"id\": \"" << id << "\", \"name\": \"" << name << "\", \"strategy\": \"{" << strategy
        << "}\", \"tool\": \"" << tool << "\" },\n"
        << "  \"units\": { \"length\": \"mm\", \"feed\": \"mm/min\", \"spindle\": \"rpm\", \"time\": \"s\" },\n"
        << "  \"stages\": [\n";
    for (std::size_t i = 0; i < stages.size(); ++i)
        out << "    " << stages[i].json << (i + 1 < stages.size() ? ",\n" : "\n");
    out << "  ]\n}\n";
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteSimExample(const std::filesystem::path& folder) {
    Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kSimBlockX, kSimBlockY, kSimBlockZ).Shape(), folder / "block.step");
    Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kSimBlockX, kSimBlockY, kSimPartZ).Shape(), folder / "part.step");
    Write(BRepPrimAPI_MakeBox(gp_Pnt(-12, 0, 0), 10.0, kSimBlockY, 20.0).Shape(), folder / "jaw.step");
    Write(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(200, 35, 0), gp::DZ()), 20.0, 60.0).Shape(), folder / "bar.step");
    const std::filesystem::path stages = folder / "stages";
    std::filesystem::create_directories(stages);
    const std::string profile = "F85674DA-7CB1-4186-99B9-F443D38D9500";
    const std::string face = "32E72793-7EEB-4888-BB91-A6005915BE02";
    // The slot: a 10 mm end mill right through the block, its tip 0.5 mm below the part's top.
    WriteStages(stages / "slot.stages.json", "slot", "Slot into the part", profile, "mill-10",
                {From(-20, 8, 40), Rapid(), Line(-20, 8, kSimPartZ - 0.5), Feed(300), Line(120, 8, kSimPartZ - 0.5),
                 Rapid(), Line(120, 8, 40)});
    // The groove: down two turns from above the block to 4 mm deep, once round at that depth.
    WriteStages(stages / "groove.stages.json", "groove", "Helical groove", profile, "mill-10",
                {From(65, 35, 40), Rapid(), Line(65, 35, 31), Feed(300), Helix(50, 35, 65, 35, 26, 2),
                 Arc(50, 35, 65, 35, 26), Rapid(), Line(65, 35, 40)});
    // The crash: a rapid through the block, then a short tool (25 mm out of its holder)
    // plunged 28 mm deep, so its holder goes 3 mm into the block.
    WriteStages(stages / "crash.stages.json", "crash", "Crash", profile, "mill-short",
                {From(-20, 63, 40), Rapid(), Line(-20, 63, 27), Line(120, 63, 27), Line(120, 63, 40), Line(85, 20, 40),
                 Feed(200), Line(85, 20, 2), Rapid(), Line(85, 20, 60)});
    // The turning pass: radius 18 along the bar from its end to 40 mm in, then
    // off the shoulder at the feed before the rapid out.
    WriteStages(stages / "turn.stages.json", "turn", "Turning pass", face, "rhombic-80",
                {From(230, 35, 70), Rapid(), Line(218, 35, 70), Feed(150), Line(218, 35, 20), Line(220, 35, 22),
                 Rapid(), Line(230, 35, 22), Line(230, 35, 70)});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: MakeExampleGeometry OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder / "plate");
        std::filesystem::create_directories(folder / "shaft");
        std::filesystem::create_directories(folder / "milling");
        Write(MakePlate(), folder / "plate" / "plate.step");
        Write(MakeShaft(), folder / "shaft" / "shaft.step");
        Write(MakeMillingBlock(), folder / "milling" / "milling.step");
        std::filesystem::create_directories(folder / "mould");
        WriteMouldExample(folder / "mould");
        std::filesystem::create_directories(folder / "sim");
        WriteSimExample(folder / "sim");
    } catch (const std::exception& e) {
        std::cerr << "MakeExampleGeometry: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
