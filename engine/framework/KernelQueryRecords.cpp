#include "engine/framework/KernelQueryRecords.h"

#include "kavri/kvpk/Error.h"

namespace kvpk {

TagArrayRecord::~TagArrayRecord() {
    if (tags && PK_MEMORY_free(tags) != PK_ERROR_no_errors) concurrency::Manager::flushLastError(true);
}

void TagArrayRecord::Took(PK_ERROR_code_t code) {
    error = code;
    if (code == PK_ERROR_no_errors) return;
    concurrency::Manager::flushLastError(true);
    tags = nullptr;
    count = 0;
}

AskLoopEdges::AskLoopEdges(const PK_LOOP_t* loop) {
    if (!loop || *loop == PK_ENTITY_null) return;
    Took(PK_LOOP_ask_edges(*loop, &count, &tags));
}

AskFaceLoops::AskFaceLoops(PK_FACE_t face) {
    if (face == PK_ENTITY_null) return;
    Took(PK_FACE_ask_loops(face, &count, &tags));
}

AskFacesAdjacent::AskFacesAdjacent(PK_FACE_t face) {
    PK_FACE_ask_faces_adjacent_o_t options;
    options.o_t_version = 1;
    options.include_vertex_neighbours = PK_LOGICAL_false;
    Took(PK_FACE_ask_faces_adjacent(1, &face, &options, &count, &tags));
}

AskEdgeGeometry::AskEdgeGeometry(PK_EDGE_t edge_, bool wantInterval_) : edge(edge_), wantInterval(wantInterval_) {
    PK_LOGICAL_t kernelSense = PK_LOGICAL_true;
    const PK_ERROR_code_t code = PK_EDGE_ask_geometry(edge, wantInterval ? PK_LOGICAL_true : PK_LOGICAL_false, &curve,
                                                      &curveClass, ends, &interval, &kernelSense);
    if (code != PK_ERROR_no_errors) {
        concurrency::Manager::flushLastError(true);
        curve = PK_ENTITY_null;
        curveClass = PK_CLASS_null;
        ends[0] = ends[1] = PK_VECTOR_t{{0, 0, 0}};
        interval = PK_INTERVAL_t{{0, 0}};
        kernelSense = PK_LOGICAL_true;
    }
    sense = kernelSense != PK_LOGICAL_false;
}

}  // namespace kvpk
