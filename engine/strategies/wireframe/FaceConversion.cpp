#include "engine/strategies/wireframe/FaceConversion.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/milling/MillingStartEndCompletion.h"
#include "engine/strategies/plunge/PlungeGeometry.h"
#include "engine/strategies/wireframe/FaceChecker.h"
#include "engine/strategies/wireframe/FaceDefaultGetter.h"
#include "engine/strategies/wireframe/FaceEnums.h"
#include "engine/strategies/wireframe/FaceStrategyAux.h"
#include "engine/strategies/wireframe/FaceStrategyTraits.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDriveCurves.h"
#include "engine/strategies/wireframe/TwoAxisProfileConversion.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StageEditing.h"
#include "engine/task/StartEndPointPasses.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/FacetParams.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Transf.h"
#include "kavri/pk/pk.h"

#include <algorithm>

#include <cmath>

namespace Kavri::Cam::MW::Wireframe {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace Algo = Kavri::Cam::Algorithms;
namespace CF = ConverterFunctions;

namespace Face {

namespace {
double LocationShare(int toolLocation) { return toolLocation == 0 ? 50.0 : toolLocation == 1 ? 0.0 : -50.0; }
}  // namespace

double BorderExpansionMm(double diameter, double percent, int toolLocation) {
    return diameter * (percent - 60.0 + LocationShare(toolLocation)) / 100.0;
}

double BorderExpansionFor(double mm, double diameter, int toolLocation) {
    return 100.0 * mm / diameter + 60.0 - LocationShare(toolLocation);
}

int StartCorner(double a, bool climb) {
    constexpr double e = 1e-8;
    int q = 3;
    if (a > -135 - e && a < -45 - e)
        q = 0;
    else if ((a > -180 - e && a < -135 - e) || (a > 135 - e && a < 180 + e))
        q = 1;
    else if (a > 45 - e && a < 135 - e)
        q = 2;
    if (climb) q = (q + 1) % 4;
    constexpr int kCorner[] = {0, 2, 3, 1};
    return kCorner[q];
}

Converter& Converter::SetMachiningAngleAndStartCorner(FaceParametersAccessor& parameters) {
    auto& s = *parameters.Strategy.Get();
    const double angle = s.MachiningAngleInYX.GetValue().GetValueAs(KVUnits::Degree.GetUnit());
    constexpr int kClimb = 0;
    mwWireframeBasedTpCalcParams& wireframe = GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wireframe.SetStartCornerMode(StartCorner(angle, s.MachiningDirection.GetValue() == kClimb));
    wireframe.SetMachiningAngle(angle - 90.0);
    return *this;
}

}  // namespace Face

namespace {

constexpr double kZeroExpansion = 1e-8;  // mm

std::vector<CString> SplitIds(const CString& text) {
    std::vector<CString> ids;
    for (CString& id : Kavri::SplitString(text, CString(L";")))
        if (!id.IsEmpty()) ids.push_back(std::move(id));
    return ids;
}

bool IsWireKind(ElemTypes kind) {
    const int k = static_cast<int>(kind);
    return k >= 4 && k <= 7;
}

// The bodies among the elements, in the order the kernel sees them: solids
// (0), then 1, 3 and 2.
std::vector<CamGeometryWrap> BodiesOf(std::map<ElemTypes, std::vector<CamGeometryWrap>>& byKind) {
    std::vector<CamGeometryWrap> bodies;
    for (int kind : {0, 1, 3, 2})
        if (auto found = byKind.find(static_cast<ElemTypes>(kind)); found != byKind.end())
            bodies.insert(bodies.end(), found->second.begin(), found->second.end());
    return bodies;
}

// What the outline of the faced area is built from, and where it goes.
struct Outline {
    NurbsConverter& curves;
    Matrix4d toMcs;          // world into MCS coordinates
    Vector3d axis;           // the MCS Z axis, world
    double planeMetres = 0;  // the driving plane's height along it
    double expansionMm = 0;  // signed widening of every outline
    mwCurvArray collected;

