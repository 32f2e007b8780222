#pragma once
// Our stand-in for the solid-modelling kernel interface (PK_ functions), written
// from what its callers pass and rely on, and run on OpenCASCADE.
//
// Conventions:
// - Entities are 32-bit tags, 0 (PK_ENTITY_null) meaning none. Bodies, faces,
//   loops, edges, vertices, surfaces, curves, points, transforms, assemblies,
//   instances and meshes live in one session table. The faces, loops, edges and
//   vertices of a body get their tags when first asked for and keep them while
//   the body lives (also through transforms, reversals and edge reversals).
// - Every function answers an error code; 0 (PK_ERROR_no_errors) is success.
//   On failure the outputs keep the "empty" values each function names (tag 0,
//   no array, count 0), the code is recorded as the calling thread's last error
//   and stays there until kvpk::concurrency::Manager::flushLastError takes it.
//   Nothing is thrown.
// - Arrays that a function returns are allocated by the kernel and freed by the
//   caller with PK_MEMORY_free; result records with their _r_f function.
// - Lengths are metres (the host model's unit); angles radians.
// - Option records carry a version (o_t_version) and the fields the callers fill,
//   in the order the callers give; their default member values are the kernel's
//   defaults. Tokens are plain ints with the numbers the callers use.
// - Transforms (PK_TRANSF_sf_t) use the column-vector convention of the kernel:
//   matrix[i][3] holds the translation. kvpk::Transf converts the host's
//   row-vector KVM::SSE::Matrix4d.
// All functions are thread-safe: they serialise on one session lock.

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------

using PK_ENTITY_t = int;
using PK_TOPOL_t = int;
using PK_BODY_t = int;
using PK_FACE_t = int;
using PK_LOOP_t = int;
using PK_EDGE_t = int;
using PK_VERTEX_t = int;
using PK_GEOM_t = int;
using PK_SURF_t = int;
using PK_PLANE_t = int;
using PK_CYL_t = int;
using PK_CONE_t = int;
using PK_SPHERE_t = int;
using PK_TORUS_t = int;
using PK_BSURF_t = int;
using PK_CURVE_t = int;
using PK_LINE_t = int;
using PK_CIRCLE_t = int;
using PK_ELLIPSE_t = int;
using PK_BCURVE_t = int;
using PK_SPCURVE_t = int;
using PK_POINT_t = int;
using PK_TRANSF_t = int;
using PK_ASSEMBLY_t = int;
using PK_INSTANCE_t = int;
using PK_PART_t = int;
using PK_MESH_t = int;
using PK_CLASS_t = int;
using PK_ERROR_code_t = int;
using PK_LOGICAL_t = unsigned char;

inline constexpr PK_ENTITY_t PK_ENTITY_null = 0;
inline constexpr PK_LOGICAL_t PK_LOGICAL_false = 0;
inline constexpr PK_LOGICAL_t PK_LOGICAL_true = 1;

struct PK_VECTOR_t {
  double coord[3];
};
using PK_VECTOR1_t = PK_VECTOR_t;  // a unit vector

struct PK_UV_t {
  double param[2];
};

// Two doubles: low and high parameter.
struct PK_INTERVAL_s {
  double value[2];
};
using PK_INTERVAL_t = PK_INTERVAL_s;

// Six doubles: minimum X, Y, Z, then maximum X, Y, Z.
struct PK_BOX_s {
  double coord[6];
};
using PK_BOX_t = PK_BOX_s;

// Parameter box of a face: minimum u, minimum v, maximum u, maximum v.
struct PK_UVBOX_s {
  double param[4];
};
using PK_UVBOX_t = PK_UVBOX_s;

struct PK_AXIS1_sf_s {
  PK_VECTOR_t location;
  PK_VECTOR1_t axis;
};
using PK_AXIS1_sf_t = PK_AXIS1_sf_s;

struct PK_AXIS2_sf_s {
  PK_VECTOR_t location;
  PK_VECTOR1_t axis;
  PK_VECTOR1_t ref_direction;
};
using PK_AXIS2_sf_t = PK_AXIS2_sf_s;

// A non-aligned box: its basis set and its extents in the basis coordinates
// (minimum x, y, z then maximum x, y, z along ref_direction, axis x
// ref_direction and axis, measured from the basis location).
struct PK_NABOX_sf_s {
  PK_AXIS2_sf_t basis_set;
  PK_BOX_t box;
};
using PK_NABOX_sf_t = PK_NABOX_sf_s;

// ---------------------------------------------------------------------------
// Error codes. The numbers other than 0 and 37 are ours; 900 and 1015 are
// recorded by the kvpk wrappers (an exception inside a kernel call).
// ---------------------------------------------------------------------------

inline constexpr PK_ERROR_code_t PK_ERROR_no_errors = 0;
inline constexpr PK_ERROR_code_t PK_ERROR_null_arg = 1;          // a required pointer is null
inline constexpr PK_ERROR_code_t PK_ERROR_not_an_entity = 2;     // the tag names no live entity
inline constexpr PK_ERROR_code_t PK_ERROR_wrong_entity = 3;      // the entity is of the wrong kind
inline constexpr PK_ERROR_code_t PK_ERROR_bad_option_data = 4;   // option record version or value
inline constexpr PK_ERROR_code_t PK_ERROR_bad_value = 5;         // count, vector or parameter
inline constexpr PK_ERROR_code_t PK_ERROR_bad_tolerance = 6;
inline constexpr PK_ERROR_code_t PK_ERROR_missing_geom = 7;      // topology without geometry
inline constexpr PK_ERROR_code_t PK_ERROR_modelling_failed = 8;  // the modeller could not do it
inline constexpr PK_ERROR_code_t PK_ERROR_no_solution = 9;
inline constexpr PK_ERROR_code_t PK_ERROR_unsupported_geom = 10; // geometry kind not handled
inline constexpr PK_ERROR_code_t PK_ERROR_memory_full = 11;
inline constexpr PK_ERROR_code_t PK_ERROR_file_error = 12;       // cannot read or parse a file
inline constexpr PK_ERROR_code_t PK_ERROR_not_planar = 13;
inline constexpr PK_ERROR_code_t PK_ERROR_not_connected = 14;    // curves or edges do not chain
inline constexpr PK_ERROR_code_t PK_ERROR_duplicate = 15;        // an entity given twice
// PK_BODY_transform_2 refuses transforms that are not similarities (non-uniform
// scaling or shear); PK_BODY_transform applies them.
inline constexpr PK_ERROR_code_t PK_ERROR_transf_not_similarity = 37;
inline constexpr PK_ERROR_code_t PK_ERROR_interrupted = 899;     // the caller asked to stop
inline constexpr PK_ERROR_code_t PK_ERROR_exception = 900;       // recorded by kvpk operations
inline constexpr PK_ERROR_code_t PK_ERROR_thread_tidied = 1015;  // recorded by kvpk::TopolClash

