#include "Shapes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <ElSLib.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "Session.h"

namespace kvgeom {

TopoDS_Compound MakeCompound(const std::vector<TopoDS_Shape>& shapes) {
  BRep_Builder b;
  TopoDS_Compound c;
  b.MakeCompound(c);
  for (const auto& s : shapes)
    if (!s.IsNull()) b.Add(c, s);
  return c;
}

TopoDS_Shape Combine(const std::vector<TopoDS_Shape>& shapes) {
  if (shapes.size() == 1) return shapes.front();
  return MakeCompound(shapes);
}

namespace {

struct EdgeEnds {
  Handle(Geom_Curve) curve;
  double f = 0, l = 0;
  gp_Pnt pf, pl;  // curve points at f and l
  bool closed = false;
};

}  // namespace

std::optional<std::vector<TopoDS_Wire>> ChainEdges(const std::vector<TopoDS_Edge>& edges, double tol,
                                                   std::vector<std::vector<std::size_t>>* sources) {
  if (sources) sources->clear();
  const std::size_t n = edges.size();
  std::vector<EdgeEnds> ends(n);
  for (std::size_t i = 0; i < n; ++i) {
    EdgeEnds& e = ends[i];
    e.curve = BRep_Tool::Curve(edges[i], e.f, e.l);
    if (e.curve.IsNull()) return std::nullopt;
    e.pf = e.curve->Value(e.f);
    e.pl = e.curve->Value(e.l);
    e.closed = e.pf.Distance(e.pl) <= tol;
  }
  // Chains of (edge, forward along its curve).
  std::vector<std::vector<std::pair<std::size_t, bool>>> chains;
  std::vector<char> used(n, 0);
  auto startOf = [&](std::pair<std::size_t, bool> u) { return u.second ? ends[u.first].pf : ends[u.first].pl; };
  auto endOf = [&](std::pair<std::size_t, bool> u) { return u.second ? ends[u.first].pl : ends[u.first].pf; };
  for (std::size_t s = 0; s < n; ++s) {
    if (used[s]) continue;
    used[s] = 1;
    const bool forward0 = edges[s].Orientation() != TopAbs_REVERSED;
    std::vector<std::pair<std::size_t, bool>> chain{{s, forward0}};
    if (!ends[s].closed) {
      for (int side = 0; side < 2; ++side) {
        while (true) {
          const gp_Pnt tip = side == 0 ? endOf(chain.back()) : startOf(chain.front());
          if (startOf(chain.front()).Distance(endOf(chain.back())) <= tol && chain.size() > 1) break;
          double best = tol;
          std::size_t bi = n;
          bool bf = true;
          for (std::size_t j = 0; j < n; ++j) {
            if (used[j] || ends[j].closed) continue;
            const double df = tip.Distance(ends[j].pf), dl = tip.Distance(ends[j].pl);
            // Appending at the tail wants the edge's start at the tip; at the
            // head its end. Prefer the edge's own direction on a tie.
            const bool ownForward = edges[j].Orientation() != TopAbs_REVERSED;
            double dOwn, dOther;
            if (side == 0) {
              dOwn = ownForward ? df : dl;
              dOther = ownForward ? dl : df;
            } else {
              dOwn = ownForward ? dl : df;
              dOther = ownForward ? df : dl;
            }
            if (dOwn <= best) {
              best = dOwn;
              bi = j;
              bf = ownForward;
            }
            if (dOther < best) {
              best = dOther;
              bi = j;
              bf = !ownForward;
            }
          }
          if (bi == n) break;
          used[bi] = 1;
          if (side == 0)
            chain.emplace_back(bi, bf);
          else
            chain.insert(chain.begin(), {bi, bf});
        }
      }
    }
    chains.push_back(std::move(chain));
  }
  // Build each chain on shared vertices.
  std::vector<TopoDS_Wire> wires;
  BRep_Builder b;
  for (const auto& chain : chains) {
    const std::size_t m = chain.size();
    const bool closed = m == 1 ? ends[chain[0].first].closed
                               : startOf(chain.front()).Distance(endOf(chain.back())) <= tol;
    // Junction k sits before use k (k = 0 .. m); with a closed chain junction m is junction 0.
    std::vector<TopoDS_Vertex> junction(m + 1);
    auto makeVertex = [&](const gp_Pnt& a, const gp_Pnt& c) {
      gp_Pnt mid((a.XYZ() + c.XYZ()) * 0.5);
      const double t = std::max(Precision::Confusion(), a.Distance(c) * 0.5 * 1.0001 + 1e-9);
      TopoDS_Vertex v;
      b.MakeVertex(v, mid, t);
      return v;
    };
    junction[0] = closed ? makeVertex(endOf(chain.back()), startOf(chain.front()))
                         : makeVertex(startOf(chain.front()), startOf(chain.front()));
    for (std::size_t k = 1; k < m; ++k) junction[k] = makeVertex(endOf(chain[k - 1]), startOf(chain[k]));
    junction[m] = closed ? junction[0] : makeVertex(endOf(chain.back()), endOf(chain.back()));
    TopoDS_Wire w;
    b.MakeWire(w);
    for (std::size_t k = 0; k < m; ++k) {
      const auto [i, fwd] = chain[k];
      const EdgeEnds& e = ends[i];
      TopoDS_Vertex vf = fwd ? junction[k] : junction[k + 1];
      TopoDS_Vertex vl = fwd ? junction[k + 1] : junction[k];
      BRepBuilderAPI_MakeEdge me(e.curve, vf, vl, e.f, e.l);
      if (!me.IsDone()) return std::nullopt;
      TopoDS_Edge ne = me.Edge();
      b.Add(w, fwd ? ne : TopoDS::Edge(ne.Reversed()));
    }
    w.Closed(closed);
    wires.push_back(w);
    if (sources) {
      sources->emplace_back();
      for (const auto& u : chain) sources->back().push_back(u.first);
    }
  }
  return wires;
}

namespace {

struct UnionFind {
  std::vector<std::size_t> p;
  explicit UnionFind(std::size_t n) : p(n) { std::iota(p.begin(), p.end(), 0); }
  std::size_t Find(std::size_t x) {
    while (p[x] != x) x = p[x] = p[p[x]];
    return x;
  }
  void Unite(std::size_t a, std::size_t b) { p[Find(a)] = Find(b); }
};

}  // namespace

std::vector<TopoDS_Shape> Components(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Shape> items;
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) items.push_back(ex.Current());
  for (TopExp_Explorer ex(shape, TopAbs_FACE, TopAbs_SOLID); ex.More(); ex.Next()) items.push_back(ex.Current());
  for (TopExp_Explorer ex(shape, TopAbs_EDGE, TopAbs_FACE); ex.More(); ex.Next())
    if (!BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) items.push_back(ex.Current());
  for (TopExp_Explorer ex(shape, TopAbs_VERTEX, TopAbs_EDGE); ex.More(); ex.Next()) items.push_back(ex.Current());
  // Remove repeated items (shared faces or edges met twice).
  {
    TopTools_IndexedMapOfShape seen;
    std::vector<TopoDS_Shape> unique;
    for (const auto& s : items)
      if (seen.Add(s) > static_cast<int>(unique.size())) unique.push_back(s);
    items.swap(unique);
  }
  // Solids are lumps of their own; faces join faces across shared edges; free
  // edges and vertices join what they share a vertex with.
  UnionFind uf(items.size());
  TopTools_IndexedMapOfShape connectors;
  std::map<int, std::size_t> firstItem;
  auto link = [&](std::size_t i, const TopoDS_Shape& c) {
    const int k = connectors.Add(c);
    auto it = firstItem.find(k);
    if (it == firstItem.end())
      firstItem[k] = i;
    else
      uf.Unite(i, it->second);
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TopAbs_ShapeEnum t = items[i].ShapeType();
    if (t == TopAbs_SOLID) continue;
    if (t == TopAbs_FACE) {
      for (TopExp_Explorer ex(items[i], TopAbs_EDGE); ex.More(); ex.Next())
        if (!BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) link(i, ex.Current());
      continue;
    }
    TopTools_IndexedMapOfShape vs;
    TopExp::MapShapes(items[i], TopAbs_VERTEX, vs);
    for (int k = 1; k <= vs.Extent(); ++k) link(i, vs(k));
  }
  std::vector<std::size_t> order;
  std::map<std::size_t, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t r = uf.Find(i);
    if (!groups.count(r)) order.push_back(r);
    groups[r].push_back(i);
  }
  std::vector<TopoDS_Shape> result;
  for (std::size_t r : order) {
    std::vector<TopoDS_Shape> parts;
    std::vector<TopoDS_Edge> freeEdges;
    for (std::size_t i : groups[r]) {
      if (items[i].ShapeType() == TopAbs_EDGE)
        freeEdges.push_back(TopoDS::Edge(items[i]));
      else
        parts.push_back(items[i]);
    }
    if (!freeEdges.empty()) {
      // Keep the body's own wires when all their edges are here.
      TopTools_IndexedMapOfShape here;
      for (const auto& e : freeEdges) here.Add(e);
      TopTools_IndexedMapOfShape taken;
      for (TopExp_Explorer ex(shape, TopAbs_WIRE, TopAbs_FACE); ex.More(); ex.Next()) {
        bool all = true, any = false;
        for (TopExp_Explorer ee(ex.Current(), TopAbs_EDGE); ee.More(); ee.Next()) {
          if (BRep_Tool::Degenerated(TopoDS::Edge(ee.Current()))) continue;
          if (here.Contains(ee.Current()))
            any = true;
          else
            all = false;
        }
        if (any && all) {
          bool fresh = true;
          for (TopExp_Explorer ee(ex.Current(), TopAbs_EDGE); ee.More(); ee.Next())
            if (taken.Contains(ee.Current())) fresh = false;
          if (!fresh) continue;
          parts.push_back(ex.Current());
          for (TopExp_Explorer ee(ex.Current(), TopAbs_EDGE); ee.More(); ee.Next()) taken.Add(ee.Current());
        }
      }
      std::vector<TopoDS_Edge> rest;
      for (const auto& e : freeEdges)
        if (!taken.Contains(e)) rest.push_back(e);
      if (!rest.empty()) {
        auto wires = ChainEdges(rest, Precision::Confusion());
        if (wires)
          for (const auto& w : *wires) parts.push_back(w);
        else
          for (const auto& e : rest) parts.push_back(e);
      }
    }
    result.push_back(Combine(parts));
  }
  return result;
}

