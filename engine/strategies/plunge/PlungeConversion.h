#pragma once
// Filling the three kernel objects of a plunge task: the fill-layer
// prototype (what every layer's passes share), the plunge prototype (the
// plunges along a layer's passes) and the tie prototype (the link between two
// layers' paths).

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/ObjectInfo.h"
#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"

#include <memory>
#include <vector>

class mwGeoLib;

namespace Kavri::Cam::MW::Plunge {

struct PlungeLayerFillerContext;

// The widening of an area element's outline that gives its own border (0
// beyond, 1 upon, 2 inside) and offset o under the common border c (0
// beyond, 1 upon, 2 inside; offset co) with a tool radius r; all lengths in one unit.
double AreaBorderExpansion(int border, int commonBorder, double o, double co, double r);

// What the conversion of the machined elements reads.
struct PlungeGeometryConversionInput {
    std::vector<CamGeometryWrap> partGeometries;  // every element of the part
    std::vector<CamGeometryWrap> elements;        // the machined elements
    std::vector<CString> excludedIds;             // part elements left out
    LCSystem frame;                               // the machining frame
    int cutSide = 0;                              // Auto 0, Inside 1, Outside 2
    bool collision = false;                       // gouge check or collision control
    bool fromPart = false;
};

// Turns the machined elements into the layer input's target contours (one
// oriented planar wire each, appended) and target bodies (replaced), both in
// global coordinates, and answers the bodies the tool must not touch (global;
// null without collision checks). With the part as source the excluded
// elements leave the input. With an automatic cut side a picked face or loop
// is oriented by whether it encloses its body's material.
std::shared_ptr<IEnumerable<PKBodyInfo>> ConvertPlungeGeometry(PlungeGeometryConversionInput& input,
                                                               PlungeLayerFillerContext& layers);

struct PlungeFillLayerConverter {
    // False when the machining has no tool (nothing written) or its stock
    // gives no outline or facets at the bottom of the range. Fills the layer
    // input's target bodies and contours, in the machining frame.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& target, PlungeLayerFillerContext& layers);
    // The area elements as the kernel's 2D containment.
    static void SetAreaContainment(ToolPathTaskContext& context, mwGeoLib& target);
};

struct PlungeConverter {
    // False when the machining has no tool (nothing written). Rough without
    // stock becomes Profile, a part source without part UserDefined, and an
    // automatic first entry or last exit StartEndPoint, in the machining's
    // own parameters.
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& target);
};

struct PlungeTieConverter {
    // False when the machining has no part or no tool (nothing written).
    static bool ConvertOptions(ToolPathTaskContext& context, mwGeoLib& target);
    // The end of the first path and the start of the second (host points in
    // metres, written in kernel millimetres), each with the tool along +Z
    // whatever the machining's coordinate system. Always true.
    static bool SetLinkPositions(ToolPathTaskContext& context, mwGeoLib& link, const KVM::SSE::Vector3d& end,
                                 const KVM::SSE::Vector3d& start);
};

}  // namespace Kavri::Cam::MW::Plunge
