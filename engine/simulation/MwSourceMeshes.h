#pragma once
// Pieces of the simulated body's meshes: picture triangles, faceted kernel
// bodies and the face normal they carry.

#include "kavri/math/Vector.h"
#include "kavri/verifier/mwMachSimVerifier.h"

#include <vector>

class SelectableObject;

namespace Kavri::Cam::MW {

// (p1 - p0) x (p2 - p0), normalised unless it is shorter than 2^-23.
cadcam::mwTPoint3d<float> FaceNormal(const cadcam::mwTPoint3d<float>& p0, const cadcam::mwTPoint3d<float>& p1,
                                     const cadcam::mwTPoint3d<float>& p2);

// A mesh of the picture's first group (an imported picture) or of its surface
// (a voxel picture), its points (metres) placed by the placement and then by
// the turning frame, in millimetres. False, nothing appended, for another
// object or an empty picture; an index past the points throws std::out_of_range.
bool AppendPictureMesh(const SelectableObject* object, const KVM::SSE::Matrix4d& placement,
                       const KVM::SSE::Matrix4d& turningFrame, std::vector<mwvMeshPtr>& out);

// Facets the body under the placement at the accuracy's quality into the mesh;
// faces, sheets, wires and solids without volume are left out. Whether the
// mesh has points afterwards.
bool FacetSourceBody(int accuracy, int body, const KVM::SSE::Matrix4d& placement, cadcam::mwTMesh<float>& mesh);

}  // namespace Kavri::Cam::MW