// The last error of a thread, as kvpk::concurrency::Manager reports it.
struct PK_ERROR_sf_t {
  PK_ERROR_code_t code;
  const char* function;  // static text: the PK_ function that failed
  const char* message;   // valid until the thread's next failing call
};

// ---------------------------------------------------------------------------
// Classes and type tokens
// ---------------------------------------------------------------------------

inline constexpr PK_CLASS_t PK_CLASS_null = 500;
inline constexpr PK_CLASS_t PK_CLASS_point = 2001;
inline constexpr PK_CLASS_t PK_CLASS_line = 3001;
inline constexpr PK_CLASS_t PK_CLASS_circle = 3002;
inline constexpr PK_CLASS_t PK_CLASS_ellipse = 3003;
inline constexpr PK_CLASS_t PK_CLASS_bcurve = 3005;
inline constexpr PK_CLASS_t PK_CLASS_spcurve = 3006;
inline constexpr PK_CLASS_t PK_CLASS_offset_curve = 3008;
inline constexpr PK_CLASS_t PK_CLASS_parabola = 3009;
inline constexpr PK_CLASS_t PK_CLASS_hyperbola = 3010;
inline constexpr PK_CLASS_t PK_CLASS_plane = 4001;
inline constexpr PK_CLASS_t PK_CLASS_cyl = 4002;
inline constexpr PK_CLASS_t PK_CLASS_cone = 4003;
inline constexpr PK_CLASS_t PK_CLASS_sphere = 4004;
inline constexpr PK_CLASS_t PK_CLASS_torus = 4005;
inline constexpr PK_CLASS_t PK_CLASS_bsurf = 4006;
inline constexpr PK_CLASS_t PK_CLASS_offset_surf = 4007;
inline constexpr PK_CLASS_t PK_CLASS_swept = 4008;
inline constexpr PK_CLASS_t PK_CLASS_spun = 4009;
inline constexpr PK_CLASS_t PK_CLASS_assembly = 5001;
inline constexpr PK_CLASS_t PK_CLASS_instance = 5002;
inline constexpr PK_CLASS_t PK_CLASS_shell = 5003;
inline constexpr PK_CLASS_t PK_CLASS_face = 5004;
inline constexpr PK_CLASS_t PK_CLASS_loop = 5005;
inline constexpr PK_CLASS_t PK_CLASS_body = 5006;
inline constexpr PK_CLASS_t PK_CLASS_edge = 5007;
inline constexpr PK_CLASS_t PK_CLASS_vertex = 5008;
inline constexpr PK_CLASS_t PK_CLASS_transf = 6001;
inline constexpr PK_CLASS_t PK_CLASS_mesh = 6002;

using PK_BODY_type_t = int;
inline constexpr PK_BODY_type_t PK_BODY_type_solid_c = 5601;
inline constexpr PK_BODY_type_t PK_BODY_type_sheet_c = 5602;
inline constexpr PK_BODY_type_t PK_BODY_type_general_c = 5603;  // mixed dimensions
inline constexpr PK_BODY_type_t PK_BODY_type_wire_c = 5604;
inline constexpr PK_BODY_type_t PK_BODY_type_acorn_c = 5605;    // vertices only
inline constexpr PK_BODY_type_t PK_BODY_type_empty_c = 5606;
inline constexpr PK_BODY_type_t PK_BODY_type_unspecified_c = 5608;

using PK_LOOP_type_t = int;
inline constexpr PK_LOOP_type_t PK_LOOP_type_vertex_c = 5410;
inline constexpr PK_LOOP_type_t PK_LOOP_type_wire_c = 5411;
inline constexpr PK_LOOP_type_t PK_LOOP_type_outer_c = 5412;
inline constexpr PK_LOOP_type_t PK_LOOP_type_inner_c = 5413;
inline constexpr PK_LOOP_type_t PK_LOOP_type_winding_c = 5414;   // round a periodic face
inline constexpr PK_LOOP_type_t PK_LOOP_type_inner_sing_c = 5415;
inline constexpr PK_LOOP_type_t PK_LOOP_type_likely_outer_c = 5416;
inline constexpr PK_LOOP_type_t PK_LOOP_type_likely_inner_c = 5417;
inline constexpr PK_LOOP_type_t PK_LOOP_type_unclear_c = 5418;

// Edge types. fins_type: how many faces use the edge.
using PK_EDGE_fins_type_t = int;
inline constexpr PK_EDGE_fins_type_t PK_EDGE_fins_type_normal_c = 3650;   // two faces
inline constexpr PK_EDGE_fins_type_t PK_EDGE_fins_type_laminar_c = 3651;  // one face
inline constexpr PK_EDGE_fins_type_t PK_EDGE_fins_type_wire_c = 3652;     // no face
inline constexpr PK_EDGE_fins_type_t PK_EDGE_fins_type_general_c = 3653;  // more than two
struct PK_EDGE_types_s {
  PK_EDGE_fins_type_t fins_type;
  PK_LOGICAL_t is_closed;   // start vertex equals end vertex
  PK_LOGICAL_t is_ring;     // closed without a vertex
};
using PK_EDGE_types_t = PK_EDGE_types_s;

// Boolean functions and results.
using PK_boolean_function_t = int;
inline constexpr PK_boolean_function_t PK_boolean_intersect_c = 15901;
inline constexpr PK_boolean_function_t PK_boolean_subtract_c = 15902;
inline constexpr PK_boolean_function_t PK_boolean_unite_c = 15903;
using PK_boolean_result_t = int;
inline constexpr PK_boolean_result_t PK_boolean_result_success_c = 18230;
inline constexpr PK_boolean_result_t PK_boolean_result_empty_c = 18231;  // nothing left

// Local-check statuses written by PK_BODY_transform_2.
using PK_local_status_t = int;
inline constexpr PK_local_status_t PK_local_status_ok_c = 21450;
inline constexpr PK_local_status_t PK_local_status_not_checked_c = 21451;
inline constexpr PK_local_status_t PK_local_status_invalid_c = 21452;

