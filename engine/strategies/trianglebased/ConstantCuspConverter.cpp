#include "engine/strategies/trianglebased/ConstantCuspConverter.h"

#include "engine/convert/ClearanceDefinition.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HeightParamsConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/MeshConverter.h"
#include "engine/convert/NurbsConverter.h"
#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/milling/MillingStartEndCompletion.h"
#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"
#include "engine/strategies/trianglebased/MeshConversion.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/trianglebased/RoughConverter.h"
#include "engine/task/MovementSequencePasses.h"
#include "engine/task/StartEndPointPasses.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Stages.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"

#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::TriangleBased {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace CF = ConverterFunctions;
namespace Algo = Kavri::Cam::Algorithms;

namespace {
constexpr int kMesh = 0, kUVCurves = 1, kAngles = 2;
constexpr int kParallelPasses = 0, kSpiral = 2;
constexpr int kPartSource = 0;
constexpr int kUserContact = 4;
constexpr int kSectionLead = 4, kArcLead = 0;
constexpr int kTopStart = 2, kBottomStart = 3, kAutoStart = 4;
// Restarted control wires are rebuilt with the kernel's curve-to-wire token.
constexpr int kRestartWireToken = 23461;

enum ControlMode : int { kAuto = 0, kPerpendicularCurve, kParallelCurve, kParallelSurface, kBetweenCurves, kBetweenSurfaces };


// A copy of the body with its faces turned the other way; the copy unreversed
// when the kernel refuses, none when it cannot be copied.
kvpk::UniqueEntityPtr<int> ReversedCopy(int body) {
    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(body);
    if (copy && PK_BODY_reverse_orientation(copy.get()) != PK_ERROR_no_errors)
        kvpk::concurrency::Manager::flushLastError(true);
    return copy;
}

// The converters one constant-cusp conversion writes through.
class Converter : public MeshStrategyConverters {
public:
    using MeshStrategyConverters::MeshStrategyConverters;

    Machining& GetMachining() const { return *GetContext().GetMachining(); }
    Matrix4d ToMcs() const {
        return CF::GetLcs(DirectGeometryAccessor(&GetMachining().GetGeometrySet()).GetMCS(true)).GetMapFromGlobal();
    }

