#pragma once
// Kernel query records of the geometry queries: the edges of a loop, the
// loops of a face, the faces adjacent to a face and the geometry of an edge.
// Each runs its kernel call when it is made and keeps what the kernel
// answered; arrays are kernel memory, freed when the record is dropped. A
// kernel error is flushed and leaves the record's empty values, with the
// error code kept.

#include "kavri/pk/pk.h"

namespace kvpk {

// A kernel array of tags with its count and the call's error code.
struct TagArrayRecord {
    int* tags = nullptr;
    int count = 0;
    PK_ERROR_code_t error = PK_ERROR_no_errors;

    TagArrayRecord() = default;
    ~TagArrayRecord();
    TagArrayRecord(const TagArrayRecord&) = delete;
    TagArrayRecord& operator=(const TagArrayRecord&) = delete;

    const int* begin() const { return tags; }
    const int* end() const { return tags ? tags + count : tags; }

protected:
    // Keeps the code; on an error flushes it and empties the record.
    void Took(PK_ERROR_code_t code);
};

// The edges of a loop. A null pointer or the null tag asks nothing: no
// edges, no error.
struct AskLoopEdges : TagArrayRecord {
    explicit AskLoopEdges(const PK_LOOP_t* loop);
};

// The loops of a face. The null tag asks nothing: no loops, no error.
struct AskFaceLoops : TagArrayRecord {
    explicit AskFaceLoops(PK_FACE_t face);
};

// The faces that share an edge with the face.
struct AskFacesAdjacent : TagArrayRecord {
    explicit AskFacesAdjacent(PK_FACE_t face);
};

// The curve of an edge, its class, its end points (in the edge's direction),
// its parameter interval when asked for, and whether the edge runs with its
// curve. On a kernel error: curve 0, class PK_CLASS_null, zero points and
// interval, sense true.
struct AskEdgeGeometry {
    PK_EDGE_t edge = PK_ENTITY_null;
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_CLASS_t curveClass = PK_CLASS_null;
    PK_VECTOR_t ends[2] = {{{0, 0, 0}}, {{0, 0, 0}}};
    PK_INTERVAL_t interval = {{0, 0}};
    bool sense = true;
    bool wantInterval = false;

    AskEdgeGeometry(PK_EDGE_t edge, bool wantInterval);
};

}  // namespace kvpk