// Fill-hole results.
using PK_fill_hole_result_t = int;
inline constexpr PK_fill_hole_result_t PK_fill_hole_result_unset_c = 22080;
inline constexpr PK_fill_hole_result_t PK_fill_hole_result_ok_c = 22081;
inline constexpr PK_fill_hole_result_t PK_fill_hole_result_failed_c = 22082;

// Curve-to-wire edge orientation (PK_CURVE_make_wire_body_o_t::orientation).
inline constexpr int PK_wire_orient_as_curves_c = 23460;   // each edge runs along its curve
inline constexpr int PK_wire_orient_head_to_tail_c = 23461;  // edges follow each other

// Range results (PK_TOPOL_range).
using PK_range_result_t = int;
inline constexpr PK_range_result_t PK_range_result_found_c = 24440;
inline constexpr PK_range_result_t PK_range_result_not_found_c = 24441;

// Curve-to-B-curve status (PK_CURVE_make_bcurve_2).
inline constexpr int PK_bcurve_status_unset_c = 24900;
inline constexpr int PK_bcurve_status_exact_c = 24901;
inline constexpr int PK_bcurve_status_approx_c = 24902;
inline constexpr int PK_bcurve_fit_unset_c = 23630;
inline constexpr int PK_bcurve_fit_done_c = 23631;

// Mesh bodies (PK_MESH_make_bodies): the type of body to make.
inline constexpr int PK_mesh_body_solid_c = 5601;

// ---------------------------------------------------------------------------
// Geometry records (standard forms)
// ---------------------------------------------------------------------------

struct PK_POINT_sf_s { PK_VECTOR_t position; };
using PK_POINT_sf_t = PK_POINT_sf_s;
struct PK_LINE_sf_s { PK_AXIS1_sf_t basis_set; };
using PK_LINE_sf_t = PK_LINE_sf_s;
struct PK_CIRCLE_sf_s { PK_AXIS2_sf_t basis_set; double radius; };
using PK_CIRCLE_sf_t = PK_CIRCLE_sf_s;
struct PK_ELLIPSE_sf_s { PK_AXIS2_sf_t basis_set; double R1; double R2; };
using PK_ELLIPSE_sf_t = PK_ELLIPSE_sf_s;
struct PK_PLANE_sf_s { PK_AXIS2_sf_t basis_set; };  // axis = plane normal
using PK_PLANE_sf_t = PK_PLANE_sf_s;
struct PK_CYL_sf_s { PK_AXIS2_sf_t basis_set; double radius; };
using PK_CYL_sf_t = PK_CYL_sf_s;
// radius at the location; semi_angle > 0, the cone widens along the axis.
struct PK_CONE_sf_s { PK_AXIS2_sf_t basis_set; double radius; double semi_angle; };
using PK_CONE_sf_t = PK_CONE_sf_s;
struct PK_SPHERE_sf_s { PK_AXIS2_sf_t basis_set; double radius; };
using PK_SPHERE_sf_t = PK_SPHERE_sf_s;
struct PK_TORUS_sf_s { PK_AXIS2_sf_t basis_set; double major_radius; double minor_radius; };
using PK_TORUS_sf_t = PK_TORUS_sf_s;

// B-curve: distinct knots with multiplicities. Vertices hold vertex_dim numbers
// each: x, y, z (dimension 3), or x, y, z and the weight (dimension 4, rational;
// x, y, z are Cartesian, not multiplied by the weight). Parameter-space curves
// of a PK_SPCURVE hold u, v (dimension 2) or u, v, weight (dimension 3).
// The three arrays are kernel memory (PK_MEMORY_free).
struct PK_BCURVE_sf_s {
  int degree;
  int n_vertices;
  int vertex_dim;
  PK_LOGICAL_t is_rational;
  double* vertex;
  int n_knots;
  int* knot_mult;
  double* knot;
  PK_LOGICAL_t is_periodic;
  PK_LOGICAL_t is_closed;
};
using PK_BCURVE_sf_t = PK_BCURVE_sf_s;

// B-surface: vertices row by row, u major: vertex (i, j) starts at
// ((i * n_v_vertices + j) * vertex_dim). Five kernel arrays.
struct PK_BSURF_sf_s {
  int u_degree;
  int v_degree;
  int n_u_vertices;
  int n_v_vertices;
  int vertex_dim;
  PK_LOGICAL_t is_rational;
  double* vertex;
  int n_u_knots;
  int n_v_knots;
  int* u_knot_mult;
  int* v_knot_mult;
  double* u_knot;
  double* v_knot;
  PK_LOGICAL_t is_u_periodic;
  PK_LOGICAL_t is_v_periodic;
};
using PK_BSURF_sf_t = PK_BSURF_sf_s;

// A curve in the parameter space of a surface: its surface and a 2D B-curve
// (a PK_BCURVE entity whose standard form has vertex_dim 2 or 3).
struct PK_SPCURVE_sf_s { PK_SURF_t surf; PK_BCURVE_t curve; };
using PK_SPCURVE_sf_t = PK_SPCURVE_sf_s;

// Column-vector matrix: p' = M p; matrix[i][3] is the translation.
struct PK_TRANSF_sf_s { double matrix[4][4]; };
using PK_TRANSF_sf_t = PK_TRANSF_sf_s;

struct PK_INSTANCE_sf_s { PK_ASSEMBLY_t assembly; PK_PART_t part; PK_TRANSF_t transf; };
using PK_INSTANCE_sf_t = PK_INSTANCE_sf_s;

// ---------------------------------------------------------------------------
// Result records
// ---------------------------------------------------------------------------

// Topology tracking: which new entities came from which old ones. This kernel
// keeps no tracking; the record is always empty but must still be freed.
struct PK_TOPOL_track_r_s { int n_track_records; void* track_records; };
using PK_TOPOL_track_r_t = PK_TOPOL_track_r_s;
using PK_ENTITY_track_r_t = PK_TOPOL_track_r_s;

// Local check after a body changed: the status and the faces found faulty.
struct PK_TOPOL_local_r_s { PK_local_status_t status; int n_topols; PK_TOPOL_t* topols; };
using PK_TOPOL_local_r_t = PK_TOPOL_local_r_s;

struct PK_boolean_r_s {
  PK_boolean_result_t result;
  int n_bodies;
  PK_BODY_t* bodies;  // kernel memory
};
using PK_boolean_r_t = PK_boolean_r_s;