    Converter& ConvertAreaElements();
    void ConvertControlGeometry(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor> items, int& mode);
    void ConvertGroupingSurfaces();
    Converter& SetDriveSurfaces(const CollectedBodies& collected);
    Converter& SetSlopeAngles(const DoubleValue& first, const DoubleValue& second);
    Converter& SetStrategyImprove(int value);

private:
    mwMeshArray EdgeSurfaces(std::vector<std::shared_ptr<TargetElementParametersAccessor>>& items, int i, bool fillFirst);
    mwCurvArray CurvesOfItem(std::vector<std::shared_ptr<TargetElementParametersAccessor>>& items, int& i,
                             const std::map<int, std::pair<int, kvpk::SharedEntityPtr>>& runs);
};

Converter& Converter::ConvertAreaElements() {
    Machining& machining = GetMachining();
    auto parameters = ConstantCuspStrategy::GetParameters(machining);
    auto& geometry = *parameters.Geometry.Get();
    auto areas = geometry.AreaElements.GetCollection();
    if (geometry.MachiningGeometry.GetValue() == kUVCurves || !areas || begin(areas) == end(areas)) return *this;
    ConstantCuspChecker checker(machining);
    const bool isMesh = geometry.MachiningGeometry.GetValue() == kMesh;
    GetMachParam().Set2dContainmentFlg(true);
    mwSharedMiscParams& misc = Mesh().GetSharedMiscParams();
    const bool contact = isMesh && geometry.PointContact.GetValue() == 1;
    misc.SetContainmentBoundaryMode(contact ? 1 : 0);
    int common = geometry.CommonBorder.GetValue();
    SetCommonBorder(misc, common, geometry.CommonBorderOffset.GetValueAs(KVUnits::Millimeter));
    const bool directionUsed = checker(geometry.DirectionArea);
    misc.SetContainmentTrimmingCriteria(isMesh && (!directionUsed || geometry.DirectionArea.GetValue() != 0) ? 1 : 0);

    const LCSystem& lcs = CF::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
    const Matrix4d toMcs = lcs.GetMapFromGlobal();
    const double r = CF::GetMillingToolDiameter(&machining).GetValueAs(KVUnits::Meter) / 2.0;
    const bool invert = isMesh && directionUsed && geometry.DirectionArea.GetValue() == 1;
    double c = geometry.CommonBorderOffset.GetValueAs(KVUnits::Meter);
    if (invert) misc.SetInvertContainmentAreaFlg(true), common = 1, c = 0.0;
    CKvw32Doc& document = DocumentOf(machining);

    if (contact) {
        std::vector<PKBodyInfo> bodies;
        for (const auto& area : areas) {
            if (!area) continue;
            const GenericObjectInfo info = area->Element.GetObjectInfo(document);
            PKBodyInfo filled;
            if (CF::FillCurveOrProfile(info, filled))
                bodies.push_back(filled);
            else
                for (const PKBodyInfo& body : ToVector(GeometryHelper::GetBodyInfosEnum(info))) bodies.push_back(body);
        }
        GetGeoLib().SetContactBoundarySurfaces(MeshConverter::ToMeshArray(
            CF::TransformPKBodyInfos(Sequence(bodies), toMcs),
            CF::GetFacetParams(static_cast<GeometryQuality>(geometry.GeometryQuality.GetValue()), ToleranceDegree::Fine)));
        return *this;
    }

    mwCurvArray containment;
    const ContainmentWireContext step{r, toMcs, lcs.GetZAxis(), !isMesh, &curves, &containment};
    AddAreaContainment(step, areas, document, invert, common, c);
    GetGeoLib().Set2dContainmentCurves(containment);
    return *this;
}

// The kernel takes edge surfaces as meshes: the item's bodies (a filled curve
// or profile when asked and possible), reversed copies for a reversed item,
// faceted in the MCS.
mwMeshArray Converter::EdgeSurfaces(std::vector<std::shared_ptr<TargetElementParametersAccessor>>& items, int i,
                                    bool fillFirst) {
    const GenericObjectInfo info = items[i]->Element.GetObjectInfo(DocumentOf(GetMachining()));
    std::vector<PKBodyInfo> bodies;
    PKBodyInfo filled;
    if (fillFirst && CF::FillCurveOrProfile(info, filled))
        bodies.push_back(filled);
    else
        bodies = ToVector(GeometryHelper::GetBodyInfosEnum(info));
    if (items[i]->Reverse.GetValue())
        for (PKBodyInfo& body : bodies)
            if (kvpk::UniqueEntityPtr<int> copy = ReversedCopy(body.body.GetEntity()))
                body.body = kvpk::SharedEntityPtr(std::move(copy));
    return MeshConverter::ToMeshArray(CF::TransformPKBodyInfos(Sequence(bodies), ToMcs()),
                                      CF::GetFacetParams(static_cast<GeometryQuality>(ConstantCuspStrategy::GetParameters(GetMachining()).Geometry->GeometryQuality.GetValue()), ToleranceDegree::Finest));
}

mwCurvArray Converter::CurvesOfItem(std::vector<std::shared_ptr<TargetElementParametersAccessor>>& items, int& i,
                                    const std::map<int, std::pair<int, kvpk::SharedEntityPtr>>& runs) {
    mwCurvArray out;
    const Matrix4d toMcs = ToMcs();
    if (auto run = runs.find(i); run != runs.end()) {
        AddControlCurves(run->second.second.GetEntity(), Matrix4d::IDENTITY, toMcs, false, 0.0, curves, out);
        i = run->second.first;
        return out;
    }
    auto& item = *items[i];
    const GenericObjectInfo info = item.Element.GetObjectInfo(DocumentOf(GetMachining()));
    const bool reverse = item.Reverse.GetValue();
    std::vector<double> starts;
    for (const auto& start : item.StartPoints.GetCollection())
        if (start) starts.push_back(start->Value.GetValueAs(KVUnits::Meter));
    const bool profile = dynamic_cast<Profile2Dto3D*>(info.object) != nullptr;
    if (profile || (info.object && info.object->AsIdentify())) {
        std::vector<kvpk::UniqueEntityPtr<int>> wires;
        if (profile)
            wires = Algo::WireOutlineCalculator::Get(*dynamic_cast<Profile2Dto3D*>(info.object));
        else if (auto wire = Algo::WireOutlineCalculator::Get(*info.object->AsIdentify()))
            wires.push_back(std::move(wire));
        for (size_t j = 0; j < wires.size(); ++j)
            AddControlCurves(wires[j].get(), Matrix4d::IDENTITY, toMcs, reverse, j < starts.size() ? starts[j] : 0.0,
                             curves, out);
        return out;
    }
    for (const PKBodyInfo& body : ToVector(GeometryHelper::GetBodyInfosEnum(info)))
        AddControlCurves(body.body.GetEntity(), body.placement, toMcs, reverse, 0.0, curves, out);
    return out;
}

void Converter::ConvertControlGeometry(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor> control,
                                       int& mode) {
    Machining& machining = GetMachining();
    CKvw32Doc& document = DocumentOf(machining);
    const auto runs = CF::GetJoinedEdges(control, document);
    std::vector<std::shared_ptr<TargetElementParametersAccessor>> items;
    for (const auto& item : control.GetCollection()) items.push_back(item);
    const int count = static_cast<int>(items.size());

    // The kinds of the items and whether each is closed.
    int n = 0;
    std::map<int, std::vector<bool>> closed;
    for (int i = 0; i < count; ++i) {
        const GenericObjectInfo info = items[i]->Element.GetObjectInfo(document);
        const int kind = static_cast<int>(CF::GetElemType(info));
        if (kind == -1) continue;
        ++n;
        bool flag = true;
        if (kind == 4 || kind == 5) {
            flag = CF::CheckClosedStateElement(info.object, ClosedState::AnyClosed);
        } else if (kind == 8) {
            if (auto run = runs.find(i); run != runs.end()) {
                kvpk::WireAccessor wire(run->second.second.GetEntity());
                Vector3d a, b;
                unsigned char isClosed = 0;
                flag = wire.AskEnds(a, b, isClosed) && isClosed != 0;
                closed[kind].push_back(flag);
                i = run->second.first;
                continue;
            }
            flag = CF::CheckClosedStateElement(info.object, ClosedState::AnyClosed);
        }
        closed[kind].push_back(flag);
    }
    if (mode == kAuto && n >= 1) {
        if (n >= 3) {
            mode = kParallelCurve;
        } else if (n == 2) {
            bool all = true;
            for (const auto& [kind, flags] : closed)
                for (bool f : flags) all = all && f;
            mode = all ? kBetweenSurfaces : kBetweenCurves;
        } else {
            const auto& [kind, flags] = *closed.begin();
            const bool flag = flags.front();
            if (kind == 4) mode = flag ? kParallelSurface : kPerpendicularCurve;
            else if (kind == 5 || kind == 8) mode = flag ? kParallelCurve : kPerpendicularCurve;
            else if (kind == 6 || kind == 1) mode = kParallelSurface;
            else mode = kParallelCurve;
        }
    }
    if (count == 0) return;
    const Matrix4d toMcs = ToMcs();
    const auto bodiesOf = [&](int i) {
        return ToVector(GeometryHelper::GetBodyInfosEnum(items[i]->Element.GetObjectInfo(document)));
    };
    switch (mode) {
    case kPerpendicularCurve: {
        mwCurvArray lead;
        const GenericObjectInfo info = items[0]->Element.GetObjectInfo(document);
        if (auto* profile = dynamic_cast<Profile2Dto3D*>(info.object)) {
            for (auto& wire : Algo::WireOutlineCalculator::Get(*profile))
                AddControlCurves(wire.get(), Matrix4d::IDENTITY, toMcs, false, 0.0, curves, lead);
        } else if (auto run = runs.find(0); run != runs.end()) {
            AddControlCurves(run->second.second.GetEntity(), Matrix4d::IDENTITY, toMcs, false, 0.0, curves, lead);
        } else {
            for (const PKBodyInfo& body : bodiesOf(0))
                AddControlCurves(body.body.GetEntity(), body.placement, toMcs, items[0]->Reverse.GetValue(), 0.0, curves,
                                 lead);
        }
        if (lead.Size() > 0) GetGeoLib().SetLeadCurve(lead.GetCurve(0));
        break;
    }
    case kParallelCurve: {
        mwCurvArray edges;
        for (int i = 0; i < count; ++i) edges.AddCurves(CurvesOfItem(items, i, runs));
        GetGeoLib().SetEdgeCurves(edges);
        break;
    }
    case kParallelSurface:
        GetGeoLib().SetSingleEdgeSurfaces(EdgeSurfaces(items, 0, false));
        break;
    case kBetweenCurves: {
        int found = 0;
        for (int i = 0; i < count && found < 2; ++i) {
            mwCurvArray array = CurvesOfItem(items, i, runs);
            if (array.Size() == 0) continue;
            if (found == 0) GetGeoLib().SetUpperEdgeCurve(array.GetCurve(0));
            else GetGeoLib().SetLowerEdgeCurve(array.GetCurve(0));
            ++found;
        }
        break;
    }
    case kBetweenSurfaces:
        GetGeoLib().SetUpperEdgeSurfaces(EdgeSurfaces(items, 0, true));
        if (count > 1) GetGeoLib().SetLowerEdgeSurfaces(EdgeSurfaces(items, 1, true));
        break;
    default: break;
    }
}

void Converter::ConvertGroupingSurfaces() {
    Machining& machining = GetMachining();
    auto parameters = ConstantCuspStrategy::GetParameters(machining);
    auto& strategy = *parameters.Strategy.Get();
    auto references = strategy.GroupingSurfaces.GetCollection();
    if (!references || begin(references) == end(references)) return;
    const LCSystem& lcs = CF::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true));
    const Matrix4d toMcs = lcs.GetMapFromGlobal();
    const Vector3d z = lcs.GetZAxis();
    Mesh().SetConstantCuspDriveCurvesFlg(true);
    mwCurvArray drive;
    const auto addWire = [&](int wire) {
        TransformPkBodyByMatrix(wire, &toMcs, 1e-6);
        if (auto converted = curves.ConvertWires(wire, false, false)) drive.AddCurves(*converted);
    };
    for (const GenericObjectInfo& info : CF::ConvertModelRefValues(strategy.GroupingSurfaces, DocumentOf(machining))) {
        if (auto* profile = dynamic_cast<Profile2Dto3D*>(info.object)) {
            for (auto& wire : Algo::WireOutlineCalculator::Get(*profile)) {
                kvpk::SharedEntityPtr oriented = Algo::GetOrientedWire(wire.get(), z, false);
                if (oriented.GetEntity()) addWire(oriented.GetEntity());
            }
        } else if (const IdentifyElem* element = info.object ? info.object->AsIdentify() : nullptr) {
            kvpk::UniqueEntityPtr<int> outline = Algo::WireOutlineCalculator::Get(*element);
            if (!outline) continue;
            kvpk::UniqueEntityPtr<int> wire;
            constexpr int kFace = 3;
            if (element->GetType() == kFace) {
                // A face's loops, outer ones counter-clockwise about Z, holes clockwise.
                Algo::PlanarWireNestedTree tree(outline.get());
                Algo::OrientedNestedWireCollector collector(z);
                if (tree.IsValid() && collector.CollectAll(tree))
                    wire = kvpk::UniqueEntityPtr<int>(collector.ReleaseWireBody(false, true));
            }
            if (!wire) {
                kvpk::SharedEntityPtr oriented = Algo::GetOrientedWire(outline.get(), z, false);
                if (oriented.GetEntity()) wire = CopyPkEntity(oriented.GetEntity());
            }
            if (wire) addWire(wire.get());
        } else {
            for (const PKBodyInfo& body : ToVector(GeometryHelper::GetBodyInfosEnum(info))) {
                kvpk::UniqueEntityPtr<int> outline = Algo::WireOutlineCalculator::Get(body.body.GetEntity(), body.placement);
                if (!outline) continue;
                kvpk::SharedEntityPtr oriented = Algo::GetOrientedWire(outline.get(), z, false);
                addWire(oriented.GetEntity() ? oriented.GetEntity() : outline.get());
            }
        }
    }
    GetGeoLib().SetDriveCurves(drive);
}

