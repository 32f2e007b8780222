#pragma once
// Modeller geometry as the kernel's NURBS: wire bodies as curve arrays (edge
// by edge, each edge made an exact B-curve; the edges of each connected piece
// joined into one curve unless they are kept apart), bodies as surface
// arrays (face by face, each face a B-surface with its trim loops and a
// tessellation), two points or an arc as one curve; and the curve utilities
// the conversions share. Lengths go to the kernel in the converter's length
// unit (millimetres); host points are metres.
//
// Kernel errors are flushed and give the empty answer each operation names;
// a wire whose edge cannot be made a B-curve gives no array, a face whose
// output, trim loops or tessellation fail gives no surface.

#include "engine/convert/BasicMwConverter.h"

#include "kavri/kernel/mwCurve.h"
#include "kavri/kernel/mwSurface.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW {

class NurbsConverter : public BasicMwConverter {
public:
    using BasicMwConverter::BasicMwConverter;

    // The curves of a wire (or sheet) body, piece after piece; null for no
    // body, a body of another type or an edge that gives no B-curve. The
    // body is not changed: its pieces are taken from a copy.
    std::unique_ptr<mwCurvArray> ConvertWires(const int& wire, bool keepEdgeCurves, bool deleteRedundant);
    // The straight segment between two points (metres) as the curve
    // ConvertWires gives for a wire body of that one segment, without making
    // the body; nothing for points within 1e-12 m of each other or a segment
    // the modeller refuses.
    std::optional<mwCurve> ConvertSegment(const KVM::SSE::Vector3d& start, const KVM::SSE::Vector3d& end) const;
    // The faces of the body moved by the placement (null: where it is); null
    // for no body. Faces that give no surface are left out.
    std::unique_ptr<mwSurfArray> ConvertBody(int body, const KVM::SSE::Matrix4d* placement);
    std::unique_ptr<mwSurface> ConvertFace(int face);
    // The B-surface with the loops (trimmed when there are any); an empty
    // surface when the modeller cannot describe it.
    std::unique_ptr<mwSurface> ConvertBSurface(int bsurface, const std::vector<mwTrimLoop>& loops);

    // One loop per trim-loop number, ascending, each the concatenation of
    // its curves in order; nothing when a trimming curve cannot be read.
    static std::optional<std::vector<mwTrimLoop>> ConvertTrimLoops(const PK_TRIM_DATA_t& trim);
    // A then B, turned and ordered so that their ends meet where they can
    // (within 1e-4 m).
    static mwCurve JoinCurves(const mwCurve& a, const mwCurve& b);
    // The curve's start and end in metres.
    static std::pair<KVM::SSE::Vector3d, KVM::SSE::Vector3d> GetCurveEnds(const mwCurve& curve);
    // The curves in reverse order, each keeping its direction; null for null.
    static std::unique_ptr<mwCurvArray> ReverseCurveOrder(const mwCurvArray* array);
    // The arc from start to end about the centre projected into the plane of
    // start with the normal (metres; direction 1 counter-clockwise about it).
    static mwCurve MakeArcCurve(const KVM::SSE::Vector3d& start, const KVM::SSE::Vector3d& end,
                                const KVM::SSE::Vector3d& center, const KVM::SSE::Vector3d& normal, int direction = 1);
    static mwCurve MakeLineCurve(const KVM::SSE::Vector3d& start, const KVM::SSE::Vector3d& end);

private:
    // A 3D B-curve entity as a kernel curve in the length unit; an empty
    // curve when it cannot be read.
    mwCurve ConvertBCurve(PK_BCURVE_t curve) const;
};

// A copy of the tags in kernel memory (free it with PK_MEMORY_free); no
// array and count 0 when the kernel cannot allocate it.
struct PkMemoryTags {
    int* tags = nullptr;
    int count = 0;
    int reserved = 0;
};
PkMemoryTags CopyToPkMemory(const std::vector<int>& tags);

}  // namespace Kavri::Cam::MW