struct PK_section_r_s {
  PK_BODY_t* front_bodies;  // kernel memory; bodies on the side the surface normal points to
  int n_front_bodies;
  PK_BODY_t* back_bodies;
  int n_back_bodies;
  int n_section_edges;      // edges made on the cut
  PK_EDGE_t* section_edges;
};
using PK_section_r_t = PK_section_r_s;

// One entry of PK_CURVE_project: the projected entity (a curve, or a point for
// a curve that projects onto one point) and its interval.
// 32 bytes: the entity first, its interval at byte 8.
struct PK_CURVE_project_r_s {
  PK_ENTITY_t entity;
  int original;  // index of the input curve
  PK_INTERVAL_t interval;
  double distance;  // largest distance of the projection from the original
};
static_assert(sizeof(PK_CURVE_project_r_s) == 32 && offsetof(PK_CURVE_project_r_s, interval) == 8);
struct PK_CURVE_project_r_t {
  int n_results;
  PK_CURVE_project_r_s* results;  // kernel memory
};

struct PK_TOPOL_clash_s { PK_TOPOL_t target; PK_TOPOL_t tool; int clash_type; };
using PK_TOPOL_clash_t = PK_TOPOL_clash_s;

// ---------------------------------------------------------------------------
// Option records
// ---------------------------------------------------------------------------

struct PK_ENTITY_copy_o_t {
  int o_t_version = 2;
  PK_LOGICAL_t copy_attributes = PK_LOGICAL_true;
  PK_LOGICAL_t copy_groups = PK_LOGICAL_true;
  void* partner = nullptr;  // unused
  int tracking_level = 0;
};

struct PK_BODY_transform_o_t {
  int o_t_version = 3;
  PK_LOGICAL_t want_local_check = PK_LOGICAL_true;
  int update_tolerances = 18340;
  int repair_mode = 24330;
  int fence_mode = 27070;
};

struct PK_BODY_boolean_ex_o_t {  // extension block of the boolean options
  int o_t_version = 5;
  int imprint_mode = 21990;
};

struct PK_BODY_boolean_o_t {
  int o_t_version = 19;
  PK_boolean_function_t function = PK_boolean_unite_c;
  int configuration = 18210;
  int stop_at_non_manifold = 21800;
  double max_tolerance = 1e-5;
  int merge_imprinted = 22780;
  int selective_merge = 22780;
  int default_tol_mode = 22830;
  int resolve_coincident = 22830;
  int prevent_wire_result = 22920;
  int fence = 23160;
  int region_mode = 23470;
  double imprint_tolerance = 1e-5;
  int imprint_complete_targets = 23540;
  int imprint_complete_tools = 26640;
  int check_fa = 24940;
  int check_targets = 24340;
  int check_tools = 24340;
  int track_edges = 26780;
  int track_faces = 26790;
  PK_LOGICAL_t keep_as_facet = PK_LOGICAL_false;
  PK_BODY_boolean_ex_o_t* extension = nullptr;  // optional extension block
};

struct PK_BODY_section_o_t {
  int o_t_version = 5;
  int section_mode = 18202;
  std::int64_t reserved = 0;
  PK_LOGICAL_t want_section_edges = PK_LOGICAL_false;
  PK_LOGICAL_t merge_faces = PK_LOGICAL_false;
  PK_LOGICAL_t check = PK_LOGICAL_false;
  int fence = 21811;
  double tolerance = 1e-5;
  double max_gap = 0.0;
  std::int16_t reserved2 = 0;
  int result_type = 26620;
};

struct PK_BODY_fill_hole_o_t {
  int o_t_version = 15;
  int fill_mode = 22100;  // 22102: the hole is bounded by a wire body, make a sheet
  PK_LOGICAL_t want_tracking = PK_LOGICAL_false;
  PK_LOGICAL_t check_result = PK_LOGICAL_true;
  double max_gap = 0.0;
  int sheet_surface = 22370;  // 22373: planar when the loop is planar, else a fitted surface
};

struct PK_BODY_find_extreme_o_t {
  int o_t_version = 1;
};

struct PK_EDGE_make_wire_body_o_t {
  int o_t_version = 1;
  PK_LOGICAL_t allow_disjoint = PK_LOGICAL_false;  // edges may form several wires
  PK_LOGICAL_t allow_general = PK_LOGICAL_true;    // accepted, not used
  PK_LOGICAL_t want_edge_index = PK_LOGICAL_false; // accepted, not used
  double tolerance = 1e-5;                         // largest gap closed between edge ends
};

struct PK_EDGE_reverse_o_t {
  int o_t_version = 1;
};

struct PK_FACE_ask_faces_adjacent_o_t {
  int o_t_version = 1;
  PK_LOGICAL_t include_vertex_neighbours = PK_LOGICAL_false;  // also faces meeting at a vertex
};

struct PK_FACE_make_sheet_bodies_o_t {
  int o_t_version = 4;
  int reserved = 0;
  int transfer_mode = 26510;
  int want_tracking = 1;
  int check_mode = 26551;
  int tolerance_mode = 23981;
  int attribute_mode = 23991;
};

struct PK_FACE_output_surf_trimmed_o_t {
  int o_t_version = 1;
  int trim_surface = 13903;
  PK_LOGICAL_t want_geoms = PK_LOGICAL_false;
  PK_LOGICAL_t want_topols = PK_LOGICAL_false;
  double curve_tolerance = 1e-6;
  PK_LOGICAL_t extend = PK_LOGICAL_false;
  int curve_output = 13907;
  double surface_tolerance = 1e-4;
  int surface_output = 13910;
  PK_LOGICAL_t want_3d_curves = PK_LOGICAL_false;
  PK_LOGICAL_t reserved = PK_LOGICAL_false;
};

// The trimming data of a face output: parameter-space curves (PK_SPCURVE) with
// the number of the trim loop each belongs to (0 the outer loop).
struct PK_TRIM_DATA_s {
  int n_spcurves;
  PK_SPCURVE_t* spcurves;   // kernel memory
  PK_INTERVAL_t* intervals; // kernel memory
  int* trim_loop;           // kernel memory
  int* trim_set;            // kernel memory (all 0: one trimmed region)
};
using PK_TRIM_DATA_t = PK_TRIM_DATA_s;

// 3D trimming curves, given only when want_3d_curves is set.
struct PK_GEOM_array_s {
  int n_geoms;
  PK_CURVE_t* geoms;          // kernel memory
  PK_INTERVAL_t* intervals;   // kernel memory
};
using PK_GEOM_array_t = PK_GEOM_array_s;