Converter& Converter::SetDriveSurfaces(const CollectedBodies& collected) {
    if (collected.Bodies.empty()) return *this;
    mwSurfArray surfaces;
    for (const PkBodyInfoAllowance& body : collected.Bodies)
        if (auto converted = curves.ConvertBody(body.BodyInfo.body.GetEntity(), &body.BodyInfo.placement))
            for (const mwSurface& surface : converted->GetSurfaces()) surfaces.AddSurface(surface);
    GetGeoLib().SetDriveSurfArray(surfaces);
    return *this;
}

Converter& Converter::SetSlopeAngles(const DoubleValue& first, const DoubleValue& second) {
    mwShallowAndSteepAreaParams& slopes = Mesh().GetShallowAndSteepAreaParams();
    const double a = first.GetValueAs(GetAngleUnit()), b = second.GetValueAs(GetAngleUnit());
    if (first.IsValueLess(second))
        slopes.SetMachiningAreaType(0), slopes.SetSlopeAngles(a, b);
    else
        slopes.SetMachiningAreaType(1), slopes.SetSlopeAngles(b, a);
    return *this;
}

Converter& Converter::SetStrategyImprove(int value) {
    mwTriangleMeshBasedTpCalcParams& mesh = Mesh();
    switch (value) {
    case 0: mesh.SetAdaptivePassesFlg(false), mesh.SetTrimAdaptivePassesFlg(false), mesh.SetPerpendicularFlg(false); break;
    case 1: mesh.SetAdaptivePassesFlg(false), mesh.SetTrimAdaptivePassesFlg(false), mesh.SetPerpendicularFlg(true); break;
    case 2: mesh.SetAdaptivePassesFlg(true), mesh.SetTrimAdaptivePassesFlg(false), mesh.SetPerpendicularFlg(false); break;
    case 3: mesh.SetAdaptivePassesFlg(true), mesh.SetTrimAdaptivePassesFlg(true), mesh.SetPerpendicularFlg(false); break;
    default: break;
    }
    return *this;
}

