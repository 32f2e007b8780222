#include "SimulationSupport.h"

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ParametersType.h"
#include "kavri/host/ToolLogics.h"

#include <stdexcept>

namespace Kavri::Cam::MW::Testing {

mwvMeshPtr BoxMesh(float x0, float y0, float z0, float x1, float y1, float z1) {
    using P = cadcam::mwTPoint3d<float>;
    mwvMeshPtr mesh(new cadcam::mwTMesh<float>(1));
    const P c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                    {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : quads) {
        mesh->AddTriangle(c[q[0]], c[q[1]], c[q[2]]);
        mesh->AddTriangle(c[q[0]], c[q[2]], c[q[3]]);
    }
    return mesh;
}

std::unique_ptr<Tool> MountedEndMill(bool extension, bool holder) {
    auto tool = MakeTool(L"CylinderMill", {{L"Diameter", 10}, {L"CuttingLength", 30}, {L"WorkingLength", 50}});
    tool->GetToolShankProp().Set(Geometry2D::Curve::Polyline({{0, 0}, {0.005, 0}, {0.005, 0.02}, {0, 0.02}}),
                                 kvaux::RealParameter(20, L"mm"));
    if (extension) {
        tool->GetExtensionProp().Set(Geometry2D::Curve::Polyline({{0, 0}, {0.008, 0}, {0.008, 0.01}, {0, 0.01}}),
                                     kvaux::RealParameter(0.01, L"m"));
        tool->GetAssemblyProp().SetExtensionHeight(kvaux::RealParameter(10, L"mm"));
    }
    if (holder)
        tool->GetHolderProp().Set(Geometry2D::Curve::Polyline({{0, 0}, {0.02, 0}, {0.02, 0.04}, {0, 0.04}}),
                                  kvaux::RealParameter(0.04, L"m"));
    tool->GetAssemblyProp().SetToolHeight(kvaux::RealParameter(0.1, L"m"));
    return tool;
}

}  // namespace Kavri::Cam::MW::Testing