Bnd_Box ExactBoxIn(const TopoDS_Shape& shape, const gp_Ax3& frame) {
  gp_Trsf t;
  t.SetTransformation(frame);
  return ExactBox(shape.Moved(TopLoc_Location(t)));
}

std::optional<gp_Pln> PlaneOfEdges(const TopoDS_Shape& shape, double tol) {
  BRepBuilderAPI_FindPlane fp(shape, tol);
  if (!fp.Found()) return std::nullopt;
  return fp.Plane()->Pln();
}

namespace {

// Signed area of a closed wire projected on the plane (positive when it runs
// counter-clockwise about the plane normal).
double SignedArea(const TopoDS_Wire& w, const gp_Pln& pln) {
  double area = 0;
  gp_Pnt2d prev;
  bool first = true;
  gp_Pnt2d p0;
  for (BRepTools_WireExplorer ex(w); ex.More(); ex.Next()) {
    BRepAdaptor_Curve c(ex.Current());
    const int n = 32;
    const double f = c.FirstParameter(), l = c.LastParameter();
    for (int i = 0; i < n; ++i) {
      double t = f + (l - f) * i / n;
      if (ex.Current().Orientation() == TopAbs_REVERSED) t = l - (l - f) * i / n;
      double u, v;
      ElSLib::Parameters(pln, c.Value(t), u, v);
      gp_Pnt2d p(u, v);
      if (first) {
        p0 = p;
        first = false;
      } else {
        area += prev.X() * p.Y() - p.X() * prev.Y();
      }
      prev = p;
    }
  }
  if (!first) area += prev.X() * p0.Y() - p0.X() * prev.Y();
  return area * 0.5;
}

gp_Pnt SamplePointOfWire(const TopoDS_Wire& w) {
  TopExp_Explorer ex(w, TopAbs_EDGE);
  BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
  return c.Value((c.FirstParameter() + c.LastParameter()) * 0.5);
}

}  // namespace

