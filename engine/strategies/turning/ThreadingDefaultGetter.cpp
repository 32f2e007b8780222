#include "engine/strategies/turning/ThreadingDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/turning/TurningEnums.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/strategies/turning/ThreadCutterRules.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningRegimeDefaults.h"

#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Measure.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/TurningTools.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace Measure {

// A measuring context over model objects with a fixed flag set: the objects
// (a null one kept as null), one word given at construction, and a flag word
// whose low 32 bits are an integer and whose bits from 32 up are the flags.
template <class T>
class ContextT final : public Context {
public:
    ContextT(T* object, uint64_t word) : objects_{object}, word_(word) {}

    bool IsInteractive() const override { return false; }
    bool IsExact() const override { return true; }
    bool InDocumentUnits() const override { return true; }
    CKVObject* GetObject() const override { return objects_.empty() ? nullptr : objects_.front(); }
    uint64_t GetWord() const override { return word_; }
    int GetPrecisionMode() const override { return static_cast<int>((flags_ >> 33) & 3u); }
    int GetInteger() const override { return static_cast<int>(flags_ & 0xFFFFFFFFu); }
    int GetSelectionMode() const override { return static_cast<int>((flags_ >> 35) & 3u); }
    int GetObjectCount() const override { return static_cast<int>(objects_.size()); }
    CKVObject* const* GetObjects() const override { return objects_.data(); }
    bool IsTemporary() const override { return ((flags_ >> 32) & 1u) != 0; }

private:
    std::vector<T*> objects_;
    uint64_t word_;
    uint64_t flags_ = 0;
};

}  // namespace Measure

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<ThreadingStrategy>;