    // Widened, into MCS coordinates and converted; the wire is consumed.
    void Add(kvpk::UniqueEntityPtr<int> wire) {
        if (!wire) return;
        if (std::abs(expansionMm) >= kZeroExpansion)
            if (auto expanded = Algo::WireOutlineCalculator::Expand(wire.get(), expansionMm / 1000.0))
                wire = std::move(expanded);
        TransformPkBodyByMatrix(wire.get(), &toMcs, 1e-6);
        if (auto converted = curves.ConvertWires(wire.get(), false, true)) collected.AddCurves(*converted);
    }
    // Only the outermost loops of a section bound the faced area: holes and
    // islands inside it are faced over.
    void AddOuterLoops(kvpk::UniqueEntityPtr<int> section) {
        if (!section) return;
        Algo::PlanarWireNestedTree tree(section.get());
        if (!tree.IsValid()) return;
        for (const auto& root : tree.GetRoots()) {
            PK_ENTITY_t copy = 0;
            if (PK_ENTITY_copy(root.wire, &copy) == PK_ERROR_no_errors && copy) Add(kvpk::UniqueEntityPtr<int>(copy));
        }
    }
    // Moves a wire along the axis by `metres`.
    static void Lift(int wire, const Vector3d& axis, double metres) {
        const Matrix4d move = Matrix4d::Translation(axis * metres);
        TransformPkBodyByMatrix(wire, &move, 1e-6);
    }
};

}  // namespace

bool FaceConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Machining& machining = *context.GetMachining();
    const DirectGeometryAccessor access(&machining.GetGeometrySet());
    FaceParametersAccessor parameters = FaceStrategy::GetParameters(machining);
    auto& g = *parameters.Geometry.Get();
    auto& s = *parameters.Strategy.Get();
    Stock* stock = access.GetStock(true);
    Part* part = access.GetPart(true);
    Tool* tool = machining.GetTool().GetReferencedTool();
    Fixture* fixture = g.UseFixture.GetValue() ? access.GetFixture(true) : nullptr;
    MCS* mcs = access.GetMCS(true);
    if (!tool) return false;

    FaceChecker checker(machining);
    WireframeFaceDefaultGetter defaults(machining);
    Face::Converter face(context, geoLib);
    GeneralParametersConverter general(context, geoLib);
    NurbsConverter curves(context, geoLib);
    LinkParametersConverter links(context, geoLib);

    mw5axParams& params = face.GetMachParam();
    params.GetToolAxisControlParams().SetCurOutputType(2);
    params.GetTpCalcMethodsParams().SetMethod(3);
    mwWireframeBasedTpCalcParams& wireframe = params.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wireframe.SetCuttingMode(1);
    params.GetMultiCutsRoughParams().SetMultiCutsFlg(true);
    params.GetMultiCutsRoughParams().SetSortType(1);
    std::optional<DoubleValue> noDiameter;
    general.SetTool(tool, false, false, noDiameter);
    wireframe.SetPattern(4);

    // The driving plane's height along the MCS Z axis.
    const DoubleValue plane = defaults.DrivingPlaneLevel();

    const LCSystem lcs = CF::GetLcs(mcs);
    const Matrix4d toMcs = lcs.GetMapToGlobal().Inverse();
    const double planeMetres = plane.GetValueAs(KVUnits::Meter);