std::optional<gp_Dir> PlanarNormal(const TopoDS_Shape& shape, double tol) {
  auto pln = PlaneOfEdges(shape, tol);
  if (!pln) return std::nullopt;
  gp_Dir n = pln->Axis().Direction();
  for (TopExp_Explorer ex(shape, TopAbs_WIRE); ex.More(); ex.Next()) {
    const TopoDS_Wire w = TopoDS::Wire(ex.Current());
    TopoDS_Vertex a, c;
    TopExp::Vertices(w, a, c);
    const bool closed = BRep_Tool::IsClosed(w) ||
                        (!a.IsNull() && !c.IsNull() && BRep_Tool::Pnt(a).Distance(BRep_Tool::Pnt(c)) <= tol);
    if (!closed) continue;
    if (SignedArea(w, *pln) < 0) n.Reverse();
    break;
  }
  return n;
}

std::vector<TopoDS_Face> FacesFromPlanarWires(const std::vector<TopoDS_Wire>& wires,
                                              const std::optional<gp_Pln>& plane, double tol) {
  std::vector<TopoDS_Face> faces;
  if (wires.empty()) return faces;
  gp_Pln pln;
  if (plane) {
    pln = *plane;
  } else {
    auto p = PlaneOfEdges(MakeCompound({wires.begin(), wires.end()}), tol);
    if (!p) return faces;
    pln = *p;
  }
  const std::size_t n = wires.size();
  std::vector<double> area(n);
  std::vector<TopoDS_Face> single(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!BRep_Tool::IsClosed(wires[i]) && !wires[i].Closed()) {
      TopoDS_Vertex a, c;
      TopExp::Vertices(wires[i], a, c);
      if (a.IsNull() || c.IsNull() || BRep_Tool::Pnt(a).Distance(BRep_Tool::Pnt(c)) > tol) return {};
    }
    area[i] = SignedArea(wires[i], pln);
    BRepBuilderAPI_MakeFace mf(pln, wires[i], Standard_True);
    if (!mf.IsDone()) return {};
    ShapeFix_Face sf(mf.Face());
    sf.FixOrientation();
    sf.Perform();
    single[i] = sf.Face();
  }
  // Plane normal: the largest wire should run counter-clockwise unless a plane was given.
  if (!plane) {
    std::size_t big = 0;
    for (std::size_t i = 1; i < n; ++i)
      if (std::abs(area[i]) > std::abs(area[big])) big = i;
    if (area[big] < 0) {
      pln = gp_Pln(pln.Location(), pln.Axis().Direction().Reversed());
      for (auto& a : area) a = -a;
      for (std::size_t i = 0; i < n; ++i) {
        BRepBuilderAPI_MakeFace mf(pln, wires[i], Standard_True);
        ShapeFix_Face sf(mf.Face());
        sf.FixOrientation();
        sf.Perform();
        single[i] = sf.Face();
      }
    }
  }
  // Nesting depth: how many other wires contain a point of this one.
  std::vector<int> depth(n, 0);
  std::vector<int> parent(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    const gp_Pnt p = SamplePointOfWire(wires[i]);
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      if (std::abs(area[j]) <= std::abs(area[i])) continue;
      BRepClass_FaceClassifier fc(single[j], p, tol);
      if (fc.State() == TopAbs_IN) {
        ++depth[i];
        if (parent[i] < 0 || std::abs(area[j]) < std::abs(area[static_cast<std::size_t>(parent[i])]))
          parent[i] = static_cast<int>(j);
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 != 0) continue;
    BRepBuilderAPI_MakeFace mf(pln, wires[i], Standard_True);
    if (!mf.IsDone()) return {};
    for (std::size_t j = 0; j < n; ++j)
      if (parent[j] == static_cast<int>(i) && depth[j] % 2 == 1) mf.Add(wires[j]);
    ShapeFix_Face sf(mf.Face());
    sf.FixOrientation();
    sf.Perform();
    faces.push_back(sf.Face());
  }
  return faces;
}

std::vector<gp_Pnt> SamplePoints(const TopoDS_Shape& shape, int perEdge) {
  std::vector<gp_Pnt> pts;
  TopTools_IndexedMapOfShape vs, es;
  TopExp::MapShapes(shape, TopAbs_VERTEX, vs);
  for (int i = 1; i <= vs.Extent(); ++i) pts.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vs(i))));
  TopExp::MapShapes(shape, TopAbs_EDGE, es);
  for (int i = 1; i <= es.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(es(i));
    if (BRep_Tool::Degenerated(e)) continue;
    BRepAdaptor_Curve c(e);
    for (int k = 1; k < perEdge; ++k)
      pts.push_back(c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / perEdge));
  }
  return pts;
}

double EdgeLength(const TopoDS_Edge& edge) {
  BRepAdaptor_Curve c(edge);
  return GCPnts_AbscissaPoint::Length(c);
}

}  // namespace kvgeom
