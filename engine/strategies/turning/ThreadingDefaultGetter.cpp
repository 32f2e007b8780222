#include "engine/strategies/turning/ThreadingDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "engine/strategies/turning/ThreadingStrategyTraits.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningRegimeDefaults.h"

#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/TurningTools.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<ThreadingStrategy>;

namespace {

// What the picked element is, for the thread's values.
struct Element {
    bool point = false, straight = false, circularEdge = false, cylinder = false, cone = false;
    double pointX = 0, pointZ = 0;  // metres in the MCS
    double radius = 0;              // of a cylindrical face, metres
    PK_BOX_s box{};                 // metres in the MCS
    bool any = false;
    // A thread or threaded hole feature picked as the thread, and which.
    const ThreadFeatureBase* thread = nullptr;
    bool threadedHole = false;
};

int EdgeCurveClass(PK_ENTITY_t edge) {
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_CLASS_t klass = 0;
    if (PK_EDGE_ask_curve(edge, &curve) != PK_ERROR_no_errors || PK_ENTITY_ask_class(curve, &klass) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return 0;
    }
    return klass;
}

Element Classify(SelectableObject* object, MCS* mcs) {
    Element e;
    if (!object) return e;
    e.any = true;
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    e.box = ConverterFunctions::GetNABox(object, lcs);
    const auto pointAt = [&](const KVM::SSE::Vector3d& global) {
        const KVM::SSE::Vector3d local = lcs.GlobalToLocal(global);
        e.point = true;
        e.pointX = local[0];
        e.pointZ = local[2];
    };
    if (auto* point = dynamic_cast<Point2Dto3D*>(object)) {
        pointAt(point->GetPoint());
        return e;
    }
    if (const auto* feature = dynamic_cast<const ThreadFeatureBase*>(object)) {
        e.thread = feature;
        e.threadedHole = dynamic_cast<const Hole3D*>(object) != nullptr;
        return e;
    }
    const IdentifyElem* identified = object->AsIdentify();
    if (!identified) return e;
    switch (identified->GetIdentifyType()) {
        case IdentifyType::Vertex: {
            KVM::SSE::Vector3d p;
            if (ConverterFunctions::GetVertexPoint(object, p)) pointAt(p);
            break;
        }
        case IdentifyType::Edge: {
            const int klass = EdgeCurveClass(identified->GetEntityTag());
            e.circularEdge = klass == PK_CLASS_circle;
            e.straight = klass == PK_CLASS_line;
            break;
        }
        case IdentifyType::Face: {
            const kvpk::FaceInfo face(identified->GetEntityTag());
            if (face.GetSurfaceClass() == PK_CLASS_cyl) {
                e.cylinder = true;
                PK_CYL_sf_t cylinder{};
                if (PK_CYL_ask(face.GetSurface(), &cylinder) == PK_ERROR_no_errors) e.radius = cylinder.radius;
                else kvpk::concurrency::Manager::flushLastError(true);
            } else if (face.GetSurfaceClass() == PK_CLASS_cone) {
                e.cone = true;
            }
            break;
        }
        default: break;
    }
    return e;
}

double Rounded(double value, double unit) { return std::round(value / unit) * unit; }

// A length in metres as a value in the unit of the parameter's stored value.
DoubleValue MetresInUnitOf(double metres, const DoubleParameterAccessor& parameter) {
    return InUnitOf(Metres(metres), parameter);
}

DoubleValue DescriptorDefault(const DoubleParameterAccessor& parameter) {
    DoubleValue value = *parameter.GetParameterDescriptor()->GetDefaultValue()->AsDouble();
    value.SetFromSource(false);
    return value;
}

DoubleValue RoundedTo(DoubleValue value, double unit) {
    value.SetValue(Rounded(value.GetValue(), unit));
    return value;
}

}  // namespace

std::optional<double> ThreadingDefaultGetter::ThreadDepthFor(double pitch, int profileAngle) {
    if (profileAngle == 60) return pitch * 0.541265877;
    if (profileAngle == 55) return pitch * 0.640327;
    if (profileAngle == 30) {
        double clearance = 1.0;
        if (pitch <= 1.5 + kTol) clearance = 0.15;
        else if (pitch <= 5 + kTol) clearance = 0.25;
        else if (pitch <= 12 + kTol) clearance = 0.5;
        return 0.5 * pitch + clearance;
    }
    return std::nullopt;
}