namespace {

using Kavri::Thread::Specifications::ThreadInfoEx;
using MeasuringContext = Measure::ContextT<CKVObject>;

// Opens the sheet measurer's surface properties to the getter.
class SheetMeasurerEx : public Measure::SheetMeasurer {
public:
    using Measure::SheetMeasurer::GetSurfaceProperty;
};

const SheetMeasurerEx& SheetMeasurer() {
    static const SheetMeasurerEx measurer;
    return measurer;
}

// The object's own measurer asked for the key, over a context of the object alone.
std::optional<double> MeasureByKey(CKVObject* object, const Measure::Key& key) {
    const Measure::IMeasurer* measurer = Measure::GetMeasurer(object);
    if (!measurer) return std::nullopt;
    MeasuringContext context(object, 0);
    return measurer->Measure(key, context).GetValue();
}

// The method of a conical thread's measured end: the larger end when the
// cutting direction and the cone's side differ, the smaller when they agree.
int ConeMethod(bool differ) { return differ ? Measure::kConeLargerEndDiameter : Measure::kConeSmallerEndDiameter; }

// A thread without a specification entry (none, or the all-zero identifier).
bool HasNoSpecification(const ThreadInfoEx& info) { return !info.sizeEntry || info.sizeEntry->IsNull(); }

// What the picked element is, for the thread's values.
struct Element {
    SelectableObject* object = nullptr;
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
    e.object = object;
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

namespace {

// The thread of a threaded hole, read from the faces of the body it lies on;
// empty for any other object or when a piece is missing.
ThreadInfoEx getThreadInfo(CKvw32Doc& document, SelectableObject* object) {
    auto* hole = dynamic_cast<Hole3D*>(object);
    if (!hole) return {};
    const auto holes = Algorithms::ThreadHole3DHelper::GetThreadHolesBodyInfo(&document);
    const auto mapped = holes.find(hole->GetObjectID());
    if (mapped == holes.end()) return {};
    CKvw32Doc* holeDocument = hole->GetDocumentPtr() ? hole->GetDocumentPtr() : &document;
    for (const CKVBodyRepresentation* representation : holeDocument->GetObjectsOf<CKVBodyRepresentation>()) {
        if (!representation || representation->GetObjectID() != mapped->second) continue;
        std::set<int> faces;
        const GeometricBody* body =
            Algorithms::ThreadHole3DHelper::GetActualGeometricBodyWithThreadHoleFaces(hole, representation, faces);
        if (!body) return {};
        for (const int face : faces)
            if (auto info = Algorithms::ThreadHole3DHelper::GetThreadInfoEx(body, face)) return *info;
        return {};
    }
    return {};
}

// The smaller and larger end diameters (metres) of the threaded hole's
// conical thread face; (0, 0) when there is none.
std::pair<double, double> getThreadHoleConeDiameters(SelectableObject* object) {
    auto* hole = dynamic_cast<Hole3D*>(object);
    if (!hole) return {0.0, 0.0};
    const std::set<FaceParentOperationKey> keys{FaceParentOperationKey::FromIdentifier(hole->GetObjectID().GetValue())};
    const FindFacesByOperation finder(hole->GetDocumentPtr(), true);
    KVM::SSE::Matrix4d instance = KVM::SSE::Matrix4d::IDENTITY;

    auto* top = dynamic_cast<SelScnObj*>(hole->GetTopOperation(true));
    if (!top) return {0.0, 0.0};
    const kv3d::SolidProp solids = top->Solids(0);
    if (solids.Count() == 0 || !*solids.begin()) return {0.0, 0.0};
    const GeometricBody& first = **solids.begin();
    const int body = first.GetInstance(instance);
    instance = first.GetTransform();
    if (body == PK_ENTITY_null) return {0.0, 0.0};

    std::set<int> faces;
    finder.RunByIdentification(body, keys, faces);
    if (faces.empty()) return {0.0, 0.0};
    const GeometricBody* threadBody = *solids.begin();  // the first solid as shown

    std::pair<double, double> diameters{0.0, 0.0};
    for (const int face : faces) {
        MeasuringContext context(hole, 0);
        const auto larger = SheetMeasurer().GetSurfaceProperty(face, instance, context, Measure::kConeLargerEndDiameter);
        const auto smaller = SheetMeasurer().GetSurfaceProperty(face, instance, context, Measure::kConeSmallerEndDiameter);
        if (larger.GetValue() && smaller.GetValue() && Algorithms::ThreadHole3DHelper::GetThreadInfoEx(threadBody, face))
            diameters = {*smaller.GetValue(), *larger.GetValue()};
    }
    return diameters;
}

}  // namespace

std::optional<std::pair<double, double>> ThreadingDefaultGetter::ConeEndDiameters(Machining& machining) {
    auto root = ThreadingStrategy::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const Element element = Classify(geometry.Element.GetObjectInfo(*machining.GetDocument()).object,
                                     geometries.GetMCS(true));
    std::pair<double, double> ends{0.0, 0.0};
    auto measure = [&](SelectableObject* face) {
        const auto smaller = MeasureByKey(face, Measure::Key(Measure::kConeSmallerEndDiameter));
        const auto larger = MeasureByKey(face, Measure::Key(Measure::kConeLargerEndDiameter));
        if (smaller && larger) ends = {*smaller, *larger};
    };
    if (element.threadedHole) {
        ends = getThreadHoleConeDiameters(element.object);
    } else if (element.thread) {
        const auto& faces = element.thread->GetThreadProp().GetFaces();
        if (!faces.empty()) measure(Reference3D2D::GetObjectByPointer(&faces.front()));
    } else if (element.cone) {
        measure(element.object);
    }
    if (!(ends.first > 0.0) || !(ends.second - ends.first > 1e-9)) return std::nullopt;
    return ends;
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
    // The direction the thread is cut in: the one the cutter fixes, else the one held.
    const int cutting = UsedCuttingDirection(machining);
    const bool right = cutting == 1;
    // The conical direction counts only on a thread marked conical; any other
    // is measured with the direction a new machining holds, whatever is stored.
    const int conical = geometry.UseConicalThread.GetValue() ? geometry.ConicalThread.GetValue()
                                                             : static_cast<int>(ConicalThreadType::Right);
    const bool differ = cutting != conical;
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };

    if (is(geometry.Diameter)) {
        const auto inUnit = [&](double metres) { return RoundedTo(MetresInUnitOf(metres, geometry.Diameter), 0.001); };
        if (element.threadedHole) {
            const ThreadInfoEx info = getThreadInfo(GetDocument(), element.object);
            if (HasNoSpecification(info))
                if (const auto measured = MeasureByKey(element.object, Measure::Key(L"d")))
                    return RoundedTo(DoubleValue(*measured, geometry.Diameter.GetValue().GetUnit()), 0.001);
            if (!Tools2::IsTaperedThreadStandard(info.standard)) return inUnit(info.diameter);
            // A thread on no conical face has no end diameters (0): the rules
            // below decide, as for a thread without faces.
            const auto [smaller, larger] = getThreadHoleConeDiameters(element.object);
            if (const double measured = differ ? larger : smaller; measured > 0.0) return inUnit(measured);
        }
        if (element.thread) {
            const auto& properties = element.thread->GetThreadProp();
            if (!Tools2::IsTaperedThreadStandard(properties.GetStandardId()))
                return RoundedTo(InUnitOf(properties.GetSpecDiameter(), geometry.Diameter), 0.001);
            // A thread without faces has nothing to measure: the rules below decide.
            const auto& faces = properties.GetFaces();
            if (!faces.empty())
                if (const auto measured = MeasureByKey(Reference3D2D::GetObjectByPointer(&faces.front()),
                                                       Measure::Key(ConeMethod(differ))))
                    return inUnit(*measured);
        }
        std::optional<double> metres;
        if (element.circularEdge) metres = std::abs(box.coord[3] - box.coord[0]);
        else if (element.cylinder) metres = 2.0 * element.radius;
        else if (element.straight) {
            if (std::abs(box.coord[0] - box.coord[3]) < kTol) metres = std::abs(2.0 * box.coord[0]);
            else metres = differ ? 2.0 * box.coord[3] : 2.0 * box.coord[0];
        } else if (element.cone) {
            metres = MeasureByKey(element.object, Measure::Key(ConeMethod(differ)));
        }
        if (!metres && element.point && std::abs(element.pointX) >= kTol) metres = std::abs(2.0 * element.pointX);
        return metres ? inUnit(*metres) : RoundedTo(DescriptorDefault(geometry.Diameter), 0.001);
    }
    if (is(geometry.Axis)) {
        if (element.point) return MetresInUnitOf(element.pointZ, geometry.Axis);
        if (!element.any) return DescriptorDefault(geometry.Axis);
        return MetresInUnitOf(right ? box.coord[5] : box.coord[2], geometry.Axis);
    }
    if (is(geometry.ThreadLength)) {
        if (!element.any || element.point || element.circularEdge) return DescriptorDefault(geometry.ThreadLength);
        if (element.threadedHole) {
            const ThreadInfoEx info = getThreadInfo(GetDocument(), element.object);
            if (HasNoSpecification(info))
                if (const auto measured = MeasureByKey(element.object, Measure::Key(L"length")))
                    return DoubleValue(*measured, geometry.ThreadLength.GetValue().GetUnit());
            return MetresInUnitOf(info.length, geometry.ThreadLength);
        }
        if (element.thread) return InUnitOf(element.thread->GetThreadProp().GetLength(), geometry.ThreadLength);
        return MetresInUnitOf(box.coord[5] - box.coord[2], geometry.ThreadLength);
    }
    if (is(geometry.Pitch)) {
        // A threaded hole gives its pitch only when its thread follows a
        // standard's size entry.
        if (element.threadedHole) {
            const ThreadInfoEx info = getThreadInfo(GetDocument(), element.object);
            if (HasNoSpecification(info)) return DescriptorDefault(geometry.Pitch);
            return MetresInUnitOf(info.pitch, geometry.Pitch);
        }
        if (element.thread) return InUnitOf(element.thread->GetThreadProp().GetSpecStep(), geometry.Pitch);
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
        // The depth tables are in millimetres, whatever unit the pitch is held in.
        const DoubleValue stored = geometry.Pitch.GetValue();
        const DoubleValue pitch = stored.IsFromSource() ? (*this)(geometry.Pitch).AsDoubleValue() : stored;
        const auto depth = ThreadDepthFor(InMillimetres(pitch), geometry.ThreadProfileAngle.GetValue());
        return RoundedTo(depth ? InUnitOf(Millimetres(*depth), geometry.ThreadDepth) : DescriptorDefault(geometry.ThreadDepth),
                         1e-6);
    }
    if (is(fits.ProcessingDiameter)) {
        const DoubleValue stored = geometry.Diameter.GetValue();
        return stored.IsFromSource() ? (*this)(geometry.Diameter) : VariantValue(stored);
    }
    // A turn feeds one pitch: a plain number of millimetres per turn.
    if (is(fits.TurnFeed)) return DoubleValue(InMillimetres(GetValue(geometry.Pitch)));
    if (is(fits.RapidFeed)) return RapidFeedDefault(fits);
    const VariantValue auxiliary = TurningAuxDefaultGetter<ThreadingStrategy>(machining)(parameter);
    if (auxiliary.IsValid()) return auxiliary;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::Turning
