#pragma once
// The host wrapper's operation objects: each runs one
// kernel call, keeps its error code and owns what the kernel returned until
// the caller takes it; Clear (also run by the destructor and before a new run)
// releases what is left.
//
// Data records start with the tracking record, then the results, then the
// error code and the has-run flag, then (where the call takes stored options)
// the options. A caller takes a result by copying it and zeroing it in the
// record (or with the Take... helpers).
//
// The template is open for operations of the system's own: give the data
// record a ClearData(Data&) overload in the record's namespace (it runs only
// after a successful run) and call RunCall from the Run of the derived class.

#include <exception>
#include <utility>
#include <vector>

#include "kavri/kvpk/Error.h"
#include "kavri/pk/pk.h"

namespace kvpk {

namespace detail {
// Records an exception that left a kernel call (code 900) as the thread's last
// error, so that the flush reports it.
void RecordException(const char* what);
}  // namespace detail

template <class Data>
class Operation : public Data {
 public:
  Operation() = default;
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  virtual ~Operation() {
    try {
      Clear();
    } catch (...) {
    }
  }

  // Releases the results of a successful run; after a failed run, or when
  // nothing ran, it does nothing.
  void Clear() {
    if (this->hasRun && this->error == PK_ERROR_no_errors) {
      ClearData(static_cast<Data&>(*this));
      this->hasRun = false;
    }
  }
  PK_ERROR_code_t GetError() const { return this->error; }
  bool HasRun() const { return this->hasRun; }