// The corner the parallel passes start from, by the sector of the angle
// (degrees, within -180..180) and the one-way direction.
int StartCorner(double b, bool climb) {
    int c = 0;
    if (45 - 1e-8 < b && b < 135 + 1e-8) c = 1;
    else if (-45 + 1e-8 < b && b < 45 - 1e-8) c = 2;
    else if (-135 - 1e-8 < b && b < -45 + 1e-8) c = 3;
    if (climb) c = (c + 1) % 4;
    static constexpr int kCorner[] = {2, 3, 1, 0};
    return kCorner[c];
}

double NormalisedAngle(double a) {
    while (a - 180.0 > 1e-8) a -= 360.0;
    while (a + 180.0 < -1e-8) a += 360.0;
    return a;
}
}  // namespace

void AddControlCurves(int wire, const Matrix4d& placement, const Matrix4d& toMcs, bool reverse, double start,
                      NurbsConverter& curves, mwCurvArray& target) {
    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(wire);
    if (!copy) return;
    const Matrix4d moved = placement * toMcs;
    TransformPkBodyByMatrix(copy.get(), &moved, 1e-6);
    if (start <= -1e-8 || start >= 1e-8) {
        kvpk::WireAccessor accessor(copy.get());
        const double total = accessor.FindLength();
        std::vector<PK_CURVE_t> headCurves, tailCurves;
        std::vector<PK_INTERVAL_t> headIntervals, tailIntervals;
        if (accessor.CutGeometryByLength(start, total, false, headCurves, headIntervals) &&
            accessor.CutGeometryByLength(0.0, start, false, tailCurves, tailIntervals)) {
            headCurves.insert(headCurves.end(), tailCurves.begin(), tailCurves.end());
            headIntervals.insert(headIntervals.end(), tailIntervals.begin(), tailIntervals.end());
            if (kvpk::UniqueEntityPtr<int> restarted = JoinCurvesToWire(headCurves, headIntervals, kRestartWireToken))
                copy = std::move(restarted);
        }
    }
    std::unique_ptr<mwCurvArray> converted = curves.ConvertWires(copy.get(), false, false);
    if (!converted) return;
    if (!reverse) {
        target.AddCurves(*converted);
        return;
    }
    // Reversed as a chain: last curve first, each running the other way.
    const auto& list = converted->GetCurves();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        mwCurve curve = *it;
        curve.Reverse();
        target.AddCurve(curve);
    }
}

