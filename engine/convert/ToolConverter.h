#pragma once
// The machining's tool as the kernel's tool object. The tool's logic decides:
// milling tools become typed revolved tools (end, bull, chamfer, slot,
// lollipop, convex-tip, sphere, dove and thread mills) or a generic revolved
// tool of a shaped mill's profile; axial tools become drills, reamers, taps
// or end mills (milling form), or a generic tool of their profiles; turning
// tools are contour turning tools (TurningToolConverter.h). Every tool gets
// the holder made of the tool's holder and extension and the arbor made of
// its shank.
//
// Values are read in the kernel's units (millimetres, degrees) and passed in
// the order each kernel constructor takes them; the kernel refuses sizes it
// cannot build a tool from. An empty pointer means no tool.

#include "engine/convert/ContourConverter.h"

#include "kavri/host/FacetParams.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/Values.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTool.h"

#include <optional>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW {

using MwToolPtr = misc::mwAutoPointer<cadcam::mwTool>;
using Holder = cadcam::mwHolderDefinition<double>;
using Arbor = cadcam::mwArborDefinition<double>;
using NeckPart = cadcam::mwNonCuttingPartDefinition<double>;

// A tool value in the kernel's units (the host's unit system for the
// kernel); a value without unit as stored.
double ValueInMwUnits(const DoubleValue& value);
inline double ValueInMwUnits(const DoubleParameterAccessor& member) { return ValueInMwUnits(member.GetValue()); }

// Facet settings of a shaped tool's bodies: cutting part, non-cutting part.
using ShapedToolFacets = std::pair<FacetParams, FacetParams>;

// ---- Entry -----------------------------------------------------------------

// The kernel tool of any tool: by the logic's tool class, milling, turning
// (profile mode: the simulation's placement) or hole making (profile mode:
// the profile form; the milling form and the counterbore diameter as the
// hole strategy chose them). An empty pointer for another class.
MwToolPtr ConvertTool(Tool& tool, bool profileMode, mwGeoLib* geoLib, bool millingForm,
                      std::optional<DoubleValue>& counterboreDiameter);
// The milling logics in their fixed order; the kernel object serves shaped
// mills only.
MwToolPtr ConvertMillingTool(Tool& tool, mwGeoLib* geoLib);

// ---- Milling creators --------------------------------------------------------

cadcam::mwEndMill MakeEndMill(Tools2::CylinderMillParametersAccessor& a, Tool& tool);
cadcam::mwBullMill MakeBullMill(Tools2::BullnoseMillParametersAccessor& a, Tool& tool);
cadcam::mwChamferMill MakeChamferMill(Tools2::ChamferMillParametersAccessor& a, Tool& tool);
cadcam::mwSlotMill MakeSlotMill(Tools2::SlotMillParametersAccessor& a, Tool& tool);
cadcam::mwLolMill MakeLolMill(Tools2::LolipopMillParametersAccessor& a, Tool& tool);
cadcam::mwConvexTipMill MakeConvexTipMill(Tools2::ConvexTipMillParametersAccessor& a, Tool& tool);
cadcam::mwSphereMill MakeSphereMill(Tools2::SphereMillParametersAccessor& a, Tool& tool);
cadcam::mwDoveMill MakeDoveMill(Tools2::DoveMillParametersAccessor& a, Tool& tool);
cadcam::mwThreadMillSingleFormTool MakeThreadMill(Tools2::ThreadMillParametersAccessor& a, Tool& tool);

// The neck between the cutting part and the shank: diameters d1 (at the
// cutting part) and d2, heights h1 and h2, metres.
NeckPart MakeNeckPart(double d1, double d2, double h1, double h2);

// ---- Holders, arbors and profile tools ------------------------------------------

