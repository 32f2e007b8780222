#pragma once
// The drive curves of a three-axis profile machining: each wire of the drive
// geometry restarted at its start position, raised by its axial allowance,
// widened by the part of its radial allowance the kernel's stock remain does
// not cover, moved into the machining coordinate system and turned into
// kernel curves; and the bodies the tool is checked against.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "kavri/host/Values.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/LCSystem.h"
#include "kavri/kernel/mwCurve.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Kavri::Cam {
class Part;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {
class NurbsConverter;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::Wireframe::ThreeAxis {

struct DriveCurvesInput {
    std::vector<CamGeometryWrap> partGeometries;  // the part's geometry, for the check bodies
    std::vector<CamGeometryWrap> targets;         // the drive geometry, one entry per element
    std::vector<std::vector<DoubleValue>> startPoints;  // per target, each wire's start as a length
    std::vector<AllowanceData> allowances;        // per target
    AllowanceData allowance;                      // the machining's own
    std::vector<bool> reverse;                    // per target
    // Runs of joined targets: first index to (last index, joined wire).
    std::map<int, std::pair<int, kvpk::SharedEntityPtr>> joinedEdges;
    LCSystem lcs;
    NurbsConverter* nurbs = nullptr;
    Part* part = nullptr;  // set when the drive geometry is the part's
    int machiningSide = 0;
    bool clockwise = true;
    bool checkCollisions = false;
};

struct DriveCurvesResult {
    std::unique_ptr<mwCurvArray> curves = std::make_unique<mwCurvArray>();
    std::shared_ptr<IEnumerable<PKBodyInfo>> checkBodies;
};

DriveCurvesResult BuildDriveCurves(const DriveCurvesInput& input);

// The bodies a tool following the targets is checked against: the part's
// bodies when only wires are followed; else, when targets of the picked kinds
// (faces 6, edges 7, vertices 8) are followed, the bodies of their parents,
// leaving out pieces whose parent body is itself a target (null when no body
// is found); otherwise all of the part's geometry.
std::shared_ptr<IEnumerable<PKBodyInfo>> CheckBodiesFor(std::vector<CamGeometryWrap> partGeometries,
                                                        std::vector<CamGeometryWrap> targets,
                                                        std::initializer_list<int> pickedKinds);

// The wire started at the length (metres) along it: the part from there to
// its end followed by the part from its start. The wire itself when the
// length is within 1e-8 of 0 or the kernel cannot cut or join it.
kvpk::UniqueEntityPtr<int> RestartWireAt(kvpk::UniqueEntityPtr<int> wire, double lengthMetres);

}  // namespace Kavri::Cam::MW::Wireframe::ThreeAxis