struct PK_CURVE_make_bcurve_o_t {
  int o_t_version = 2;
  double tolerance = 1e-5;
  PK_LOGICAL_t have_degree = PK_LOGICAL_false;
  int degree = 3;
  int continuity = 23610;
  int fit_method = 23150;
  PK_LOGICAL_t want_periodic = PK_LOGICAL_false;
  PK_LOGICAL_t want_closed = PK_LOGICAL_false;
  int parameterisation = 25580;
};

struct PK_CURVE_make_wire_body_o_t {
  int o_t_version = 3;
  double tolerance = 1e-6;                          // largest gap closed between curve ends
  PK_LOGICAL_t allow_disjoint = PK_LOGICAL_true;    // curves may form several wires
  PK_LOGICAL_t allow_general = PK_LOGICAL_false;    // accepted, not used
  PK_LOGICAL_t check = PK_LOGICAL_true;             // reject self-intersecting wires
  PK_LOGICAL_t want_edges = PK_LOGICAL_false;       // answer the new edges
  PK_LOGICAL_t want_indices = PK_LOGICAL_false;     // answer which curve made each edge
  int orientation = PK_wire_orient_as_curves_c;
};

struct PK_CURVE_project_o_t {
  int o_t_version = 6;
  int method = 26523;   // 26520: project along the normal of the target (sheets)
  double tolerance = 1e-6;
  int function = 25160;
  std::int64_t reserved = 0;
  int output = 25152;   // 25150: one result per input curve piece
};