// The arbor revolved from the shank's profile; the empty arbor without shank.
Arbor MakeArbor(const Tool& tool);
// The holder revolved from the holder's and the extension's profiles (their
// outline when both are there), standing HolderBase above the tool's shank;
// the empty holder without either.
Holder MakeHolder(const Tool& tool);
// Where the holder (or extension) starts, in metres above the top of the tool's
// profile and shank: the assembly's tool height less both. A tool without a
// stated height stands out of its holder by its whole length, profile (up to
// its working length) and shank: 0.
double HolderBase(const Tool& tool);
// The holder's contour where it stands on the tool's extension (see
// Tools::ExtensionHeightAsMounted), the extension's base at height 0.
Geometry2D::Curve HolderOnItsExtension(const Tool& tool);
// A mesh solid of the bodies (each placed), moved so that their lowest point
// lies at Z = 0.
cadcam::mwMeshSolidDefinition<double> MakeMeshSolid(int units, const std::vector<const GeometricBody*>& bodies,
                                                     FacetParams params);
// A shaped mill: mesh parts when its profile model is a body object (the
// kernel object, when given, is told so), else revolved profile parts. The
// empty generic tool when the logic cannot describe a part.
cadcam::mwGenericRevolvedTool MakeShapedTool(Tool& tool, const ShapedToolFacets& facets, mwGeoLib* geoLib);
MwToolPtr ConvertShapedMillTool(Tool& tool, const ShapedToolFacets& facets, mwGeoLib* geoLib);
// Any tool as a generic revolved tool of its cutting and non-cutting profiles.
MwToolPtr MakeRevolvedTool(Tool& tool);

// ---- Hole-making tools ------------------------------------------------------------

MwToolPtr ConvertHoleMakingTool(Tool& tool, bool profileMode, bool millingForm,
                                std::optional<DoubleValue>& counterboreDiameter);
// A generic revolved tool of the axial tool's profiles; empty when the logic
// cannot describe them.
MwToolPtr MakeProfileTool(Tool& tool);

cadcam::mwEndMill MakeCounterboreEndMill(Tools2::CounterboreAxialToolParametersAccessor& a, Tool& tool,
                                         const std::optional<DoubleValue>& counterboreDiameter);
cadcam::mwReamer MakeAxialReamer(Tools2::ReamerAxialToolParametersAccessor& a, Tool& tool);
cadcam::mwThreadTapTool MakeAxialTap(Tools2::TapAxialToolParametersAccessor& a, Tool& tool);

// Diameter, cutting length and working length of an axial tool as an end mill.
template <class Accessor>
cadcam::mwEndMill MakeAxialEndMill(Accessor& a, Tool& tool) {
    const Holder holder = MakeHolder(tool);
    const Arbor arbor = MakeArbor(tool);
    return cadcam::mwEndMill(ValueInMwUnits(a.Diameter), holder, ValueInMwUnits(a.CuttingLength),
                             ValueInMwUnits(a.WorkingLength), arbor, 1);
}
// A drill with the tool's own point angle (its fourth member).
template <class Accessor>
cadcam::mwDrill MakeAxialDrill(Accessor& a, Tool& tool, const DoubleParameterAccessor& pointAngle) {
    const Holder holder = MakeHolder(tool);
    const Arbor arbor = MakeArbor(tool);
    return cadcam::mwDrill(ValueInMwUnits(a.Diameter), holder, ValueInMwUnits(a.CuttingLength),
                           ValueInMwUnits(a.WorkingLength), arbor, ValueInMwUnits(pointAngle), 1);
}
// A drill with a flat point (180 degrees), whatever the tool's angles.
template <class Accessor>
cadcam::mwDrill MakeFlatDrill(Accessor& a, Tool& tool) {
    const Holder holder = MakeHolder(tool);
    const Arbor arbor = MakeArbor(tool);
    return cadcam::mwDrill(ValueInMwUnits(a.Diameter), holder, ValueInMwUnits(a.CuttingLength),
                           ValueInMwUnits(a.WorkingLength), arbor, 180.0, 1);
}

// A new shared kernel tool holding a copy of the typed tool.
template <class Typed>
MwToolPtr ToToolPtr(const Typed& tool) {
    return MwToolPtr(new Typed(tool));
}

}  // namespace Kavri::Cam::MW
