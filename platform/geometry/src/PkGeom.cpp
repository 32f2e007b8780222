// PK_ functions on surfaces and curves: standard forms, creation, evaluation,
// B-curves and B-surfaces, wires from curves, projection and trimmed face
// output.

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepOffsetAPI_NormalProjection.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <cmath>
#include <map>

#include "Session.h"
#include "Shapes.h"
#include "Topol.h"

using namespace kvgeom;

namespace {

template <typename T>
Handle(T) Basis(Handle(Geom_Surface) s) {
  while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
  return Handle(T)::DownCast(s);
}

template <typename T>
Handle(T) BasisC(Handle(Geom_Curve) c) {
  while (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
    c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
  return Handle(T)::DownCast(c);
}

// The geometry of a surface entity of the wanted kind.
template <typename T>
Handle(T) SurfaceAs(Lookup& lk, int tag, const char* what) {
  Entity* e = lk.Of(tag, Kind::Surface, "a surface");
  if (!e) return nullptr;
  Handle(T) g = Basis<T>(SurfOf(*e));
  if (g.IsNull()) lk.code = Fail(PK_ERROR_wrong_entity, lk.function, std::string("the surface is not ") + what);
  return g;
}

template <typename T>
Handle(T) CurveAs(Lookup& lk, int tag, const char* what) {
  Entity* e = lk.Of(tag, Kind::Curve, "a curve");
  if (!e) return nullptr;
  if (e->isSpcurve) {
    lk.code = Fail(PK_ERROR_wrong_entity, lk.function, "the curve is a spcurve");
    return nullptr;
  }
  Handle(T) g = BasisC<T>(CurveOf(*e));
  if (g.IsNull()) lk.code = Fail(PK_ERROR_wrong_entity, lk.function, std::string("the curve is not ") + what);
  return g;
}

int AddSurface(const Handle(Geom_Surface)& s) {
  Entity e;
  e.kind = Kind::Surface;
  e.surf = s;
  return Session::Get().Add(std::move(e));
}

int AddCurve(const Handle(Geom_Curve)& c) {
  Entity e;
  e.kind = Kind::Curve;
  e.curve = c;
  return Session::Get().Add(std::move(e));
}

int AddCurve2d(const Handle(Geom2d_Curve)& c) {
  Entity e;
  e.kind = Kind::Curve;
  e.curve2d = c;
  return Session::Get().Add(std::move(e));
}

template <typename F>
PK_ERROR_code_t Ask(const char* fn, void* out, F&& body) {
  return Guarded(fn, [&] {
    if (!out) return Fail(PK_ERROR_null_arg, fn, "output is null");
    return body();
  });
}

}  // namespace

PK_ERROR_code_t PK_SURF_ask_class(PK_SURF_t surf, PK_CLASS_t* klass) {
  const char* fn = "PK_SURF_ask_class";
  return Ask(fn, klass, [&] {
    *klass = PK_CLASS_null;
    Lookup lk{fn};
    Entity* e = lk.Of(surf, Kind::Surface, "a surface");
    if (!e) return lk.code;
    *klass = ClassOf(*e);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_ask_class(PK_CURVE_t curve, PK_CLASS_t* klass) {
  const char* fn = "PK_CURVE_ask_class";
  return Ask(fn, klass, [&] {
    *klass = PK_CLASS_null;
    Lookup lk{fn};
    Entity* e = lk.Of(curve, Kind::Curve, "a curve");
    if (!e) return lk.code;
    *klass = ClassOf(*e);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_PLANE_ask(PK_PLANE_t plane, PK_PLANE_sf_t* sf) {
  const char* fn = "PK_PLANE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_PLANE_sf_t{};
    Lookup lk{fn};
    auto g = SurfaceAs<Geom_Plane>(lk, plane, "a plane");
    if (g.IsNull()) return lk.code;
    sf->basis_set = FromAx3(g->Position());
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CYL_ask(PK_CYL_t cyl, PK_CYL_sf_t* sf) {
  const char* fn = "PK_CYL_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_CYL_sf_t{};
    Lookup lk{fn};
    auto g = SurfaceAs<Geom_CylindricalSurface>(lk, cyl, "a cylinder");
    if (g.IsNull()) return lk.code;
    sf->basis_set = FromAx3(g->Position());
    sf->radius = g->Radius();
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CONE_ask(PK_CONE_t cone, PK_CONE_sf_t* sf) {
  const char* fn = "PK_CONE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_CONE_sf_t{};
    Lookup lk{fn};
    auto g = SurfaceAs<Geom_ConicalSurface>(lk, cone, "a cone");
    if (g.IsNull()) return lk.code;
    gp_Ax3 pos = g->Position();
    double angle = g->SemiAngle();
    if (angle < 0) {
      // The same cone described so that it widens along its axis.
      pos = gp_Ax3(pos.Location(), pos.Direction().Reversed(), pos.XDirection());
      angle = -angle;
    }
    sf->basis_set = FromAx3(pos);
    sf->radius = g->RefRadius();
    sf->semi_angle = angle;
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_SPHERE_ask(PK_SPHERE_t sphere, PK_SPHERE_sf_t* sf) {
  const char* fn = "PK_SPHERE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_SPHERE_sf_t{};
    Lookup lk{fn};
    auto g = SurfaceAs<Geom_SphericalSurface>(lk, sphere, "a sphere");
    if (g.IsNull()) return lk.code;
    sf->basis_set = FromAx3(g->Position());
    sf->radius = g->Radius();
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_TORUS_ask(PK_TORUS_t torus, PK_TORUS_sf_t* sf) {
  const char* fn = "PK_TORUS_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_TORUS_sf_t{};
    Lookup lk{fn};
    auto g = SurfaceAs<Geom_ToroidalSurface>(lk, torus, "a torus");
    if (g.IsNull()) return lk.code;
    sf->basis_set = FromAx3(g->Position());
    sf->major_radius = g->MajorRadius();
    sf->minor_radius = g->MinorRadius();
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_PLANE_create(const PK_PLANE_sf_t* sf, PK_PLANE_t* plane) {
  const char* fn = "PK_PLANE_create";
  return Guarded(fn, [&] {
    if (!sf || !plane) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *plane = 0;
    gp_Ax3 ax;
    if (!ToAx3(sf->basis_set, ax)) return Fail(PK_ERROR_bad_value, fn, "bad basis set");
    *plane = AddSurface(new Geom_Plane(ax));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CYL_create(const PK_CYL_sf_t* sf, PK_CYL_t* cyl) {
  const char* fn = "PK_CYL_create";
  return Guarded(fn, [&] {
    if (!sf || !cyl) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *cyl = 0;
    gp_Ax3 ax;
    if (!ToAx3(sf->basis_set, ax)) return Fail(PK_ERROR_bad_value, fn, "bad basis set");
    if (!(sf->radius > 0)) return Fail(PK_ERROR_bad_value, fn, "bad radius");
    *cyl = AddSurface(new Geom_CylindricalSurface(ax, sf->radius));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CONE_create(const PK_CONE_sf_t* sf, PK_CONE_t* cone) {
  const char* fn = "PK_CONE_create";
  return Guarded(fn, [&] {
    if (!sf || !cone) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *cone = 0;
    gp_Ax3 ax;
    if (!ToAx3(sf->basis_set, ax)) return Fail(PK_ERROR_bad_value, fn, "bad basis set");
    if (!(sf->radius >= 0) || !(sf->semi_angle > 0) || !(sf->semi_angle < M_PI / 2))
      return Fail(PK_ERROR_bad_value, fn, "bad radius or angle");
    *cone = AddSurface(new Geom_ConicalSurface(ax, sf->semi_angle, sf->radius));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_SURF_eval(PK_SURF_t surf, PK_UV_t uv, PK_VECTOR_t* position, PK_VECTOR_t* normal) {
  const char* fn = "PK_SURF_eval";
  return Guarded(fn, [&] {
    if (!position) return Fail(PK_ERROR_null_arg, fn, "position is null");
    Lookup lk{fn};
    Entity* e = lk.Of(surf, Kind::Surface, "a surface");
    if (!e) return lk.code;
    Handle(Geom_Surface) s = SurfOf(*e);
    if (s.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "no geometry");
    GeomLProp_SLProps p(s, uv.param[0], uv.param[1], 1, 1e-10);
    *position = ToVec(p.Value());
    if (normal) {
      if (!p.IsNormalDefined()) return Fail(PK_ERROR_no_solution, fn, "no normal here");
      *normal = ToVec(p.Normal());
    }
    return PK_ERROR_no_errors;
  });
}

// ---------------------------------------------------------------------------
// Curves

PK_ERROR_code_t PK_LINE_ask(PK_LINE_t line, PK_LINE_sf_t* sf) {
  const char* fn = "PK_LINE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_LINE_sf_t{};
    Lookup lk{fn};
    auto g = CurveAs<Geom_Line>(lk, line, "a line");
    if (g.IsNull()) return lk.code;
    sf->basis_set = PK_AXIS1_sf_t{ToVec(g->Position().Location()), ToVec(g->Position().Direction())};
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_LINE_create(const PK_LINE_sf_t* sf, PK_LINE_t* line) {
  const char* fn = "PK_LINE_create";
  return Guarded(fn, [&] {
    if (!sf || !line) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *line = 0;
    gp_Dir d;
    if (!ToDir(sf->basis_set.axis, d)) return Fail(PK_ERROR_bad_value, fn, "the line has no direction");
    *line = AddCurve(new Geom_Line(ToPnt(sf->basis_set.location), d));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CIRCLE_ask(PK_CIRCLE_t circle, PK_CIRCLE_sf_t* sf) {
  const char* fn = "PK_CIRCLE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_CIRCLE_sf_t{};
    Lookup lk{fn};
    auto g = CurveAs<Geom_Circle>(lk, circle, "a circle");
    if (g.IsNull()) return lk.code;
    sf->basis_set = FromAx3(gp_Ax3(g->Position()));
    sf->radius = g->Radius();
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CIRCLE_create(const PK_CIRCLE_sf_t* sf, PK_CIRCLE_t* circle) {
  const char* fn = "PK_CIRCLE_create";
  return Guarded(fn, [&] {
    if (!sf || !circle) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *circle = 0;
    gp_Ax2 ax;
    if (!ToAx2(sf->basis_set, ax)) return Fail(PK_ERROR_bad_value, fn, "bad basis set");
    if (!(sf->radius > 0)) return Fail(PK_ERROR_bad_value, fn, "bad radius");
    *circle = AddCurve(new Geom_Circle(ax, sf->radius));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_ELLIPSE_ask(PK_ELLIPSE_t ellipse, PK_ELLIPSE_sf_t* sf) {
  const char* fn = "PK_ELLIPSE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_ELLIPSE_sf_t{};
    Lookup lk{fn};
    auto g = CurveAs<Geom_Ellipse>(lk, ellipse, "an ellipse");
    if (g.IsNull()) return lk.code;
    sf->basis_set = FromAx3(gp_Ax3(g->Position()));
    sf->R1 = g->MajorRadius();
    sf->R2 = g->MinorRadius();
    return PK_ERROR_no_errors;
  });
}

namespace {

template <typename BS>
void FillKnots(const BS& b, PK_BCURVE_sf_t& sf) {
  sf.n_knots = b->NbKnots();
  sf.knot = AllocArray<double>(static_cast<std::size_t>(sf.n_knots));
  sf.knot_mult = AllocArray<int>(static_cast<std::size_t>(sf.n_knots));
  for (int i = 1; i <= sf.n_knots; ++i) {
    sf.knot[i - 1] = b->Knot(i);
    sf.knot_mult[i - 1] = b->Multiplicity(i);
  }
}

void BCurveForm(Handle(Geom_BSplineCurve) b, PK_BCURVE_sf_t& sf) {
  if (b->IsPeriodic()) {
    b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
    b->SetNotPeriodic();
  }
  sf.degree = b->Degree();
  sf.n_vertices = b->NbPoles();
  sf.is_rational = b->IsRational() ? PK_LOGICAL_true : PK_LOGICAL_false;
  sf.vertex_dim = sf.is_rational ? 4 : 3;
  sf.vertex = AllocArray<double>(static_cast<std::size_t>(sf.n_vertices * sf.vertex_dim));
  for (int i = 1; i <= sf.n_vertices; ++i) {
    const gp_Pnt p = b->Pole(i);
    double* v = sf.vertex + (i - 1) * sf.vertex_dim;
    v[0] = p.X();
    v[1] = p.Y();
    v[2] = p.Z();
    if (sf.is_rational) v[3] = b->Weight(i);
  }
  FillKnots(b, sf);
  sf.is_periodic = PK_LOGICAL_false;
  sf.is_closed = b->IsClosed() ? PK_LOGICAL_true : PK_LOGICAL_false;
}

void BCurveForm2d(Handle(Geom2d_BSplineCurve) b, PK_BCURVE_sf_t& sf) {
  if (b->IsPeriodic()) {
    b = Handle(Geom2d_BSplineCurve)::DownCast(b->Copy());
    b->SetNotPeriodic();
  }
  sf.degree = b->Degree();
  sf.n_vertices = b->NbPoles();
  sf.is_rational = b->IsRational() ? PK_LOGICAL_true : PK_LOGICAL_false;
  sf.vertex_dim = sf.is_rational ? 3 : 2;
  sf.vertex = AllocArray<double>(static_cast<std::size_t>(sf.n_vertices * sf.vertex_dim));
  for (int i = 1; i <= sf.n_vertices; ++i) {
    const gp_Pnt2d p = b->Pole(i);
    double* v = sf.vertex + (i - 1) * sf.vertex_dim;
    v[0] = p.X();
    v[1] = p.Y();
    if (sf.is_rational) v[2] = b->Weight(i);
  }
  FillKnots(b, sf);
  sf.is_periodic = PK_LOGICAL_false;
  sf.is_closed = b->IsClosed() ? PK_LOGICAL_true : PK_LOGICAL_false;
}

bool Bounded(const Handle(Geom_Curve)& c) {
  return !Precision::IsInfinite(c->FirstParameter()) && !Precision::IsInfinite(c->LastParameter());
}

}  // namespace

PK_ERROR_code_t PK_BCURVE_ask(PK_BCURVE_t bcurve, PK_BCURVE_sf_t* sf) {
  const char* fn = "PK_BCURVE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_BCURVE_sf_t{};
    Lookup lk{fn};
    Entity* e = lk.Of(bcurve, Kind::Curve, "a curve");
    if (!e) return lk.code;
    if (e->isSpcurve) return Fail(PK_ERROR_wrong_entity, fn, "a spcurve has no B-curve form; ask its curve");
    if (!e->curve2d.IsNull()) {
      BCurveForm2d(Geom2dConvert::CurveToBSplineCurve(e->curve2d), *sf);
      return PK_ERROR_no_errors;
    }
    Handle(Geom_Curve) c = CurveOf(*e);
    if (c.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "no geometry");
    if (!Bounded(c) && !c->IsPeriodic()) return Fail(PK_ERROR_bad_value, fn, "an unbounded curve has no B-curve form");
    BCurveForm(GeomConvert::CurveToBSplineCurve(c), *sf);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_BCURVE_create(const PK_BCURVE_sf_t* sf, PK_BCURVE_t* bcurve) {
  const char* fn = "PK_BCURVE_create";
  return Guarded(fn, [&] {
    if (!sf || !bcurve) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *bcurve = 0;
    if (sf->vertex_dim != 3 && sf->vertex_dim != 4) return Fail(PK_ERROR_bad_value, fn, "vertex_dim must be 3 or 4");
    if (sf->degree < 1 || sf->n_vertices < 2 || sf->n_knots < 2 || !sf->vertex || !sf->knot || !sf->knot_mult)
      return Fail(PK_ERROR_bad_value, fn, "incomplete standard form");
    TColgp_Array1OfPnt poles(1, sf->n_vertices);
    TColStd_Array1OfReal weights(1, sf->n_vertices);
    for (int i = 1; i <= sf->n_vertices; ++i) {
      const double* v = sf->vertex + (i - 1) * sf->vertex_dim;
      poles(i) = gp_Pnt(v[0], v[1], v[2]);
      weights(i) = sf->vertex_dim == 4 ? v[3] : 1.0;
    }
    TColStd_Array1OfReal knots(1, sf->n_knots);
    TColStd_Array1OfInteger mults(1, sf->n_knots);
    for (int i = 1; i <= sf->n_knots; ++i) {
      knots(i) = sf->knot[i - 1];
      mults(i) = sf->knot_mult[i - 1];
    }
    Handle(Geom_BSplineCurve) c = sf->vertex_dim == 4
                                      ? new Geom_BSplineCurve(poles, weights, knots, mults, sf->degree)
                                      : new Geom_BSplineCurve(poles, knots, mults, sf->degree);
    *bcurve = AddCurve(c);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_SPCURVE_ask(PK_SPCURVE_t spcurve, PK_SPCURVE_sf_t* sf) {
  const char* fn = "PK_SPCURVE_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_SPCURVE_sf_t{0, 0};
    Lookup lk{fn};
    Entity* e = lk.Of(spcurve, Kind::Curve, "a curve");
    if (!e) return lk.code;
    if (!e->isSpcurve) return Fail(PK_ERROR_wrong_entity, fn, "the curve is not a spcurve");
    sf->surf = e->spSurf;
    sf->curve = e->spCurve;
    return PK_ERROR_no_errors;
  });
}

namespace {

void SurfKnots(const Handle(Geom_BSplineSurface)& b, PK_BSURF_sf_t& sf) {
  sf.n_u_knots = b->NbUKnots();
  sf.n_v_knots = b->NbVKnots();
  sf.u_knot = AllocArray<double>(static_cast<std::size_t>(sf.n_u_knots));
  sf.v_knot = AllocArray<double>(static_cast<std::size_t>(sf.n_v_knots));
  sf.u_knot_mult = AllocArray<int>(static_cast<std::size_t>(sf.n_u_knots));
  sf.v_knot_mult = AllocArray<int>(static_cast<std::size_t>(sf.n_v_knots));
  for (int i = 1; i <= sf.n_u_knots; ++i) {
    sf.u_knot[i - 1] = b->UKnot(i);
    sf.u_knot_mult[i - 1] = b->UMultiplicity(i);
  }
  for (int i = 1; i <= sf.n_v_knots; ++i) {
    sf.v_knot[i - 1] = b->VKnot(i);
    sf.v_knot_mult[i - 1] = b->VMultiplicity(i);
  }
}

void BSurfForm(Handle(Geom_BSplineSurface) b, PK_BSURF_sf_t& sf) {
  if (b->IsUPeriodic() || b->IsVPeriodic()) {
    b = Handle(Geom_BSplineSurface)::DownCast(b->Copy());
    if (b->IsUPeriodic()) b->SetUNotPeriodic();
    if (b->IsVPeriodic()) b->SetVNotPeriodic();
  }
  sf.u_degree = b->UDegree();
  sf.v_degree = b->VDegree();
  sf.n_u_vertices = b->NbUPoles();
  sf.n_v_vertices = b->NbVPoles();
  sf.is_rational = (b->IsURational() || b->IsVRational()) ? PK_LOGICAL_true : PK_LOGICAL_false;
  sf.vertex_dim = sf.is_rational ? 4 : 3;
  sf.vertex = AllocArray<double>(static_cast<std::size_t>(sf.n_u_vertices * sf.n_v_vertices * sf.vertex_dim));
  for (int i = 1; i <= sf.n_u_vertices; ++i)
    for (int j = 1; j <= sf.n_v_vertices; ++j) {
      double* v = sf.vertex + ((i - 1) * sf.n_v_vertices + (j - 1)) * sf.vertex_dim;
      const gp_Pnt p = b->Pole(i, j);
      v[0] = p.X();
      v[1] = p.Y();
      v[2] = p.Z();
      if (sf.is_rational) v[3] = b->Weight(i, j);
    }
  SurfKnots(b, sf);
  sf.is_u_periodic = sf.is_v_periodic = PK_LOGICAL_false;
}

}  // namespace

PK_ERROR_code_t PK_BSURF_ask(PK_BSURF_t bsurf, PK_BSURF_sf_t* sf) {
  const char* fn = "PK_BSURF_ask";
  return Ask(fn, sf, [&] {
    *sf = PK_BSURF_sf_t{};
    Lookup lk{fn};
    Entity* e = lk.Of(bsurf, Kind::Surface, "a surface");
    if (!e) return lk.code;
    Handle(Geom_Surface) s = SurfOf(*e);
    if (s.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "no geometry");
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
        Precision::IsInfinite(v1)) {
      Entity* f = e->owner ? Session::Get().Find(e->owner) : nullptr;
      if (!f) return Fail(PK_ERROR_bad_value, fn, "an unbounded surface has no B-surface form");
      BRepTools::UVBounds(FaceOf(*f), u0, u1, v0, v1);
      s = new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1);
    }
    BSurfForm(GeomConvert::SurfaceToBSplineSurface(s), *sf);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_ask_interval(PK_CURVE_t curve, PK_INTERVAL_t* interval) {
  const char* fn = "PK_CURVE_ask_interval";
  return Ask(fn, interval, [&] {
    *interval = PK_INTERVAL_t{{0, 0}};
    Lookup lk{fn};
    Entity* e = lk.Of(curve, Kind::Curve, "a curve");
    if (!e) return lk.code;
    if (!e->curve2d.IsNull()) {
      *interval = PK_INTERVAL_t{{e->curve2d->FirstParameter(), e->curve2d->LastParameter()}};
      return PK_ERROR_no_errors;
    }
    Handle(Geom_Curve) c = CurveOf(*e);
    if (c.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "no geometry");
    *interval = PK_INTERVAL_t{{c->FirstParameter(), c->LastParameter()}};
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_eval(PK_CURVE_t curve, double t, int n_derivs, PK_VECTOR_t* p) {
  const char* fn = "PK_CURVE_eval";
  return Ask(fn, p, [&] {
    if (n_derivs < 0 || n_derivs > 3) return Fail(PK_ERROR_bad_value, fn, "0 to 3 derivatives");
    Lookup lk{fn};
    Entity* e = lk.Of(curve, Kind::Curve, "a curve");
    if (!e) return lk.code;
    if (!e->curve2d.IsNull()) {
      // A parameter-space curve answers (u, v, 0).
      const gp_Pnt2d q = e->curve2d->Value(t);
      p[0] = PK_VECTOR_t{{q.X(), q.Y(), 0}};
      for (int k = 1; k <= n_derivs; ++k) {
        const gp_Vec2d d = e->curve2d->DN(t, k);
        p[k] = PK_VECTOR_t{{d.X(), d.Y(), 0}};
      }
      return PK_ERROR_no_errors;
    }
    Handle(Geom_Curve) c = CurveOf(*e);
    if (c.IsNull()) return Fail(PK_ERROR_wrong_entity, fn, "not a 3D curve");
    p[0] = ToVec(c->Value(t));
    for (int k = 1; k <= n_derivs; ++k) p[k] = ToVec(c->DN(t, k));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_find_vector_interval(PK_CURVE_t curve, PK_VECTOR_t position1, PK_VECTOR_t position2,
                                              PK_INTERVAL_t* interval) {
  const char* fn = "PK_CURVE_find_vector_interval";
  return Ask(fn, interval, [&] {
    *interval = PK_INTERVAL_t{{0, 0}};
    Lookup lk{fn};
    Entity* e = lk.Of(curve, Kind::Curve, "a curve");
    if (!e) return lk.code;
    Handle(Geom_Curve) c = CurveOf(*e);
    if (c.IsNull()) return Fail(PK_ERROR_wrong_entity, fn, "not a 3D curve");
    double t[2];
    const PK_VECTOR_t* ps[2] = {&position1, &position2};
    for (int k = 0; k < 2; ++k) {
      if (auto line = BasisC<Geom_Line>(c)) {
        const gp_Lin l = line->Lin();
        t[k] = gp_Vec(l.Location(), ToPnt(*ps[k])).Dot(gp_Vec(l.Direction()));
        continue;
      }
      GeomAPI_ProjectPointOnCurve proj(ToPnt(*ps[k]), c);
      if (proj.NbPoints() == 0) return Fail(PK_ERROR_no_solution, fn, "a point does not project on the curve");
      t[k] = proj.LowerDistanceParameter();
    }
    if (t[1] < t[0] && c->IsPeriodic()) t[1] += c->Period();
    *interval = PK_INTERVAL_t{{t[0], t[1]}};
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_make_bcurve_2(PK_CURVE_t curve, PK_INTERVAL_t interval, const PK_CURVE_make_bcurve_o_t* options,
                                       int* status, PK_BCURVE_t* bcurve, double* achieved_tolerance, int* fit_result) {
  const char* fn = "PK_CURVE_make_bcurve_2";
  return Guarded(fn, [&] {
    if (status) *status = PK_bcurve_status_unset_c;
    if (achieved_tolerance) *achieved_tolerance = 0.0;
    if (fit_result) *fit_result = PK_bcurve_fit_unset_c;
    if (!bcurve) return Fail(PK_ERROR_null_arg, fn, "bcurve is null");
    *bcurve = 0;
    if (options && options->o_t_version < 1) return Fail(PK_ERROR_bad_option_data, fn, "bad option version");
    Lookup lk{fn};
    Entity* e = lk.Of(curve, Kind::Curve, "a curve");
    if (!e) return lk.code;
    Handle(Geom_Curve) c = CurveOf(*e);
    if (c.IsNull()) return Fail(PK_ERROR_wrong_entity, fn, "not a 3D curve");
    const double t0 = interval.value[0], t1 = interval.value[1];
    if (!(t1 > t0)) return Fail(PK_ERROR_bad_value, fn, "empty interval");
    Handle(Geom_BSplineCurve) b = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, t0, t1));
    if (b.IsNull()) return Fail(PK_ERROR_modelling_failed, fn, "cannot convert the curve");
    if (b->IsPeriodic()) b->SetNotPeriodic();
    *bcurve = AddCurve(b);
    if (status) *status = PK_bcurve_status_exact_c;
    if (fit_result) *fit_result = PK_bcurve_fit_done_c;
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_make_wire_body_2(int n_curves, const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals,
                                          const PK_CURVE_make_wire_body_o_t* options, PK_BODY_t* body,
                                          int* n_new_edges, PK_EDGE_t** new_edges, int** edge_index) {
  const char* fn = "PK_CURVE_make_wire_body_2";
  return Guarded(fn, [&] {
    if (!body) return Fail(PK_ERROR_null_arg, fn, "body is null");
    *body = 0;
    if (n_new_edges) *n_new_edges = 0;
    if (new_edges) *new_edges = nullptr;
    if (edge_index) *edge_index = nullptr;
    if (n_curves <= 0) return Fail(PK_ERROR_bad_value, fn, "no curves");
    if (!curves || !intervals) return Fail(PK_ERROR_null_arg, fn, "curves or intervals is null");
    const PK_CURVE_make_wire_body_o_t opts = options ? *options : PK_CURVE_make_wire_body_o_t{};
    if (opts.o_t_version < 1) return Fail(PK_ERROR_bad_option_data, fn, "bad option version");
    if (!(opts.tolerance > 0)) return Fail(PK_ERROR_bad_tolerance, fn, "bad tolerance");
    if (opts.orientation != PK_wire_orient_as_curves_c && opts.orientation != PK_wire_orient_head_to_tail_c)
      return Fail(PK_ERROR_bad_option_data, fn, "unknown orientation token");
    Lookup lk{fn};
    std::vector<TopoDS_Edge> es;
    for (int i = 0; i < n_curves; ++i) {
      Entity* e = lk.Of(curves[i], Kind::Curve, "a curve");
      if (!e) return lk.code;
      Handle(Geom_Curve) c = CurveOf(*e);
      if (c.IsNull()) return Fail(PK_ERROR_wrong_entity, fn, "curve " + std::to_string(curves[i]) + " is not 3D");
      const double t0 = intervals[i].value[0], t1 = intervals[i].value[1];
      if (!(t1 > t0) || !std::isfinite(t0) || !std::isfinite(t1))
        return Fail(PK_ERROR_bad_value, fn, "interval " + std::to_string(i) + " is empty");
      BRepBuilderAPI_MakeEdge me(c, t0, t1);
      if (!me.IsDone()) return Fail(PK_ERROR_bad_value, fn, "interval " + std::to_string(i) + " is outside its curve");
      es.push_back(me.Edge());
    }
    std::vector<std::vector<std::size_t>> sources;
    auto wires = ChainEdges(es, opts.tolerance, &sources);
    if (!wires) return Fail(PK_ERROR_modelling_failed, fn, "cannot make edges of the curves");
    if (wires->size() > 1 && !opts.allow_disjoint)
      return Fail(PK_ERROR_not_connected, fn, "the curves do not form one wire");
    Session& s = Session::Get();
    const int tag = s.AddBody(Combine({wires->begin(), wires->end()}));
    s.Indexed(tag);
    std::vector<int> edgeOf(static_cast<std::size_t>(n_curves), 0);
    for (std::size_t w = 0; w < wires->size(); ++w) {
      std::size_t k = 0;
      for (TopoDS_Iterator it((*wires)[w]); it.More(); it.Next(), ++k) {
        const bool headToTail = opts.orientation == PK_wire_orient_head_to_tail_c;
        SetEdgeFlags(tag, it.Value(), headToTail && it.Value().Orientation() == TopAbs_REVERSED);
        edgeOf[sources[w][k]] = TagOfSub(tag, it.Value());
      }
    }
    *body = tag;
    if (opts.want_edges && n_new_edges && new_edges) OutTags(edgeOf, n_new_edges, new_edges);
    if (opts.want_indices && edge_index) {
      std::vector<int> idx(static_cast<std::size_t>(n_curves));
      for (int i = 0; i < n_curves; ++i) idx[static_cast<std::size_t>(i)] = i;
      *edge_index = CopyArray(idx);
      if (n_new_edges && !opts.want_edges) *n_new_edges = n_curves;
    }
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_project(int n_curves, const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, int n_targets,
                                 const PK_ENTITY_t* targets, const PK_CURVE_project_o_t* options,
                                 PK_CURVE_project_r_t* results, PK_ENTITY_track_r_t* tracking) {
  const char* fn = "PK_CURVE_project";
  return Guarded(fn, [&] {
    if (tracking) *tracking = PK_ENTITY_track_r_t{0, nullptr};
    if (!results) return Fail(PK_ERROR_null_arg, fn, "results is null");
    *results = PK_CURVE_project_r_t{0, nullptr};
    if (n_curves <= 0 || n_targets <= 0) return Fail(PK_ERROR_bad_value, fn, "no curves or no targets");
    if (!curves || !intervals || !targets) return Fail(PK_ERROR_null_arg, fn, "null array");
    const double tol = options ? std::max(options->tolerance, 1e-7) : 1e-6;
    Lookup lk{fn};
    std::vector<TopoDS_Shape> ts;
    for (int i = 0; i < n_targets; ++i) {
      Entity* e = lk.Topol(targets[i]);
      if (!e) return lk.code;
      ts.push_back(ShapeOf(*e));
    }
    BRepOffsetAPI_NormalProjection proj(Combine(ts));
    proj.SetParams(tol, tol * 10, GeomAbs_C1, 10, 20);
    std::vector<TopoDS_Edge> inputs;
    for (int i = 0; i < n_curves; ++i) {
      Entity* e = lk.Of(curves[i], Kind::Curve, "a curve");
      if (!e) return lk.code;
      Handle(Geom_Curve) c = CurveOf(*e);
      if (c.IsNull()) return Fail(PK_ERROR_wrong_entity, fn, "not a 3D curve");
      BRepBuilderAPI_MakeEdge me(c, intervals[i].value[0], intervals[i].value[1]);
      if (!me.IsDone()) return Fail(PK_ERROR_bad_value, fn, "bad interval");
      inputs.push_back(me.Edge());
      proj.Add(me.Edge());
    }
    proj.Build();
    if (!proj.IsDone()) return Fail(PK_ERROR_modelling_failed, fn, "the projection failed");
    std::vector<PK_CURVE_project_r_s> out;
    for (TopExp_Explorer ex(proj.Projection(), TopAbs_EDGE); ex.More(); ex.Next()) {
      const TopoDS_Edge pe = TopoDS::Edge(ex.Current());
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(pe, f, l);
      if (c.IsNull()) continue;
      int original = -1;
      const TopoDS_Shape anc = proj.Ancestor(pe);
      for (std::size_t k = 0; k < inputs.size(); ++k)
        if (inputs[k].IsSame(anc)) original = static_cast<int>(k);
      if (pe.Orientation() == TopAbs_REVERSED) {
        c = c->Reversed();
        const double nf = c->ReversedParameter(l), nl = c->ReversedParameter(f);
        f = nf;
        l = nl;
      }
      out.push_back(PK_CURVE_project_r_s{AddCurve(c), original, PK_INTERVAL_t{{f, l}}, 0.0});
    }
    results->n_results = static_cast<int>(out.size());
    results->results = CopyArray(out);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_CURVE_project_r_f(PK_CURVE_project_r_t* results) {
  if (!results) return PK_ERROR_no_errors;
  std::free(results->results);
  *results = PK_CURVE_project_r_t{0, nullptr};
  return PK_ERROR_no_errors;
}

// ---------------------------------------------------------------------------
// Trimmed face output

PK_ERROR_code_t PK_FACE_output_surf_trimmed(PK_FACE_t face, const PK_FACE_output_surf_trimmed_o_t* options,
                                            PK_SURF_t* surf, PK_LOGICAL_t* sense, PK_TRIM_DATA_t* trim_data,
                                            PK_GEOM_array_t* geometry, int** topols) {
  const char* fn = "PK_FACE_output_surf_trimmed";
  return Guarded(fn, [&] {
    if (surf) *surf = 0;
    if (sense) *sense = PK_LOGICAL_true;
    if (trim_data) *trim_data = PK_TRIM_DATA_t{0, nullptr, nullptr, nullptr, nullptr};
    if (geometry) *geometry = PK_GEOM_array_t{0, nullptr, nullptr};
    if (topols) *topols = nullptr;
    if (!surf || !sense || !trim_data) return Fail(PK_ERROR_null_arg, fn, "null argument");
    const PK_FACE_output_surf_trimmed_o_t opts = options ? *options : PK_FACE_output_surf_trimmed_o_t{};
    if (opts.o_t_version < 1) return Fail(PK_ERROR_bad_option_data, fn, "bad option version");
    Lookup lk{fn};
    Entity* e = lk.Of(face, Kind::Face, "a face");
    if (!e) return lk.code;
    const int body = e->body;
    const TopoDS_Face original = FaceOf(*e);
    const bool forward = original.Orientation() != TopAbs_REVERSED;
    const TopoDS_Face f = TopoDS::Face(original.Oriented(TopAbs_FORWARD));
    BRepBuilderAPI_NurbsConvert nc(f, Standard_True);
    if (!nc.IsDone()) return Fail(PK_ERROR_modelling_failed, fn, "cannot convert the face");
    TopoDS_Face nf = TopoDS::Face(nc.Shape());
    nf.Orientation(TopAbs_FORWARD);
    Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(nf));
    if (bs.IsNull()) {
      Handle(Geom_Surface) s = BRep_Tool::Surface(nf);
      if (s.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "the face has no surface");
      bs = GeomConvert::SurfaceToBSplineSurface(s);
    }
    const int surfTag = AddSurface(bs);
    std::vector<int> sp, loopNo, sets, edgeTags;
    std::vector<PK_INTERVAL_t> ivs;
    std::vector<int> curves3d;
    std::vector<PK_INTERVAL_t> ivs3d;
    // Outer loop first (number 0), then the others.
    const TopoDS_Wire outer = BRepTools::OuterWire(nf);
    std::vector<TopoDS_Wire> wires;
    if (!outer.IsNull()) wires.push_back(outer);
    for (TopoDS_Iterator it(nf); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_WIRE && (outer.IsNull() || !it.Value().IsSame(outer)))
        wires.push_back(TopoDS::Wire(it.Value()));
    // Map converted edges back to the body's edges (same order of exploration).
    TopTools_IndexedMapOfShape origEdges, convEdges;
    TopExp::MapShapes(f, TopAbs_EDGE, origEdges);
    TopExp::MapShapes(nf, TopAbs_EDGE, convEdges);
    for (std::size_t w = 0; w < wires.size(); ++w) {
      for (BRepTools_WireExplorer ex(wires[w], nf); ex.More(); ex.Next()) {
        const TopoDS_Edge ed = ex.Current();
        double p0, p1;
        Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(ed, nf, p0, p1);
        if (pc.IsNull()) continue;
        Handle(Geom2d_BSplineCurve) b2 =
            Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(pc, p0, p1));
        if (ed.Orientation() == TopAbs_REVERSED) b2->Reverse();
        const int c2 = AddCurve2d(b2);
        Entity spe;
        spe.kind = Kind::Curve;
        spe.isSpcurve = true;
        spe.spSurf = surfTag;
        spe.spCurve = c2;
        sp.push_back(Session::Get().Add(std::move(spe)));
        ivs.push_back(PK_INTERVAL_t{{b2->FirstParameter(), b2->LastParameter()}});
        loopNo.push_back(static_cast<int>(w));
        sets.push_back(0);
        const int ci = convEdges.FindIndex(ed);
        int etag = 0;
        if (ci > 0 && ci <= origEdges.Extent()) etag = TagOfSub(body, origEdges(ci));
        edgeTags.push_back(etag);
        if (opts.want_3d_curves && !BRep_Tool::Degenerated(ed)) {
          double a, b;
          Handle(Geom_Curve) c3 = BRep_Tool::Curve(ed, a, b);
          if (!c3.IsNull()) {
            curves3d.push_back(AddCurve(Handle(Geom_Curve)::DownCast(c3->Copy())));
            ivs3d.push_back(PK_INTERVAL_t{{a, b}});
          }
        }
      }
    }
    *surf = surfTag;
    *sense = forward ? PK_LOGICAL_true : PK_LOGICAL_false;
    trim_data->n_spcurves = static_cast<int>(sp.size());
    trim_data->spcurves = CopyArray(sp);
    trim_data->intervals = CopyArray(ivs);
    trim_data->trim_loop = CopyArray(loopNo);
    trim_data->trim_set = CopyArray(sets);
    if (geometry && opts.want_3d_curves) {
      geometry->n_geoms = static_cast<int>(curves3d.size());
      geometry->geoms = CopyArray(curves3d);
      geometry->intervals = CopyArray(ivs3d);
    }
    if (topols && opts.want_topols) *topols = CopyArray(edgeTags);
    return PK_ERROR_no_errors;
  });
}