struct PK_TOPOL_find_nabox_o_t {
  int o_t_version = 5;
  PK_LOGICAL_t have_axis = PK_LOGICAL_false;     // fix the box's Z direction
  PK_AXIS1_sf_t axis{{{0, 0, 0}}, {{0, 0, 1}}};
  PK_LOGICAL_t have_axes = PK_LOGICAL_false;     // fix all three directions
  PK_AXIS2_sf_t axes{{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
  int method = 26470;
  double tolerance = 0.0;
  int n_samples = 0;
  int quality = 26960;
  int reserved = 0;
};

struct PK_TOPOL_range_o_t {
  int o_t_version = 1;
  PK_LOGICAL_t have_tolerance = PK_LOGICAL_false;
  double tolerance = 0.0;
};

// The nearest points of a range query.
struct PK_range_end_s {
  PK_ENTITY_t entity;
  PK_VECTOR_t vector;
};
struct PK_range_r_s {
  double distance;
  PK_range_end_s end[2];
};
using PK_range_r_t = PK_range_r_s;

// The 32-bit field at byte 24 is stop_at_first.
struct PK_TOPOL_clash_o_t {
  int o_t_version = 3;
  int reserved1 = 0;
  std::int64_t reserved2 = 0;
  std::int64_t reserved3 = 0;
  int stop_at_first = 0;  // byte 24; 1: the first clash is enough
  int reserved4 = 0;
};
static_assert(offsetof(PK_TOPOL_clash_o_t, stop_at_first) == 24);

struct PK_BODY_make_curves_outline_o_t {
  int o_t_version = 6;
  int projection = 22170;  // 22171: perspective-free outline seen from `eye`
  PK_VECTOR_t eye{{0, 0, 0}};
  double tolerance = 1e-6;
  PK_LOGICAL_t want_hidden = PK_LOGICAL_false;
  int edge_mode = 24531;
  PK_LOGICAL_t project_to_plane = PK_LOGICAL_false;  // outline lies in the plane through eye
  int silhouette = 24341;
  int smooth_edges = 25440;
  int output = 26620;
  int fence = 25000;
};

struct PK_MESH_make_bodies_o_t {
  int o_t_version = 1;
  double crease_angle = 4.0;     // degrees: adjacent triangles flatter than this share a face
  PK_LOGICAL_t merge = PK_LOGICAL_true;
  int body_type = PK_mesh_body_solid_c;
};

// Faceting (PK_TOPOL_facet): tolerances in metres and radians; zero means none.
struct PK_TOPOL_facet_o_t {
  int o_t_version = 1;
  double curve_chord_tol = 0.0;
  double curve_chord_ang = 0.0;
  double surface_plane_tol = 0.0;
  double surface_plane_ang = 0.0;
  double max_facet_width = 0.0;
  int facet_type = 16;
};

// Facets of one call: points and triangles (three point indices each) in
// global coordinates, with the face each triangle came from.
struct PK_TOPOL_facet_r_t {
  int n_points;
  double* points;      // 3 per point, kernel memory
  double* normals;     // 3 per point, kernel memory
  int n_triangles;
  int* triangles;      // 3 per triangle, kernel memory
  PK_FACE_t* faces;    // one per triangle, kernel memory
};

// A mesh entity built from facets (kvpk::MeshFromFacets).
struct PK_MESH_sf_t {
  int n_points;
  const double* points;   // 3 per point
  int n_triangles;
  const int* triangles;   // 3 per triangle
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Session and memory
PK_ERROR_code_t PK_MEMORY_alloc(std::size_t n_bytes, void** memory);
PK_ERROR_code_t PK_MEMORY_free(void* memory);  // a null pointer is fine
PK_ERROR_code_t PK_THREAD_tidy();
PK_ERROR_code_t PK_SESSION_tidy();
// The number of live entities of the session (all kinds; diagnostics and tests).
int PK_SESSION_count_entities();

// Entities
PK_ERROR_code_t PK_ENTITY_is(PK_ENTITY_t entity, PK_LOGICAL_t* is_entity);
PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* klass);
PK_ERROR_code_t PK_ENTITY_is_curve(PK_ENTITY_t entity, PK_LOGICAL_t* is_curve);
PK_ERROR_code_t PK_ENTITY_is_surf(PK_ENTITY_t entity, PK_LOGICAL_t* is_surf);
PK_ERROR_code_t PK_ENTITY_is_topol(PK_ENTITY_t entity, PK_LOGICAL_t* is_topol);
// Copies a body (with all its topology), a surface, curve, point or transform.
PK_ERROR_code_t PK_ENTITY_copy(PK_ENTITY_t entity, PK_ENTITY_t* copy);
PK_ERROR_code_t PK_ENTITY_copy_2(PK_ENTITY_t entity, const PK_ENTITY_copy_o_t* options,
                                 PK_ENTITY_t* copy, PK_ENTITY_track_r_t* tracking);
// Deletes bodies, geometry, transforms, assemblies, instances and meshes.
// Topology inside a body cannot be deleted on its own (PK_ERROR_wrong_entity);
// with any failure nothing is deleted.
PK_ERROR_code_t PK_ENTITY_delete(int n_entities, const PK_ENTITY_t* entities);
PK_ERROR_code_t PK_ENTITY_track_r_f(PK_ENTITY_track_r_t* tracking);
PK_ERROR_code_t PK_TOPOL_track_r_f(PK_TOPOL_track_r_t* tracking);
PK_ERROR_code_t PK_TOPOL_local_r_f(PK_TOPOL_local_r_t* local);

// Bodies
PK_ERROR_code_t PK_BODY_ask_type(PK_BODY_t body, PK_BODY_type_t* type);
PK_ERROR_code_t PK_BODY_ask_faces(PK_BODY_t body, int* n_faces, PK_FACE_t** faces);
PK_ERROR_code_t PK_BODY_ask_loops(PK_BODY_t body, int* n_loops, PK_LOOP_t** loops);
PK_ERROR_code_t PK_BODY_ask_edges(PK_BODY_t body, int* n_edges, PK_EDGE_t** edges);
PK_ERROR_code_t PK_BODY_ask_vertices(PK_BODY_t body, int* n_vertices, PK_VERTEX_t** vertices);
// Connected pieces of the body; per piece its first face (solid, sheet), else
// its first edge, else its vertex. components may be null (count only).
PK_ERROR_code_t PK_BODY_ask_components(PK_BODY_t body, int* n_components,
                                       PK_TOPOL_t** components);
PK_ERROR_code_t PK_BODY_transform_2(PK_BODY_t body, PK_TRANSF_t transf, double tolerance,
                                    const PK_BODY_transform_o_t* options,
                                    PK_TOPOL_track_r_t* tracking, PK_TOPOL_local_r_t* local);
PK_ERROR_code_t PK_BODY_transform(PK_BODY_t body, PK_TRANSF_t transf, double tolerance);
PK_ERROR_code_t PK_BODY_reverse_orientation(PK_BODY_t body);
// Boolean of the target with the tools. On success the tools are consumed
// (deleted) and results lists the result bodies, the target's tag first when
// anything is left; the target is deleted when nothing is left.
PK_ERROR_code_t PK_BODY_boolean_2(PK_BODY_t target, int n_tools, const PK_BODY_t* tools,
                                  const PK_BODY_boolean_o_t* options,
                                  PK_TOPOL_track_r_t* tracking, PK_boolean_r_t* results);
PK_ERROR_code_t PK_boolean_r_f(PK_boolean_r_t* results);
// Cuts the body by the surface (a plane, or any surface that divides it). On
// success the body is consumed: its pieces are the front and back bodies.
PK_ERROR_code_t PK_BODY_section_with_surf(PK_BODY_t body, PK_SURF_t surf,
                                          const PK_BODY_section_o_t* options,
                                          PK_section_r_t* results);
PK_ERROR_code_t PK_section_r_f(PK_section_r_t* results);
// Fills the hole bounded by the edges. On a wire body the wire becomes a sheet
// body (same tag); on a sheet body a face is added along the laminar edges.
PK_ERROR_code_t PK_BODY_fill_hole(PK_BODY_t body, int n_edges, const PK_EDGE_t* edges,
                                  double tolerance, const PK_BODY_fill_hole_o_t* options,
                                  PK_TOPOL_track_r_t* tracking, PK_fill_hole_result_t* result,
                                  int* n_new_faces, PK_FACE_t** new_faces);
// Splits the body into its connected pieces; the body keeps the first piece and
// is the first entry of the answer.
PK_ERROR_code_t PK_BODY_disjoin(PK_BODY_t body, int* n_bodies, PK_BODY_t** bodies);
// Combines the tool bodies into the target (no boolean: the pieces are put
// together as they are); the tools are consumed.
PK_ERROR_code_t PK_BODY_combine(PK_BODY_t target, int n_tools, const PK_BODY_t* tools);
// The point of the body farthest along direction1; ties (within 1e-8 m) broken
// by direction2, then direction3. topol: the vertex, edge or face it lies on.
PK_ERROR_code_t PK_BODY_find_extreme(PK_BODY_t body, PK_VECTOR_t direction1,
                                     PK_VECTOR_t direction2, PK_VECTOR_t direction3,
                                     const PK_BODY_find_extreme_o_t* options,
                                     PK_VECTOR_t* position, PK_TOPOL_t* topol);
// Silhouette and boundary curves of the bodies seen along the direction,
// projected into the plane through options->eye normal to the direction when
// project_to_plane is set. Curves are new entities owned by the caller.
PK_ERROR_code_t PK_BODY_make_curves_outline(int n_bodies, const PK_BODY_t* bodies,
                                            const PK_TRANSF_t* transfs, PK_VECTOR1_t direction,
                                            const PK_BODY_make_curves_outline_o_t* options,
                                            int* n_curves, PK_CURVE_t** curves,
                                            PK_INTERVAL_t** intervals, int** topol_index,
                                            PK_TOPOL_t** topols, int** is_silhouette,
                                            double* achieved_tolerance);
// Whether a wire body is planar, and its plane's normal.
PK_ERROR_code_t PK_BODY_WIRE_is_planar(PK_BODY_t wire, PK_LOGICAL_t* is_planar,
                                       PK_VECTOR_t* normal);

// Faces
PK_ERROR_code_t PK_FACE_ask_body(PK_FACE_t face, PK_BODY_t* body);
PK_ERROR_code_t PK_FACE_ask_surf(PK_FACE_t face, PK_SURF_t* surf);
// orientation true: the face normal is the surface normal.
PK_ERROR_code_t PK_FACE_ask_oriented_surf(PK_FACE_t face, PK_SURF_t* surf,
                                          PK_LOGICAL_t* orientation);
PK_ERROR_code_t PK_FACE_ask_loops(PK_FACE_t face, int* n_loops, PK_LOOP_t** loops);
PK_ERROR_code_t PK_FACE_ask_edges(PK_FACE_t face, int* n_edges, PK_EDGE_t** edges);
PK_ERROR_code_t PK_FACE_ask_vertices(PK_FACE_t face, int* n_vertices, PK_VERTEX_t** vertices);
PK_ERROR_code_t PK_FACE_ask_faces_adjacent(int n_faces, const PK_FACE_t* faces,
                                           const PK_FACE_ask_faces_adjacent_o_t* options,
                                           int* n_adjacent, PK_FACE_t** adjacent);
PK_ERROR_code_t PK_FACE_find_uvbox(PK_FACE_t face, PK_UVBOX_t* uvbox);
// Face parameters of the point nearest to position on the face's surface.
PK_ERROR_code_t PK_FACE_parameterise_vector(PK_FACE_t face, PK_VECTOR_t position, PK_UV_t* uv);
// Point and face normal (surface normal turned by the face's orientation).
PK_ERROR_code_t PK_FACE_eval_normal(PK_FACE_t face, PK_UV_t uv, PK_VECTOR_t* position,
                                    PK_VECTOR_t* normal);
// A point inside the face and its parameters.
PK_ERROR_code_t PK_FACE_find_interior_vec(PK_FACE_t face, PK_VECTOR_t* position, PK_UV_t* uv);
PK_ERROR_code_t PK_FACE_make_sheet_bodies(int n_faces, const PK_FACE_t* faces,
                                          const PK_FACE_make_sheet_bodies_o_t* options,
                                          PK_TOPOL_track_r_t* tracking, int* n_bodies,
                                          PK_BODY_t** bodies);
// The face's surface as a B-surface trimmed by parameter-space curves. The
// surface, the spcurves (with their 2D B-curves) and the 3D curves are new
// entities owned by the caller; sense true when the face normal is the
// surface normal.
PK_ERROR_code_t PK_FACE_output_surf_trimmed(PK_FACE_t face,
                                            const PK_FACE_output_surf_trimmed_o_t* options,
                                            PK_SURF_t* surf, PK_LOGICAL_t* sense,
                                            PK_TRIM_DATA_t* trim_data,
                                            PK_GEOM_array_t* geometry, int** topols);

// Loops
PK_ERROR_code_t PK_LOOP_ask_face(PK_LOOP_t loop, PK_FACE_t* face);
PK_ERROR_code_t PK_LOOP_ask_edges(PK_LOOP_t loop, int* n_edges, PK_EDGE_t** edges);
PK_ERROR_code_t PK_LOOP_ask_type(PK_LOOP_t loop, PK_LOOP_type_t* type);

// Edges. An edge runs from its first vertex to its second; sense tells
// whether that is the direction of its curve.
PK_ERROR_code_t PK_EDGE_ask_body(PK_EDGE_t edge, PK_BODY_t* body);
PK_ERROR_code_t PK_EDGE_ask_curve(PK_EDGE_t edge, PK_CURVE_t* curve);
PK_ERROR_code_t PK_EDGE_ask_geometry(PK_EDGE_t edge, PK_LOGICAL_t want_interval,
                                     PK_CURVE_t* curve, PK_CLASS_t* curve_class,
                                     PK_VECTOR_t ends[2], PK_INTERVAL_t* interval,
                                     PK_LOGICAL_t* sense);
PK_ERROR_code_t PK_EDGE_ask_vertices(PK_EDGE_t edge, PK_VERTEX_t vertices[2]);
PK_ERROR_code_t PK_EDGE_ask_faces(PK_EDGE_t edge, int* n_faces, PK_FACE_t** faces);
PK_ERROR_code_t PK_EDGE_ask_type(PK_EDGE_t edge, PK_EDGE_types_t* types);
PK_ERROR_code_t PK_EDGE_reverse_2(int n_edges, const PK_EDGE_t* edges,
                                  const PK_EDGE_reverse_o_t* options);
// Copies of the edges joined into a new wire body.
PK_ERROR_code_t PK_EDGE_make_wire_body(int n_edges, const PK_EDGE_t* edges,
                                       const PK_EDGE_make_wire_body_o_t* options, PK_BODY_t* body,
                                       PK_TOPOL_track_r_t* tracking);

// Vertices and points
PK_ERROR_code_t PK_VERTEX_ask_point(PK_VERTEX_t vertex, PK_POINT_t* point);
PK_ERROR_code_t PK_VERTEX_ask_body(PK_VERTEX_t vertex, PK_BODY_t* body);
PK_ERROR_code_t PK_POINT_ask(PK_POINT_t point, PK_POINT_sf_t* sf);
PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* sf, PK_POINT_t* point);

// Topology in general
PK_ERROR_code_t PK_TOPOL_ask_body(PK_TOPOL_t topol, PK_BODY_t* body);
// Exact axis-aligned box (no tolerances added).
PK_ERROR_code_t PK_TOPOL_find_box(PK_TOPOL_t topol, PK_BOX_t* box);
// Non-aligned box of the topologies, each moved by its transform (transfs may
// be null, entries may be 0).
PK_ERROR_code_t PK_TOPOL_find_nabox(int n_topols, const PK_TOPOL_t* topols,
                                    const PK_TRANSF_t* transfs,
                                    const PK_TOPOL_find_nabox_o_t* options, PK_NABOX_sf_t* nabox);
// Smallest distance between a topology and a topology or a geometry.
PK_ERROR_code_t PK_TOPOL_range(PK_TOPOL_t topol, PK_ENTITY_t other, const PK_TOPOL_range_o_t* options,
                               PK_range_result_t* result, PK_range_r_t* range);
// Pairs of target and tool topologies (bodies or faces) that touch or overlap.
PK_ERROR_code_t PK_TOPOL_clash(int n_targets, const PK_TOPOL_t* targets,
                               const PK_TRANSF_t* target_transfs, int n_tools,
                               const PK_TOPOL_t* tools, const PK_TRANSF_t* tool_transfs,
                               const PK_TOPOL_clash_o_t* options, int* n_clashes,
                               PK_TOPOL_clash_t** clashes);
PK_ERROR_code_t PK_TOPOL_facet(int n_topols, const PK_TOPOL_t* topols, const PK_TRANSF_t* transfs,
                               const PK_TOPOL_facet_o_t* options, PK_TOPOL_facet_r_t* facets);
PK_ERROR_code_t PK_TOPOL_facet_r_f(PK_TOPOL_facet_r_t* facets);

// Surfaces
PK_ERROR_code_t PK_SURF_ask_class(PK_SURF_t surf, PK_CLASS_t* klass);
PK_ERROR_code_t PK_PLANE_ask(PK_PLANE_t plane, PK_PLANE_sf_t* sf);
PK_ERROR_code_t PK_PLANE_create(const PK_PLANE_sf_t* sf, PK_PLANE_t* plane);
PK_ERROR_code_t PK_CYL_ask(PK_CYL_t cyl, PK_CYL_sf_t* sf);
PK_ERROR_code_t PK_CYL_create(const PK_CYL_sf_t* sf, PK_CYL_t* cyl);
PK_ERROR_code_t PK_CONE_ask(PK_CONE_t cone, PK_CONE_sf_t* sf);
PK_ERROR_code_t PK_CONE_create(const PK_CONE_sf_t* sf, PK_CONE_t* cone);
PK_ERROR_code_t PK_SPHERE_ask(PK_SPHERE_t sphere, PK_SPHERE_sf_t* sf);
PK_ERROR_code_t PK_TORUS_ask(PK_TORUS_t torus, PK_TORUS_sf_t* sf);
// The standard form of any surface as a B-surface (exact where possible).
PK_ERROR_code_t PK_BSURF_ask(PK_BSURF_t bsurf, PK_BSURF_sf_t* sf);
PK_ERROR_code_t PK_SURF_eval(PK_SURF_t surf, PK_UV_t uv, PK_VECTOR_t* position, PK_VECTOR_t* normal);

// Curves
PK_ERROR_code_t PK_CURVE_ask_class(PK_CURVE_t curve, PK_CLASS_t* klass);
PK_ERROR_code_t PK_LINE_ask(PK_LINE_t line, PK_LINE_sf_t* sf);
PK_ERROR_code_t PK_LINE_create(const PK_LINE_sf_t* sf, PK_LINE_t* line);
PK_ERROR_code_t PK_CIRCLE_ask(PK_CIRCLE_t circle, PK_CIRCLE_sf_t* sf);
PK_ERROR_code_t PK_CIRCLE_create(const PK_CIRCLE_sf_t* sf, PK_CIRCLE_t* circle);
PK_ERROR_code_t PK_ELLIPSE_ask(PK_ELLIPSE_t ellipse, PK_ELLIPSE_sf_t* sf);
// The standard form of any curve as a B-curve (exact where possible); a 2D
// curve of a spcurve answers vertex_dim 2 or 3.
PK_ERROR_code_t PK_BCURVE_ask(PK_BCURVE_t bcurve, PK_BCURVE_sf_t* sf);
PK_ERROR_code_t PK_BCURVE_create(const PK_BCURVE_sf_t* sf, PK_BCURVE_t* bcurve);
PK_ERROR_code_t PK_SPCURVE_ask(PK_SPCURVE_t spcurve, PK_SPCURVE_sf_t* sf);
PK_ERROR_code_t PK_CURVE_ask_interval(PK_CURVE_t curve, PK_INTERVAL_t* interval);
// Position and n_derivs derivatives at t: p[0] the point, p[1] the first
// derivative, ... (p holds n_derivs + 1 vectors). The 2D curve of a spcurve
// answers (u, v, 0).
PK_ERROR_code_t PK_CURVE_eval(PK_CURVE_t curve, double t, int n_derivs, PK_VECTOR_t* p);
// The parameters of the points of the curve nearest to the two positions.
PK_ERROR_code_t PK_CURVE_find_vector_interval(PK_CURVE_t curve, PK_VECTOR_t position1,
                                              PK_VECTOR_t position2, PK_INTERVAL_t* interval);
// The curve between the interval's ends as a B-curve.
PK_ERROR_code_t PK_CURVE_make_bcurve_2(PK_CURVE_t curve, PK_INTERVAL_t interval,
                                       const PK_CURVE_make_bcurve_o_t* options, int* status,
                                       PK_BCURVE_t* bcurve, double* achieved_tolerance,
                                       int* fit_result);
// One wire body (or, with allow_disjoint, one body of several wires) of edges
// made on the curves between their intervals; ends closer than the tolerance
// are joined. The curves are copied, not consumed.
PK_ERROR_code_t PK_CURVE_make_wire_body_2(int n_curves, const PK_CURVE_t* curves,
                                          const PK_INTERVAL_t* intervals,
                                          const PK_CURVE_make_wire_body_o_t* options,
                                          PK_BODY_t* body, int* n_new_edges, PK_EDGE_t** new_edges,
                                          int** edge_index);
// Projects the curves onto the targets (faces or sheet bodies) along the
// targets' normals.
PK_ERROR_code_t PK_CURVE_project(int n_curves, const PK_CURVE_t* curves,
                                 const PK_INTERVAL_t* intervals, int n_targets,
                                 const PK_ENTITY_t* targets, const PK_CURVE_project_o_t* options,
                                 PK_CURVE_project_r_t* results, PK_ENTITY_track_r_t* tracking);
PK_ERROR_code_t PK_CURVE_project_r_f(PK_CURVE_project_r_t* results);

// Transforms
PK_ERROR_code_t PK_TRANSF_create(const PK_TRANSF_sf_t* sf, PK_TRANSF_t* transf);
PK_ERROR_code_t PK_TRANSF_ask(PK_TRANSF_t transf, PK_TRANSF_sf_t* sf);

// Assemblies
PK_ERROR_code_t PK_ASSEMBLY_create_empty(PK_ASSEMBLY_t* assembly);
PK_ERROR_code_t PK_INSTANCE_create(const PK_INSTANCE_sf_t* sf, PK_INSTANCE_t* instance);
PK_ERROR_code_t PK_ASSEMBLY_ask_instances(PK_ASSEMBLY_t assembly, int* n_instances,
                                          PK_INSTANCE_t** instances);
PK_ERROR_code_t PK_INSTANCE_ask(PK_INSTANCE_t instance, PK_INSTANCE_sf_t* sf);

// Meshes
PK_ERROR_code_t PK_MESH_create_from_facets(const PK_MESH_sf_t* sf, PK_MESH_t* mesh);
// Bodies made of planar faces from the mesh's triangles (a closed mesh gives a
// solid, an open one a sheet). The mesh is kept.
PK_ERROR_code_t PK_MESH_make_bodies(int n_meshes, const PK_MESH_t* meshes,
                                    const PK_MESH_make_bodies_o_t* options, int* n_bodies,
                                    PK_BODY_t** bodies);

// Host helpers of the same family (Identification library): a planar sheet
// bounded by closed planar wires (outer and holes found by nesting).
PK_ERROR_code_t KV_PK_SHEET_make_from_wires(int n_wires, const PK_BODY_t* wires,
                                            const PK_LOGICAL_t* wire_flags, const int* reserved,
                                            PK_PLANE_t plane, PK_LOGICAL_t check, PK_BODY_t* sheet,
                                            int reserved2, void* reserved3, PK_LOGICAL_t merge,
                                            void* reserved4);
PK_ERROR_code_t KV_PK_BODY_WIRE_is_planar(PK_BODY_t wire, int reserved, PK_LOGICAL_t* is_planar,
                                          PK_VECTOR_t* normal);