    const double diameter = CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Millimeter);
    const double expansion =
        Face::BorderExpansionMm(diameter, g.BorderExpansion.GetValue().GetValue(), g.ToolLocation.GetValue());

    const int source = g.SourceGeometry.GetValue();
    std::vector<CamGeometryWrap> partGeometries = FaceStrategyAux::GetGeometriesFromPart(part, mcs);
    std::vector<CamGeometryWrap> elements;
    if (source == static_cast<int>(FaceSourceGeometry::UserDefined))
        elements = CamGeometryWrap::Create(CF::ConvertModelRefValues(g.Elements, *machining.GetDocument()));
    else if (source == static_cast<int>(FaceSourceGeometry::Part)) {
        elements = partGeometries;
        CF::ExcludeGeometryByID(elements, SplitIds(g.ExcludedGeometries.GetValue()));
    }
    auto byKind = CF::GetCountTypes(elements);
    const bool gouge = g.GougeCheck.GetValue();
    const bool collision = g.CollisionControl.GetValue();

    // The bodies the tool is checked against: the part's bodies when only
    // wires are faced; the bodies picked faces and edges lie on; else all of
    // the part's geometry.
    std::shared_ptr<IEnumerable<PKBodyInfo>> checkBodies;
    if (gouge || collision) {
        if (source == static_cast<int>(FaceSourceGeometry::UserDefined))
            checkBodies = ThreeAxis::CheckBodiesFor(partGeometries, elements, {6, 7});
        else
            checkBodies = ThreeAxis::CheckBodiesFor(partGeometries, elements, {});
    }

    Outline outline{curves, toMcs, lcs.GetZAxis(), planeMetres, expansion, {}};
    if (stock && source == static_cast<int>(FaceSourceGeometry::Stock)) {
        const DoubleValue tolerance = CF::GetToleranceValue(ToleranceType::Milling, GeometryQuality::Standard,
                                                            ToleranceDegree::Finest);
        kvpk::UniqueEntityPtr<int> section = Plunge::SectionStockOutline(stock, mcs, plane, tolerance);
        if (!section) {
            // The plane misses the stock: its lowest section, lifted to the plane.
            const DoubleValue minZ = CF::GetMinZ(*stock, mcs);
            section = Plunge::SectionStockOutline(stock, mcs, minZ, tolerance);
            if (section) Outline::Lift(section.get(), outline.axis, planeMetres - minZ.GetValueAs(KVUnits::Meter));
        }
        outline.Add(std::move(section));
        if (outline.collected.IsEmpty()) return false;
    } else {
        for (auto& [kind, list] : byKind) {
            if (!IsWireKind(kind)) continue;
            for (const CamGeometryWrap& element : list) {
                // A wire is laid with its lowest point on the driving plane.
                const PK_BOX_s box = CF::GetBoundBox(element.GetPkInfos(), lcs);
                for (auto& wire : element.GetWires(false)) {
                    Outline::Lift(wire.get(), outline.axis, planeMetres - box.coord[2]);
                    outline.Add(std::move(wire));
                }
            }
        }
        std::vector<CamGeometryWrap> bodies = BodiesOf(byKind);
        if (!bodies.empty()) {
            const DoubleValue tolerance = CF::GetToleranceValue(
                ToleranceType::Milling, static_cast<GeometryQuality>(g.GeometryQuality.GetValue()),
                ToleranceDegree::Finest);
            auto records = CamGeometryWrap::ToPkBodyInfoEnum(bodies);
            const PK_BOX_s box = CF::GetBoundBox(bodies, mcs);
            // A plane on the bodies' top would graze it: cut just below.
            double cutAt = planeMetres;
            if (std::abs(cutAt - box.coord[5]) < 1e-8) cutAt -= 1e-6;
            kvpk::UniqueEntityPtr<int> section =
                SectionBodiesOutline(records, mcs, DoubleValue(cutAt, KVUnits::Meter), tolerance);
            if (section) {
                Outline::Lift(section.get(), outline.axis, planeMetres - cutAt);
            } else if (outline.collected.IsEmpty()) {
                // The plane misses the bodies: their lowest section, lifted to the plane.
                section = SectionBodiesOutline(records, mcs, DoubleValue(box.coord[2] + 1e-6, KVUnits::Meter), tolerance);
                if (section) Outline::Lift(section.get(), outline.axis, planeMetres - box.coord[2] - 1e-6);
            }
            outline.AddOuterLoops(std::move(section));
        }
    }
    geoLib.SetDriveCurves(outline.collected);

    if (checkBodies) {
        general.SetCollisionToolParts(0, gouge, collision, false, tool)
            .SetCollisionCheckFlags(0, false, false, true)
            .SetCollisionAvoidanceMode(0, 1)
            .SetCheckSurface(0, CF::TransformPKBodyInfos(checkBodies, toMcs),
                             FacetParams(0.1, 15, 0.1, 15, FacetParamType_Default));
    }
    const DoubleValue safeGap = defaults.GetValue(g.SafeGap);
    if (fixture) {
        general.SetCollisionToolParts(1, false, false, true, tool)
            .SetCollisionCheckFlags(1, false, false, true)
            .SetCollisionAvoidanceMode(1, 1)
            .SetCheckSurface(1, CF::TransformPKBodyInfos(fixture->GetPKBodyInfos(), toMcs),
                             CF::GetFacetParams(static_cast<GeometryQuality>(g.GeometryQuality.GetValue()),
                                                ToleranceDegree::Coarsest),
                             safeGap);
    }

    general.SetCurrentMachiningType(s.ZigZag.GetValue() ? 1 : 0);
    general.SetCutTolerance(defaults.GetDefaultValue(s.CutTolerance).AsDoubleValue());
    general.SetStockRemain(defaults.GetValue(g.GlobalOffset));
    general.SetMaxStepover(defaults.GetValue(s.MaxStepover));

    const bool byDepthInUse = checker.Check(s.CalculateByDepth);
    const bool byDepth = s.CalculateByDepth.GetValue();
    const int layers = byDepthInUse && byDepth ? defaults.GetDefaultValue(s.LayersNumber).AsIntValue().GetValue()
                                               : s.LayersNumber.GetValue();
    const DoubleValue step = byDepthInUse && !byDepth ? defaults.GetDefaultValue(s.DepthStep).AsDoubleValue()
                                                      : s.DepthStep.GetValue();

    wireframe.GetMachiningAreaRoughingParams().SetFaceMillArea(
        g.ShapeBorder.GetValue() == static_cast<int>(FaceShapeBorder::Rectangle) ? 1 : 0);
    face.SetMachiningAngleAndStartCorner(parameters);
    wireframe.SetOptimalMachiningDirectionFlg(s.AutomaticOrientation.GetValue());
    wireframe.SetSingleCutFlg(s.SinglePass.GetValue());
    params.GetMultiCutsRoughParams().SetNumberOfRoughCuts(layers);
    params.GetMultiCutsRoughParams().SetRoughPassSpacing(step.GetValueAs(context.Units().GetUnit(step.GetUnitType())));

    MachiningRegimesConverter::ConvertMillingRegimes<FaceStrategy>(context, geoLib);

    ClearanceDefinition clearance;
    clearance.SetPart(part).SetMCS(mcs).SetStock(stock).SetSafetyZone(access.GetSafetyZone(true)).SetFixture(fixture);
    links.SetClearance(clearance).SetClearanceType(1);

    auto& aux = *parameters.AuxiliaryTransformation.Get();
    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    Milling::MillingAuxDefaultGetter<Wireframe::FaceStrategy>::TakeUsedEntryExit(approach);

    links.SetMillingEntryExit(&approach)
        .SetMillingClearance<MillingLinkFamily::WireframeAndPlunge>(aux.MovementLevel.Get())
        .SetLinkHandling<MillingLinkFamily::WireframeAndPlunge>(aux.Transition.Get())
        .SetMillingLinks<MillingLinkFamily::WireframeAndPlunge>(aux.ExtLeadInOut.Get(),
                                                               CF::GetMillingToolDiameter(&machining));
    return true;
}

void FaceConverter::CompleteToolPath(StrategyContext& context) {
    Milling::CompleteMillingStartAndEnd<FaceStrategy>(
        context, [](auto& parameters) -> auto& { return *parameters.AuxiliaryTransformation->EntryAndExit.Get(); });
}

}  // namespace Kavri::Cam::MW::Wireframe