CollectedBodies CollectBodyInfoAllowances(const BodySelection& selection) {
    CollectedBodies out;
    bool partCheck = selection.CollectCheckBodies && !selection.UseReverseFlags && selection.MachiningPart;
    for (size_t i = 0; i < selection.Geometries.size(); ++i) {
        const CamGeometryAllowance& g = selection.Geometries[i];
        const int kind = static_cast<int>(g.Geometry.GetType());
        if (kind == 4 || kind == 5) partCheck = false;
        const GenericObjectInfo info = g.Geometry.GetInfo();
        std::vector<PKBodyInfo> records;
        PKBodyInfo filled;
        if (kind != 2 && kind != 3 && CF::FillCurveOrProfile(info, filled)) {
            records.push_back(filled);
        } else {
            records = g.Geometry.GetPkInfos();
            if (selection.UseReverseFlags && i < selection.ReverseFlags.size() && selection.ReverseFlags[i])
                for (PKBodyInfo& record : records)
                    if (kvpk::UniqueEntityPtr<int> copy = ReversedCopy(record.body.GetEntity()))
                        record.body = kvpk::SharedEntityPtr(std::move(copy));
        }
        for (const PKBodyInfo& record : records) out.Bodies.push_back({record, g.Allowance});

        if (selection.CollectCheckBodies && CF::IsFace(info)) {
            bool hasParent = false;
            for (const CamGeometryAllowance& other : selection.Geometries)
                if (&other != &g && CF::IsParent(info, other.Geometry.GetInfo())) hasParent = true;
            const IdentifyElem* element = info.object ? info.object->AsIdentify() : nullptr;
            if (!hasParent && element && element->GetBody()) {
                PKBodyInfo body;
                if (element->GetBody()->getInstanceAux(body.body, body.placement) &&
                    FindSameBodyInfo(out.CheckBodies.begin(), out.CheckBodies.end(), body) == out.CheckBodies.end())
                    out.CheckBodies.push_back(body);
            }
        }
    }
    if (partCheck)
        for (const CamGeometryAllowance& g : MakePartGeometryAllowances(*selection.MachiningPart, {}, std::nullopt)) {
            const int kind = static_cast<int>(g.Geometry.GetType());
            if (kind == 4 || kind == 5) continue;
            for (const PKBodyInfo& body : g.Geometry.GetPkInfos()) out.CheckBodies.push_back(body);
        }
    return out;
}