VariantValue ThreadingDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = ThreadingStrategy::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& fits = *root.MachiningRegimes.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    const Element element = Classify(geometry.Element.GetObjectInfo(GetDocument()).object, mcs);
    const PK_BOX_s& box = element.box;
    const bool right = geometry.CuttingDirection.GetValue() == 1;
    const bool differ = geometry.CuttingDirection.GetValue() != geometry.ConicalThread.GetValue();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };

    if (is(geometry.Diameter)) {
        std::optional<double> metres;
        if (element.thread) {
            // A tapered thread's diameters need the host's cone measurements,
            // which this build does not have: it takes the default.
            const auto& info = element.thread->GetThreadProp().GetInfo();
            if (!Tools2::IsTaperedThreadStandard(info.standard) && info.diameter > 0.0) metres = info.diameter;
        } else if (element.circularEdge) metres = std::abs(box.coord[3] - box.coord[0]);
        else if (element.cylinder) metres = 2.0 * element.radius;
        else if (element.straight) {
            if (std::abs(box.coord[0] - box.coord[3]) < kTol) metres = std::abs(2.0 * box.coord[0]);
            else metres = differ ? 2.0 * box.coord[3] : 2.0 * box.coord[0];
        } else if (element.point && std::abs(element.pointX) >= kTol) {
            metres = std::abs(2.0 * element.pointX);
        }
        // The cone's end diameters need the host's thread measurements, which
        // this build does not have: a cone takes the default.
        const DoubleValue value =
            metres ? MetresInUnitOf(*metres, geometry.Diameter) : DescriptorDefault(geometry.Diameter);
        return RoundedTo(value, 0.001);
    }
    if (is(geometry.Axis)) {
        if (element.point) return MetresInUnitOf(element.pointZ, geometry.Axis);
        if (!element.any) return DescriptorDefault(geometry.Axis);
        return MetresInUnitOf(right ? box.coord[5] : box.coord[2], geometry.Axis);
    }
    if (is(geometry.ThreadLength)) {
        if (!element.any || element.point || element.circularEdge) return DescriptorDefault(geometry.ThreadLength);
        if (element.thread) {
            return MetresInUnitOf(element.thread->GetThreadProp().GetInfo().length, geometry.ThreadLength);
        }
        return MetresInUnitOf(box.coord[5] - box.coord[2], geometry.ThreadLength);
    }
    if (is(geometry.Pitch)) {
        // A threaded hole gives its pitch only when its thread follows a
        // standard's size entry.
        if (element.thread) {
            const auto& info = element.thread->GetThreadProp().GetInfo();
            if (element.threadedHole && !info.sizeEntry) return DescriptorDefault(geometry.Pitch);
            return MetresInUnitOf(info.pitch, geometry.Pitch);
        }
        Tool* tool = machining.GetTool().GetReferencedTool();
        if (!tool) return DescriptorDefault(geometry.Pitch);
        ToolLogics::ThreadCutterParametersAccessor cutter(&tool->GetParameters());
        const kvtypes::Unit* unit = geometry.Pitch.GetValue().GetUnit();
        if (cutter.PitchRange.GetValue()) return DoubleValue(cutter.MinPitch.GetValue().GetValue(), unit);
        const double a = Rounded(cutter.ProfileAngle.GetValue() * std::numbers::pi / 180.0, 0.01);
        const double s = cutter.Depth.GetValue().GetValue();
        return DoubleValue(std::floor(s * std::tan(a / 2.0) * 100.0) / 100.0, unit);
    }
    if (is(geometry.ThreadDepth)) {
        const DoubleValue stored = geometry.Pitch.GetValue();
        const double pitch = stored.IsFromSource() ? (*this)(geometry.Pitch).AsDoubleValue().GetValue() : stored.GetValue();
        const auto depth = ThreadDepthFor(pitch, geometry.ThreadProfileAngle.GetValue());
        const kvtypes::Unit* unit = geometry.ThreadDepth.GetValue().GetUnit();
        return RoundedTo(depth ? DoubleValue(*depth, unit) : DescriptorDefault(geometry.ThreadDepth), 1e-6);
    }
    if (is(fits.ProcessingDiameter)) {
        const DoubleValue stored = geometry.Diameter.GetValue();
        return stored.IsFromSource() ? (*this)(geometry.Diameter) : VariantValue(stored);
    }
    if (is(fits.TurnFeed)) return DoubleValue(GetValue(geometry.Pitch).GetValue());
    if (is(fits.RapidFeed)) return RapidFeedDefault(fits);
    const VariantValue auxiliary = TurningAuxDefaultGetter<ThreadingStrategy>(machining)(parameter);
    if (auxiliary.IsValid()) return auxiliary;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::Turning
