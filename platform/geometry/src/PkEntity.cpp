// PK_ functions on entities in general: memory, classes, copies, deletion,
// transforms, assemblies and points.

#include <BRepBuilderAPI_Copy.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include <cmath>
#include <cstdlib>
#include <set>

#include "Session.h"

using namespace kvgeom;

PK_ERROR_code_t PK_MEMORY_alloc(std::size_t n_bytes, void** memory) {
  if (!memory) return Fail(PK_ERROR_null_arg, "PK_MEMORY_alloc", "memory is null");
  *memory = nullptr;
  if (n_bytes == 0) return PK_ERROR_no_errors;
  *memory = std::malloc(n_bytes);
  if (!*memory) return Fail(PK_ERROR_memory_full, "PK_MEMORY_alloc", "cannot allocate");
  return PK_ERROR_no_errors;
}

PK_ERROR_code_t PK_MEMORY_free(void* memory) {
  std::free(memory);
  return PK_ERROR_no_errors;
}

PK_ERROR_code_t PK_THREAD_tidy() { return PK_ERROR_no_errors; }
PK_ERROR_code_t PK_SESSION_tidy() { return PK_ERROR_no_errors; }

int PK_SESSION_count_entities() {
  Lock lock(Session::Get().Mutex());
  return static_cast<int>(Session::Get().Count());
}

