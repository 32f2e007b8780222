// A mould half: a 120 x 80 mm block with rounded vertical edges, a gently
// waved B-spline top about 40 mm high, and a cavity of 60 x 36 mm with
// rounded corners, 18 mm deep below the top's middle, its floor edges filleted.

#include "MouldGeometry.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepFilletAPI_MakeFillet2d.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr double kX = 120, kY = 80, kTop = 40, kWave = 2.5;
constexpr double kCavityX = 60, kCavityY = 36, kCavityCorner = 10, kCavityFloor = 22;
constexpr double kWallRadius = 6, kFloorRadius = 4;

double TopAt(double x, double y) {
    const double pi = std::numbers::pi;
    return kTop + kWave * std::sin(pi * x / kX) * std::cos(pi * (y - kY / 2) / kY);
}

// Everything below the waved top, wider than the block.
TopoDS_Shape BelowTop() {
    const int n = 9;
    TColgp_Array2OfPnt points(1, n, 1, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double x = -10 + (kX + 20) * (i - 1) / (n - 1), y = -10 + (kY + 20) * (j - 1) / (n - 1);
            points.SetValue(i, j, gp_Pnt(x, y, TopAt(x, y)));
        }
    GeomAPI_PointsToBSplineSurface fit(points);
    if (!fit.IsDone()) throw std::runtime_error("the mould's top surface could not be made");
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(fit.Surface(), 1e-6);
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, -kTop - 20)).Shape();
}

TopoDS_Shape RoundedVerticalEdges(const TopoDS_Shape& box, double radius) {
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer e(box, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b);
        const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
        if (std::abs(pa.X() - pb.X()) < 1e-6 && std::abs(pa.Y() - pb.Y()) < 1e-6) fillet.Add(radius, edge);
    }
    fillet.Build();
    if (!fillet.IsDone()) throw std::runtime_error("the mould's walls could not be rounded");
    return fillet.Shape();
}

TopoDS_Shape CavityTool() {
    const double cx = kX / 2, cy = kY / 2, z = kCavityFloor;
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(cx - kCavityX / 2, cy - kCavityY / 2, z),
                                       gp_Pnt(cx + kCavityX / 2, cy - kCavityY / 2, z),
                                       gp_Pnt(cx + kCavityX / 2, cy + kCavityY / 2, z),
                                       gp_Pnt(cx - kCavityX / 2, cy + kCavityY / 2, z), Standard_True);
    BRepBuilderAPI_MakeFace face(outline.Wire(), Standard_True);
    BRepFilletAPI_MakeFillet2d corners(face.Face());
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(face.Face(), TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i) corners.AddFillet(TopoDS::Vertex(vertices(i)), kCavityCorner);
    corners.Build();
    if (!corners.IsDone()) throw std::runtime_error("the cavity's corners could not be rounded");
    return BRepPrimAPI_MakePrism(corners.Shape(), gp_Vec(0, 0, kTop + kWave + 10 - z)).Shape();
}

// The edges that bound the cavity's floor.
TopoDS_Shape FilletFloor(const TopoDS_Shape& shape) {
    BRepFilletAPI_MakeFillet fillet(shape);
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b);
        if (a.IsNull() || b.IsNull()) continue;
        const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
        const bool atFloor = std::abs(pa.Z() - kCavityFloor) < 1e-6 && std::abs(pb.Z() - kCavityFloor) < 1e-6;
        if (atFloor) fillet.Add(kFloorRadius, edge);
    }
    fillet.Build();
    if (!fillet.IsDone()) throw std::runtime_error("the cavity's floor could not be filleted");
    return fillet.Shape();
}

TopoDS_Shape MakeMould() {
    const TopoDS_Shape block = RoundedVerticalEdges(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kX, kY, kTop + 10).Shape(), kWallRadius);
    const TopoDS_Shape waved = BRepAlgoAPI_Common(block, BelowTop()).Shape();
    const TopoDS_Shape cavity = BRepAlgoAPI_Cut(waved, CavityTool()).Shape();
    for (TopExp_Explorer s(FilletFloor(cavity), TopAbs_SOLID); s.More(); s.Next()) return s.Current();
    throw std::runtime_error("the mould gave no solid");
}

int CountTriangles(const TopoDS_Shape& shape) {
    int count = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(f.Current()), location);
        if (!t.IsNull()) count += t->NbTriangles();
    }
    return count;
}

}  // namespace

void WriteMouldExample(const std::filesystem::path& folder) {
    const TopoDS_Shape mould = MakeMould();
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    STEPControl_Writer writer;
    if (writer.Transfer(mould, STEPControl_AsIs) != IFSelect_RetDone ||
        writer.Write((folder / "mould.step").string().c_str()) != IFSelect_RetDone)
        throw std::runtime_error("could not write " + (folder / "mould.step").string());
    // Facets fine enough for about 15,000 triangles.
    BRepMesh_IncrementalMesh mesh(mould, 0.007, Standard_False, 0.1, Standard_True);
    const int triangles = CountTriangles(mould);
    if (triangles < 5000 || triangles > 40000)
        throw std::runtime_error("the mould faceted into " + std::to_string(triangles) + " triangles");
    StlAPI_Writer stl;
    stl.ASCIIMode() = Standard_False;
    if (!stl.Write(mould, (folder / "mould.stl").string().c_str()))
        throw std::runtime_error("could not write " + (folder / "mould.stl").string());
}