 protected:
  // Run: clears a previous run, calls the kernel, stores the code
  // and the has-run flag; a non-zero code is flushed; an exception (from the
  // clearing or the call) tidies the session and counts as code 900 with the
  // has-run flag left as it was.
  template <class F>
  bool RunCall(F&& call) {
    try {
      if (this->hasRun) Clear();
      const PK_ERROR_code_t code = call();
      this->error = code;
      this->hasRun = true;
    } catch (const std::exception& e) {
      Session::Tidy();
      this->error = PK_ERROR_exception;
      detail::RecordException(e.what());
      concurrency::Manager::flushLastError(true);
      return false;
    } catch (...) {
      Session::Tidy();
      this->error = PK_ERROR_exception;
      detail::RecordException("unknown exception");
      concurrency::Manager::flushLastError(true);
      return false;
    }
    if (this->error == PK_ERROR_no_errors) return true;
    concurrency::Manager::flushLastError(true);
    return false;
  }
};

namespace common {

struct BooleanData {
  PK_TOPOL_track_r_t tracking{0, nullptr};
  PK_boolean_r_t results{PK_boolean_result_empty_c, 0, nullptr};
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool hasRun = false;
};
void ClearData(BooleanData& d);

struct BodySectionWithSurfData {
  PK_TOPOL_track_r_t tracking{0, nullptr};
  PK_section_r_t results{nullptr, 0, nullptr, 0, 0, nullptr};
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool hasRun = false;
  PK_BODY_section_o_t options;
};
void ClearData(BodySectionWithSurfData& d);

struct CurveMakeWireData {
  PK_TOPOL_track_r_t tracking{0, nullptr};
  PK_BODY_t body = 0;
  int nNewEdges = 0;
  PK_EDGE_t* newEdges = nullptr;
  int* edgeIndex = nullptr;
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool hasRun = false;
  PK_CURVE_make_wire_body_o_t options;
};
void ClearData(CurveMakeWireData& d);

struct EdgeMakeWireData {
  PK_TOPOL_track_r_t tracking{0, nullptr};
  PK_BODY_t body = 0;
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool hasRun = false;
  PK_EDGE_make_wire_body_o_t options;
};
void ClearData(EdgeMakeWireData& d);

struct BodyDisjoinData {
  PK_TOPOL_track_r_t tracking{0, nullptr};
  int nBodies = 0;
  PK_BODY_t* bodies = nullptr;  // the given body is one of them; the bodies are not deleted
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool hasRun = false;
};
void ClearData(BodyDisjoinData& d);

struct DeleteRedundantOptions {
  int o_t_version = 2;
  int mode = 24343;
  int vertex_mode = 24351;
  int edge_mode = 23156;
  PK_LOGICAL_t keep_attributes = PK_LOGICAL_false;
  double tolerance = 0.0;
  int max_passes = 0;
  void* reserved = nullptr;
  PK_LOGICAL_t merge_edges = PK_LOGICAL_true;  // join edges meeting smoothly on one curve
};

struct DeleteRedundantData {
  PK_TOPOL_track_r_t tracking{0, nullptr};
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool hasRun = false;
  DeleteRedundantOptions options;
};
void ClearData(DeleteRedundantData& d);

struct SheetData {
  PK_TOPOL_track_r_t tracking{0, nullptr};
  int nBodies = 0;
  PK_BODY_t* bodies = nullptr;
  PK_ERROR_code_t error = PK_ERROR_no_errors;
  bool hasRun = false;
  PK_FACE_make_sheet_bodies_o_t options;
};
void ClearData(SheetData& d);

}  // namespace common

// PK_BODY_boolean_2 inside a session-behaviour scope Enter(25842, 340000).
// On success the target and the tools are consumed; results lists the result
// bodies, which the operation deletes on Clear unless taken.
class Boolean : public Operation<common::BooleanData> {
 public:
  ~Boolean() override = default;
  bool Run(PK_BODY_t target, int nTools, const PK_BODY_t* tools, const PK_BODY_boolean_o_t* options);
  // Hands the result bodies to the caller (they are no longer deleted).
  std::vector<PK_BODY_t> TakeBodies();
};

// A boolean with its own options and N extension blocks (the options point
// at the first).
template <int N>
class BooleanEx : public Boolean {
 public:
  BooleanEx() { options.extension = &extensions[0]; }
  PK_BODY_boolean_o_t options;
  PK_BODY_boolean_ex_o_t extensions[N];
  bool Run(PK_BODY_t target, int nTools, const PK_BODY_t* tools) {
    return Boolean::Run(target, nTools, tools, &options);
  }
};

// PK_BODY_section_with_surf with the stored options. The body is consumed;
// the front and back bodies are deleted on Clear unless taken.
class BodySectionWithSurf : public Operation<common::BodySectionWithSurfData> {
 public:
  ~BodySectionWithSurf() override = default;
  bool Run(PK_BODY_t target, PK_SURF_t surface);
  std::vector<PK_BODY_t> TakeFront();
  std::vector<PK_BODY_t> TakeBack();
};

// PK_CURVE_make_wire_body_2 with the stored options.
class CurveMakeWire : public Operation<common::CurveMakeWireData> {
 public:
  ~CurveMakeWire() override = default;
  bool Run(int nCurves, const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals);
  bool Run(const std::vector<PK_CURVE_t>& curves, const std::vector<PK_INTERVAL_t>& intervals) {
    if (curves.size() != intervals.size()) return false;
    return Run(static_cast<int>(curves.size()), curves.data(), intervals.data());
  }
  PK_BODY_t TakeBody() {
    const PK_BODY_t b = body;
    body = 0;
    return b;
  }
};

// PK_EDGE_make_wire_body with the stored options.
class EdgeMakeWire : public Operation<common::EdgeMakeWireData> {
 public:
  ~EdgeMakeWire() override = default;
  bool Run(int nEdges, const PK_EDGE_t* edges);
  PK_BODY_t TakeBody() {
    const PK_BODY_t b = body;
    body = 0;
    return b;
  }
};

// PK_BODY_disjoin. Unlike the others a kernel exception is raised again after
// the session has been tidied (the code 900 is recorded first).
class BodyDisjoin : public Operation<common::BodyDisjoinData> {
 public:
  ~BodyDisjoin() override = default;
  bool Run(PK_BODY_t body);
  std::vector<PK_BODY_t> Bodies() const { return {bodies, bodies + nBodies}; }
};

// Removes redundant topology from a wire or sheet body: vertices between
// edges that continue each other on one curve (lines in line, arcs of one
// circle) are merged away.
class DeleteRedundant : public Operation<common::DeleteRedundantData> {
 public:
  ~DeleteRedundant() override = default;
  bool Run(PK_BODY_t body) { return RunCall([&] { return runImpl(body); }); }

 protected:
  PK_ERROR_code_t runImpl(PK_BODY_t body);
};

// PK_FACE_make_sheet_bodies on one face.
class Sheet : public Operation<common::SheetData> {
 public:
  ~Sheet() override = default;
  bool Run(PK_FACE_t face) { return Run(1, &face); }
  bool Run(int nFaces, const PK_FACE_t* faces);
  std::vector<PK_BODY_t> TakeBodies();
};

}  // namespace kvpk