bool ConstantCuspConverter::ConvertOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Converter converter(context, geoLib);
    mw5axParams& params = converter.GetMachParam();
    params.GetToolAxisControlParams().SetCurOutputType(2);
    MeshConversionModel<ConstantCuspStrategy, ConstantCuspChecker, ConstantCuspDefaultGetter> model(context);
    auto& [machining, tool, access, parameters, geometry, strategy, checker, defaults, part, mcs, toMcs] = model;
    if (!tool) return false;

    auto& aux = *parameters.AuxiliaryTransformation.Get();
    const auto inUse = [&model](const BaseParameterAccessor& p) { return model.checker(p); };
    Stock* stock = access.GetStock(true);
    Fixture* fixture = geometry.UseFixture.GetValue() ? access.GetFixture(true) : nullptr;

    const int machiningGeometry = geometry.MachiningGeometry.GetValue();
    const bool uv = machiningGeometry == kUVCurves;
    const bool profileTool = uv && strategy.ToolPointContact.GetValue() == kUserContact &&
                             !(tool->GetLogic() && tool->GetLogic()->GetUID() == Tools2::ShapedMillLogic::UID);
    if (machiningGeometry == kMesh || machiningGeometry == kAngles) {
        params.GetTpCalcMethodsParams().SetMethod(1);
    } else if (uv) {
        params.GetTpCalcMethodsParams().SetMethod(0);
        mwAxisDefinition axis(0, 1);
        axis.SetBasePointAndDirection({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0});
        params.GetToolAxisControlParams().SetContactPointAndOrientation(axis);
    }
    std::optional<DoubleValue> noDiameter;
    converter.ConvertAreaElements().general.SetTool(tool, profileTool, false, noDiameter);

    // Values the kernel cannot take as stored, stored as it takes them.
    if (geometry.UseStock.GetValue() && !stock) geometry.UseStock.SetValue(false);
    if (machiningGeometry != kMesh) {
        strategy.PassForm.SetValue(kParallelPasses);
        auto& leads = *aux.LeadInOut.Get();
        for (auto* lead : {&leads.LeadIn, &leads.LeadOut})
            if ((*lead)->Type.GetValue() == kSectionLead) (*lead)->Type.SetValue(kArcLead);
    }
    if (uv && (strategy.InitialMachiningPosition.GetValue() == kTopStart ||
               strategy.InitialMachiningPosition.GetValue() == kBottomStart))
        strategy.InitialMachiningPosition.SetValue(kAutoStart);
    const bool useStock = geometry.UseStock.GetValue() && stock;

    const auto quality = static_cast<GeometryQuality>(geometry.GeometryQuality.GetValue());
    const FacetParams fine = CF::GetFacetParams(quality, ToleranceDegree::Finest);
    const FacetParams coarse = CF::GetFacetParams(quality, ToleranceDegree::Coarsest);
    if (useStock) converter.meshes.SetStockDefinition(CF::TransformPKBodyInfos(stock->GetPKBodyInfos(), toMcs), coarse);

    // Allowance.
    AllowanceData allowance{0, DoubleValue(0.0), DoubleValue(0.0), DoubleValue(0.0)};
    bool fromSource =
        SetGlobalAllowance(geometry, inUse, defaults, converter.general, allowance, DoubleValue(0.0));
    if (inUse(geometry.RadialOffset)) {
        const DoubleValue r = defaults.GetValue(geometry.RadialOffset);
        const DoubleValue a = defaults.GetValue(geometry.AxialOffset);
        fromSource = geometry.RadialOffset.GetValue().IsFromSource();
        converter.general.SetRadialAxialStockRemain(r, a);
        allowance = AllowanceData{1, DoubleValue(0.0), a, r};
    }
    const std::vector<CString> excluded = SplitIds(geometry.ExcludedGeometries.GetValue());

    // Bodies.
    BodySelection selection;
    selection.CollectCheckBodies = geometry.GougeCheck.GetValue() || geometry.CollisionControl.GetValue();
    selection.UseReverseFlags = uv;
    selection.MachiningPart = part;
    CKvw32Doc& document = DocumentOf(machining);
    if (geometry.SourceGeometry.GetValue() == kPartSource) {
        const std::vector<CamGeometryWrap> targets = ConstantCuspStrategyAux::GetTargetElements(machining);
        selection.Geometries = fromSource ? MakeGeometryAllowances(targets, part, std::nullopt)
                                          : MakeGeometryAllowances(targets, allowance);
        selection.ReverseFlags.assign(selection.Geometries.size(), false);
    } else {
        selection.Geometries = MakeGeometryAllowances(
            CamGeometryWrap::Create(CF::ConvertModelRefValues(geometry.Elements, document)), allowance);
        for (const auto& item : geometry.Elements.GetCollection())
            selection.ReverseFlags.push_back(item && item->Reverse.GetValue());
    }
    CollectedBodies collected = CollectBodyInfoAllowances(selection);
    for (PKBodyInfo& body : collected.CheckBodies) body.placement = body.placement * toMcs;
    TransformBodyInfoAllowances(collected.Bodies, toMcs);

    // Drive geometry and collision checks.
    const bool gouge = geometry.GougeCheck.GetValue();
    const bool collision = geometry.CollisionControl.GetValue();
    if (uv) {
        converter.SetDriveSurfaces(collected).general.SetToolContactPoint(strategy.ToolPointContact.GetValue());
        converter.general.SetCollisionAvoidanceMode(0, 0)
            .SetCollisionToolParts(0, gouge, collision, false, tool)
            .SetCollisionCheckFlags(0, true, false, false);
        if (selection.CollectCheckBodies) {
            if (part)
                for (const PKBodyInfo& body : ToVector(part->GetPKBodyInfos())) {
                    const CString id = KVObjectID(static_cast<uint32_t>(body.ownerId)).toString();
                    if (std::find(excluded.begin(), excluded.end(), id) != excluded.end()) continue;
                    PKBodyInfo moved = body;
                    moved.placement = moved.placement * toMcs;
                    collected.CheckBodies.push_back(moved);
                }
            if (part || !collected.CheckBodies.empty()) {
                converter.general.SetCollisionAvoidanceMode(2, 0)
                    .SetCollisionToolParts(2, gouge, collision, false, tool)
                    .SetCollisionCheckFlags(2, false, false, true)
                    .SetCheckSurface(2, Sequence(collected.CheckBodies), FacetParams(0.01, 15, 0.01, 15, FacetParamType_Default),
                                     geometry.GlobalOffset.GetValue(), std::nullopt);
            }
        }
    } else {
        converter.meshes.SetMachiningSurfaces(Sequence(BodiesOf(collected.Bodies)), fine);
        if (selection.CollectCheckBodies && !collected.CheckBodies.empty()) {
            converter.general.SetCheckSurface(0, Sequence(collected.CheckBodies), fine, std::nullopt, std::nullopt)
                .SetCollisionToolParts(0, gouge, collision, false, tool)
                .SetCollisionAvoidanceMode(0, 1)
                .SetCollisionCheckFlags(0, false, true, true);
        }
    }

    // Fixture.
    const DoubleValue safeGap = defaults.GetValue(geometry.SafeGap);
    if (fixture) {
        const auto bodies = CF::TransformPKBodyInfos(fixture->GetPKBodyInfos(), toMcs);
        const FacetParams facets = uv && collision ? CF::GetFacetParams() : coarse;
        if (uv) {
            converter.general.SetCollisionToolParts(1, false, false, true, tool)
                .SetCollisionAvoidanceMode(1, 0)
                .SetCollisionCheckFlags(1, false, false, true)
                .SetCheckSurface(1, bodies, facets, safeGap, std::nullopt);
        } else {
            converter.meshes.SetFixtures(bodies, safeGap, facets);
        }
    }

    // Control geometry: an automatic mode is resolved for the kernel only.
    int controlMode = geometry.ControlGeometryMode.GetValue();
    if (inUse(geometry.ControlGeometry)) converter.ConvertControlGeometry(geometry.ControlGeometry, controlMode);

    mwTriangleMeshBasedTpCalcParams& mesh = converter.Mesh();
    const int passForm = strategy.PassForm.GetValue();
    if (inUse(strategy.PassForm) && passForm == kSpiral) params.SetCurMachType(2);
    if (inUse(strategy.ZigZag)) converter.general.SetCurrentMachiningType(strategy.ZigZag.GetValue() ? 1 : 0);
    if (inUse(strategy.MaxStepover)) converter.general.SetMaxStepover(defaults.GetValue(strategy.MaxStepover));
    if (inUse(strategy.InitialMachiningPosition)) {
        static constexpr int kCutOrder[] = {1, 2, 3, 4, 0};
        const int position = strategy.InitialMachiningPosition.GetValue();
        if (position >= 0 && position <= 4) params.SetCurCutOrder(kCutOrder[position]);
    }
    if (inUse(strategy.Reverse)) params.SetReverseCutsFlg(strategy.Reverse.GetValue());
    mesh.GetShallowAndSteepAreaParams().SetShallowAndSteepAreaFlg(geometry.UseLimitAngle.GetValue());

    if (uv) {
        static constexpr int kCutType[] = {0, 1, 3, 6, 2, 5};
        if (controlMode >= 0 && controlMode <= 5) params.SetCurCutType(kCutType[controlMode]);
    } else if (machiningGeometry == kAngles) {
        mesh.SetPattern(6);
    } else if (machiningGeometry == kMesh) {
        mesh.SetPattern(passForm == kParallelPasses ? 1 : 4);
    }

    converter.general.SetCutTolerance(defaults.GetDefaultValue(strategy.CutTolerance).AsDoubleValue())
        .SetStockCheckFlag(useStock);

    // Heights.
    converter.heights.SetHeightsType(true);
    {
        DoubleValue top = CompoundModelRefModel(document, false, [&parameters] { return *parameters.Geometry->MaxZ.Get(); })
                              .GetTotalOffset(mcs);
        DoubleValue bottom =
            CompoundModelRefModel(document, false, [&parameters] { return *parameters.Geometry->MinZ.Get(); })
                .GetTotalOffset(mcs);
        if (!inUse(geometry.MinZ) || geometry.MinZ->Numeric.GetValue().IsFromSource())
            bottom = defaults(geometry.MinZ).AsDoubleValue();
        if (!inUse(geometry.MaxZ) || geometry.MaxZ->Numeric.GetValue().IsFromSource())
            top = defaults(geometry.MaxZ).AsDoubleValue();
        if (inUse(strategy.MultiPassesNumber)) {
            const int n = strategy.MultiPassesNumber.GetValue();
            mesh.SetMultiPencilFlg(n > 1);
            if (n > 1) mesh.SetNumberOfCuts(n - 1);
        }
        // Without a part there is no local allowance data to defer to.
        DoubleValue lift = Millimetres(0.0);
        const bool localAllowances = geometry.PartAllowance.GetIntValue().IsFromSource() && part &&
                                     !part->GetAllowanceProp().IsAllDataSame();
        if (!localAllowances) {
            const DoubleValue v = geometry.PartAllowance.GetValue() == 0 ? defaults.GetValue(geometry.GlobalOffset)
                                                                         : defaults.GetValue(geometry.AxialOffset);
            if (v.GetValue() > 1e-8) lift = v;
        }
        converter.heights.SetEndHeight(bottom - lift);
        converter.heights.SetStartHeight(top + lift);
    }

    // Slope band.
    if (inUse(geometry.FirstLimitAngle)) {
        converter.SetSlopeAngles(geometry.FirstLimitAngle.GetValue(), geometry.SecondLimitAngle.GetValue());
    } else if (machiningGeometry == kMesh && passForm != kParallelPasses && geometry.MachiningBoundary.GetValue() == 0) {
        auto areas = geometry.AreaElements.GetCollection();
        auto grouping = strategy.GroupingSurfaces.GetCollection();
        if ((!areas || begin(areas) == end(areas)) && (!grouping || begin(grouping) == end(grouping))) {
            mesh.GetShallowAndSteepAreaParams().SetShallowAndSteepAreaFlg(true);
            mesh.GetShallowAndSteepAreaParams().SetMachiningAreaType(0);
            mesh.GetShallowAndSteepAreaParams().SetSlopeAngles(0.0, 90.0);
        }
    }
    if (inUse(geometry.StockAllowedExpansion) && stock)
        converter.general.SetStockDefinitionTolerance(geometry.StockAllowedExpansion.GetValue());

    // Strategy settings.
    if (inUse(geometry.MachiningBoundary)) {
        const int boundary = geometry.MachiningBoundary.GetValue();
        mesh.SetSilhouetteContainmentFlg(boundary != 0);
        static constexpr int kCreation[] = {-1, 2, 4, 0, 1, 3};
        if (boundary >= 1 && boundary <= 5) mesh.SetSilhouetteContainmentCreationType(kCreation[boundary]);
    }
    if (inUse(geometry.BoundaryOffset)) mesh.SetSilhouetteStockRemain(geometry.BoundaryOffset.GetValueAs(KVUnits::Millimeter));
    if (inUse(strategy.Layers)) {
        auto& layers = *strategy.Layers.Get();
        const int n = layers.LayersNumber.GetValue();
        mwMultiCutsRoughParams& multi = params.GetMultiCutsRoughParams();
        multi.SetMultiCutsFlg(n > 1);
        if (n > 1) {
            multi.SetNumberOfRoughCuts(uv ? n : n - 1);
            multi.SetRoughPassSpacing(layers.DepthStep.GetValueAs(context.LinearUnits()));
            const int order = strategy.OrderSlices.GetValue();
            if (order == 0) multi.SetSortType(1);
            if (order == 1) multi.SetSortType(0);
        }
    }
    if (inUse(strategy.DirectionPasses)) {
        static constexpr int kMachType[] = {0, 1, 3, 4};
        const int direction = strategy.DirectionPasses.GetValue();
        if (direction >= 0 && direction <= 3) params.SetCurMachType(kMachType[direction]);
    }
    if (inUse(strategy.OrderPasses)) converter.general.SetMachiningAreaMode(strategy.OrderPasses.GetValue() == 0 ? 0 : 1);
    if (inUse(strategy.CutSide)) {
        const int side = strategy.CutSide.GetValue();
        if (side >= 0 && side <= 2) mesh.GetProjectCurvesParams().SetOffsetDirection(side);
    }
    if (inUse(strategy.PassesNumberOutside))
        mesh.SetRightDirNumberOfCutsFlg(true), mesh.SetRightDirNumberOfCuts(strategy.PassesNumberOutside.GetValue());
    if (inUse(strategy.PassesNumberInside))
        mesh.SetLeftDirNumberOfCutsFlg(true), mesh.SetLeftDirNumberOfCuts(strategy.PassesNumberInside.GetValue());
    if (inUse(strategy.GroupingSurfaces)) converter.ConvertGroupingSurfaces();
    if (inUse(strategy.MachiningAngleInYX)) {
        const double angle = NormalisedAngle(strategy.MachiningAngleInYX.GetValueAs(KVUnits::Degree));
        converter.general.SetParallelMachiningAngle(DoubleValue(angle, KVUnits::Degree));
        if (!uv) mesh.SetParallelCutsStartCorner(StartCorner(angle, strategy.OneWayMachiningDirection.GetValue() == 0));
    }
    if (inUse(strategy.MultiPassesOnFullWidthCut))
        mesh.SetMultiPassesOnFullWidthCutFlg(strategy.MultiPassesOnFullWidthCut.GetValue());
    if (inUse(strategy.DepthStep)) {
        mesh.GetMachiningAreaRoughingParams().SetDepthStep(strategy.DepthStep.GetValueAs(KVUnits::Millimeter));
        mesh.GetMachiningAreaRoughingParams().SetDepthStepMode(0);
    }

    // Steep regions.
    if (strategy.ProcessSteepRegion.GetValue()) {
        if (inUse(strategy.StrategyImprove)) converter.SetStrategyImprove(strategy.StrategyImprove.GetValue());
        if (inUse(strategy.MinStep))
            mesh.SetMinStepover(strategy.MaxStepover.GetValueAs(context.LinearUnits()) *
                                strategy.MinStep.GetValue().GetValue() / 100.0);
        if (inUse(strategy.DetectionThresholdDistance))
            mesh.SetDetectionThresholdDistance(strategy.DetectionThresholdDistance.GetValueAs(context.LinearUnits()));
        if (inUse(strategy.PassExtension)) mesh.SetPassExtension(strategy.PassExtension.GetValueAs(context.LinearUnits()));
    }
    if (!inUse(strategy.PassForm) || passForm != kParallelPasses)
        converter.general.SetOneWayDirection(strategy.OneWayMachiningDirection.GetValue(), false);
    mesh.SetArcFitFactorFlg(strategy.ArcInterpolation.GetValue());
    mesh.SetArcFitLinksFlg(strategy.ArcInterpolation.GetValue());
    if (inUse(strategy.ArcFitTolerance)) mesh.SetArcFitFactor(strategy.ArcFitTolerance.GetValue().GetValue());

    // Regimes, clearance and links.
    MachiningRegimesConverter::ConvertMillingRegimes<ConstantCuspStrategy>(context, geoLib);
    ClearanceDefinition clearance;
    clearance.SetPart(part).SetMCS(mcs).SetStock(geometry.UseStock.GetValue() ? stock : nullptr)
        .SetSafetyZone(access.GetSafetyZone(true)).SetFixture(fixture);
    if (inUse(geometry.StockAllowedExpansion)) clearance.SetStockAllowance(geometry.StockAllowedExpansion.GetValue());
    if (inUse(geometry.SafeGap)) clearance.SetFixtureAllowance(safeGap);
    if (uv) {
        std::vector<SelectableObject*> objects;
        for (const GenericObjectInfo& info : CF::ConvertModelRefValues(geometry.Elements, document))
            objects.push_back(info.object);
        if (!objects.empty())
            clearance.SetMinimalHeight(CF::GetMinMaxZFromGeometry(nullptr, nullptr, objects, CF::GetLcs(mcs), std::nullopt).second);
    }
    auto& approach = *aux.EntryAndExit->ApproachRetract.Get();
    Milling::MillingAuxDefaultGetter<TriangleBased::ConstantCuspStrategy>::TakeUsedEntryExit(approach);
    converter.links.SetClearance(clearance)
        .SetClearanceType(1)
        .SetMillingEntryExit(&approach)
        .SetMillingClearance<MillingLinkFamily::ConstantCusp>(aux.MovementLevel.Get())
        .SetLinkHandling<MillingLinkFamily::ConstantCusp>(aux.Transition.Get(), strategy.PassForm.GetValue())
        .SetMillingLinks<MillingLinkFamily::ConstantCusp>(aux.ExtLeadInOut.Get(), CF::GetMillingToolDiameter(&machining),
                                                          strategy.PassForm.GetValue());
    return true;
}

void ConstantCuspConverter::CompleteToolPath(StrategyContext& context) {
    Milling::CompleteMillingStartAndEnd<ConstantCuspStrategy>(
        context, [](auto& parameters) -> auto& { return *parameters.AuxiliaryTransformation->EntryAndExit.Get(); });
}

}  // namespace Kavri::Cam::MW::TriangleBased