PK_ERROR_code_t PK_ENTITY_is(PK_ENTITY_t entity, PK_LOGICAL_t* is_entity) {
  return Guarded("PK_ENTITY_is", [&] {
    if (!is_entity) return Fail(PK_ERROR_null_arg, "PK_ENTITY_is", "is_entity is null");
    *is_entity = (entity != 0 && Session::Get().Exists(entity)) ? PK_LOGICAL_true : PK_LOGICAL_false;
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* klass) {
  return Guarded("PK_ENTITY_ask_class", [&] {
    if (!klass) return Fail(PK_ERROR_null_arg, "PK_ENTITY_ask_class", "class is null");
    *klass = PK_CLASS_null;
    Lookup lk{"PK_ENTITY_ask_class"};
    Entity* e = lk.Any(entity);
    if (!e) return lk.code;
    *klass = ClassOf(*e);
    return PK_ERROR_no_errors;
  });
}

namespace {

PK_ERROR_code_t IsKindOf(const char* fn, PK_ENTITY_t entity, PK_LOGICAL_t* answer, bool curve,
                         bool surf, bool topol) {
  return Guarded(fn, [&] {
    if (!answer) return Fail(PK_ERROR_null_arg, fn, "answer is null");
    *answer = PK_LOGICAL_false;
    Entity* e = Session::Get().Find(entity);
    if (!e) return PK_ERROR_no_errors;
    const bool isTopol = e->kind == Kind::Body || e->kind == Kind::Face || e->kind == Kind::Loop ||
                         e->kind == Kind::Edge || e->kind == Kind::Vertex;
    if ((curve && e->kind == Kind::Curve) || (surf && e->kind == Kind::Surface) || (topol && isTopol))
      *answer = PK_LOGICAL_true;
    return PK_ERROR_no_errors;
  });
}

}  // namespace

PK_ERROR_code_t PK_ENTITY_is_curve(PK_ENTITY_t entity, PK_LOGICAL_t* is_curve) {
  return IsKindOf("PK_ENTITY_is_curve", entity, is_curve, true, false, false);
}
PK_ERROR_code_t PK_ENTITY_is_surf(PK_ENTITY_t entity, PK_LOGICAL_t* is_surf) {
  return IsKindOf("PK_ENTITY_is_surf", entity, is_surf, false, true, false);
}
PK_ERROR_code_t PK_ENTITY_is_topol(PK_ENTITY_t entity, PK_LOGICAL_t* is_topol) {
  return IsKindOf("PK_ENTITY_is_topol", entity, is_topol, false, false, true);
}

namespace {

PK_ERROR_code_t CopyEntity(const char* fn, PK_ENTITY_t entity, PK_ENTITY_t* copy) {
  if (!copy) return Fail(PK_ERROR_null_arg, fn, "copy is null");
  *copy = PK_ENTITY_null;
  Session& s = Session::Get();
  Lookup lk{fn};
  Entity* e = lk.Any(entity);
  if (!e) return lk.code;
  switch (e->kind) {
    case Kind::Body: {
      const TopoDS_Shape src = e->bodyRec->shape;
      TopoDS_Shape dup;
      if (!src.IsNull()) {
        BRepBuilderAPI_Copy c(src, Standard_True, Standard_False);
        dup = c.Shape();
      }
      // Keep the edge directions of the original.
      std::vector<char> reversed;
      bool anyReversed = false;
      if (e->bodyRec->indexed) {
        reversed = e->bodyRec->edgeReversed;
        for (char r : reversed) anyReversed = anyReversed || r;
      }
      const int tag = s.AddBody(dup);
      if (anyReversed) {
        BodyRec& r = s.Indexed(tag);
        if (r.edgeReversed.size() == reversed.size()) r.edgeReversed = reversed;
      }
      *copy = tag;
      return PK_ERROR_no_errors;
    }
    case Kind::Surface: {
      if (e->isSpcurve) break;
      Handle(Geom_Surface) g = SurfOf(*e);
      if (g.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "surface has no geometry");
      Entity n;
      n.kind = Kind::Surface;
      n.surf = Handle(Geom_Surface)::DownCast(g->Copy());
      *copy = s.Add(std::move(n));
      return PK_ERROR_no_errors;
    }
    case Kind::Curve: {
      if (e->isSpcurve) break;
      Handle(Geom_Curve) g = CurveOf(*e);
      if (g.IsNull()) return Fail(PK_ERROR_missing_geom, fn, "curve has no geometry");
      Entity n;
      n.kind = Kind::Curve;
      n.curve = Handle(Geom_Curve)::DownCast(g->Copy());
      n.curve2d = e->curve2d;
      *copy = s.Add(std::move(n));
      return PK_ERROR_no_errors;
    }
    case Kind::Point: {
      Entity n;
      n.kind = Kind::Point;
      n.point = PointOf(*e);
      *copy = s.Add(std::move(n));
      return PK_ERROR_no_errors;
    }
    case Kind::Transf: {
      Entity n;
      n.kind = Kind::Transf;
      n.transf = e->transf;
      *copy = s.Add(std::move(n));
      return PK_ERROR_no_errors;
    }
    default: break;
  }
  return Fail(PK_ERROR_wrong_entity, fn, "entity " + std::to_string(entity) + " cannot be copied");
}

}  // namespace

PK_ERROR_code_t PK_ENTITY_copy(PK_ENTITY_t entity, PK_ENTITY_t* copy) {
  return Guarded("PK_ENTITY_copy", [&] { return CopyEntity("PK_ENTITY_copy", entity, copy); });
}

PK_ERROR_code_t PK_ENTITY_copy_2(PK_ENTITY_t entity, const PK_ENTITY_copy_o_t* options,
                                 PK_ENTITY_t* copy, PK_ENTITY_track_r_t* tracking) {
  return Guarded("PK_ENTITY_copy_2", [&] {
    if (tracking) *tracking = PK_ENTITY_track_r_t{0, nullptr};
    if (options && options->o_t_version < 1) {
      if (copy) *copy = PK_ENTITY_null;
      return Fail(PK_ERROR_bad_option_data, "PK_ENTITY_copy_2", "bad option version");
    }
    return CopyEntity("PK_ENTITY_copy_2", entity, copy);
  });
}

PK_ERROR_code_t PK_ENTITY_delete(int n_entities, const PK_ENTITY_t* entities) {
  const char* fn = "PK_ENTITY_delete";
  return Guarded(fn, [&] {
    if (n_entities < 0) return Fail(PK_ERROR_bad_value, fn, "negative count");
    if (n_entities > 0 && !entities) return Fail(PK_ERROR_null_arg, fn, "entities is null");
    Session& s = Session::Get();
    std::set<int> seen;
    Lookup lk{fn};
    for (int i = 0; i < n_entities; ++i) {
      Entity* e = lk.Any(entities[i]);
      if (!e) return lk.code;
      if (!seen.insert(entities[i]).second)
        return Fail(PK_ERROR_duplicate, fn, "entity " + std::to_string(entities[i]) + " given twice");
      const bool topology = e->kind == Kind::Face || e->kind == Kind::Loop || e->kind == Kind::Edge ||
                            e->kind == Kind::Vertex;
      if (topology || e->owner != 0)
        return Fail(PK_ERROR_wrong_entity, fn,
                    "entity " + std::to_string(entities[i]) + " belongs to a body and cannot be deleted");
    }
    for (int i = 0; i < n_entities; ++i) {
      const int tag = entities[i];
      Entity* e = s.Find(tag);
      if (!e) continue;  // deleted with an earlier entry (an instance of a deleted assembly)
      switch (e->kind) {
        case Kind::Body: s.DeleteBody(tag); break;
        case Kind::Assembly: {
          const std::vector<int> inst = e->instances;
          for (int t : inst) s.Erase(t);
          s.Erase(tag);
          break;
        }
        case Kind::Instance: {
          if (Entity* a = s.Find(e->instance.assembly)) std::erase(a->instances, tag);
          s.Erase(tag);
          break;
        }
        case Kind::Curve:
        case Kind::Surface: {
          const int sub = e->isSpcurve ? e->spCurve : 0;
          s.Erase(tag);
          if (sub) s.Erase(sub);
          break;
        }
        default: s.Erase(tag); break;
      }
    }
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_ENTITY_track_r_f(PK_ENTITY_track_r_t* tracking) { return PK_TOPOL_track_r_f(tracking); }

PK_ERROR_code_t PK_TOPOL_track_r_f(PK_TOPOL_track_r_t* tracking) {
  if (!tracking) return PK_ERROR_no_errors;
  std::free(tracking->track_records);
  tracking->track_records = nullptr;
  tracking->n_track_records = 0;
  return PK_ERROR_no_errors;
}

PK_ERROR_code_t PK_TOPOL_local_r_f(PK_TOPOL_local_r_t* local) {
  if (!local) return PK_ERROR_no_errors;
  std::free(local->topols);
  local->topols = nullptr;
  local->n_topols = 0;
  return PK_ERROR_no_errors;
}

// ---------------------------------------------------------------------------
// Transforms

PK_ERROR_code_t PK_TRANSF_create(const PK_TRANSF_sf_t* sf, PK_TRANSF_t* transf) {
  const char* fn = "PK_TRANSF_create";
  return Guarded(fn, [&] {
    if (!sf || !transf) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *transf = PK_ENTITY_null;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        if (!std::isfinite(sf->matrix[i][j])) return Fail(PK_ERROR_bad_value, fn, "matrix is not finite");
    const auto& m = sf->matrix;
    if (std::abs(m[3][0]) > 1e-12 || std::abs(m[3][1]) > 1e-12 || std::abs(m[3][2]) > 1e-12 ||
        std::abs(m[3][3] - 1.0) > 1e-12)
      return Fail(PK_ERROR_bad_value, fn, "perspective transforms are not supported");
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::abs(det) < 1e-18) return Fail(PK_ERROR_bad_value, fn, "singular transform");
    Entity e;
    e.kind = Kind::Transf;
    e.transf = *sf;
    *transf = Session::Get().Add(std::move(e));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_TRANSF_ask(PK_TRANSF_t transf, PK_TRANSF_sf_t* sf) {
  const char* fn = "PK_TRANSF_ask";
  return Guarded(fn, [&] {
    if (!sf) return Fail(PK_ERROR_null_arg, fn, "sf is null");
    Lookup lk{fn};
    Entity* e = lk.Of(transf, Kind::Transf, "a transform");
    if (!e) return lk.code;
    *sf = e->transf;
    return PK_ERROR_no_errors;
  });
}

// ---------------------------------------------------------------------------
// Assemblies

PK_ERROR_code_t PK_ASSEMBLY_create_empty(PK_ASSEMBLY_t* assembly) {
  const char* fn = "PK_ASSEMBLY_create_empty";
  return Guarded(fn, [&] {
    if (!assembly) return Fail(PK_ERROR_null_arg, fn, "assembly is null");
    Entity e;
    e.kind = Kind::Assembly;
    *assembly = Session::Get().Add(std::move(e));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_INSTANCE_create(const PK_INSTANCE_sf_t* sf, PK_INSTANCE_t* instance) {
  const char* fn = "PK_INSTANCE_create";
  return Guarded(fn, [&] {
    if (!sf || !instance) return Fail(PK_ERROR_null_arg, fn, "null argument");
    *instance = PK_ENTITY_null;
    Lookup lk{fn};
    Entity* a = lk.Of(sf->assembly, Kind::Assembly, "an assembly");
    if (!a) return lk.code;
    Entity* p = lk.Any(sf->part);
    if (!p) return lk.code;
    if (p->kind != Kind::Body && p->kind != Kind::Assembly)
      return Fail(PK_ERROR_wrong_entity, fn, "the part is neither a body nor an assembly");
    PK_TRANSF_sf_t t;
    if (!LookupTransf(lk, sf->transf, t)) return lk.code;
    Entity e;
    e.kind = Kind::Instance;
    e.instance = *sf;
    const int tag = Session::Get().Add(std::move(e));
    Session::Get().Find(sf->assembly)->instances.push_back(tag);
    *instance = tag;
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_ASSEMBLY_ask_instances(PK_ASSEMBLY_t assembly, int* n_instances,
                                          PK_INSTANCE_t** instances) {
  const char* fn = "PK_ASSEMBLY_ask_instances";
  return Guarded(fn, [&] {
    if (!n_instances) return Fail(PK_ERROR_null_arg, fn, "count is null");
    *n_instances = 0;
    if (instances) *instances = nullptr;
    Lookup lk{fn};
    Entity* a = lk.Of(assembly, Kind::Assembly, "an assembly");
    if (!a) return lk.code;
    *n_instances = static_cast<int>(a->instances.size());
    if (instances) *instances = CopyArray(a->instances);
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_INSTANCE_ask(PK_INSTANCE_t instance, PK_INSTANCE_sf_t* sf) {
  const char* fn = "PK_INSTANCE_ask";
  return Guarded(fn, [&] {
    if (!sf) return Fail(PK_ERROR_null_arg, fn, "sf is null");
    Lookup lk{fn};
    Entity* e = lk.Of(instance, Kind::Instance, "an instance");
    if (!e) return lk.code;
    *sf = e->instance;
    return PK_ERROR_no_errors;
  });
}

// ---------------------------------------------------------------------------
// Points

PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* sf, PK_POINT_t* point) {
  const char* fn = "PK_POINT_create";
  return Guarded(fn, [&] {
    if (!sf || !point) return Fail(PK_ERROR_null_arg, fn, "null argument");
    Entity e;
    e.kind = Kind::Point;
    e.point = ToPnt(sf->position);
    *point = Session::Get().Add(std::move(e));
    return PK_ERROR_no_errors;
  });
}

PK_ERROR_code_t PK_POINT_ask(PK_POINT_t point, PK_POINT_sf_t* sf) {
  const char* fn = "PK_POINT_ask";
  return Guarded(fn, [&] {
    if (!sf) return Fail(PK_ERROR_null_arg, fn, "sf is null");
    Lookup lk{fn};
    Entity* e = lk.Of(point, Kind::Point, "a point");
    if (!e) return lk.code;
    sf->position = ToVec(PointOf(*e));
    return PK_ERROR_no_errors;
  });
}
