#include "engine/strategies/milling/MillingAuxModel.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Kavri::Cam::MW::Milling {

namespace CF = ConverterFunctions;
using KVM::SSE::Vector3d;

DoubleValue BoxTop(const PK_BOX_s& box) { return Metres(box.coord[5]); }

void RaiseTo(Height& running, const Height& candidate) {
    if (candidate && (!running || running->IsValueLess(*candidate))) running = candidate;
}

Height HighestOf(std::initializer_list<Height> heights) {
    Height highest;
    for (const Height& h : heights) RaiseTo(highest, h);
    return highest;
}

DoubleValue LevelBound(const DoubleValue& gap, const DoubleValue& height) {
    return gap + Millimetres(std::ceil(height.GetValueAs(KVUnits::Millimeter.GetUnit())));
}

std::vector<CString> SplitIdentifiers(const CString& text) {
    std::vector<CString> ids = SplitString(text, CString(L";"));
    std::erase_if(ids, [](const CString& id) { return id.IsEmpty(); });
    return ids;
}

std::vector<ElementRecord> PartElementRecords(const Part& part, const std::vector<CString>& excluded, bool excludeById) {
    std::vector<CamGeometryWrap> geometries = CamGeometryWrap::Create(part);
    if (excludeById) CF::ExcludeGeometryByID(geometries, excluded);
    const auto& referenced = part.GetReferencedObjects();
    std::vector<ElementRecord> records;
    for (const CamGeometryWrap& geometry : geometries) {
        DoubleValue axial = Metres(0.0), radial = Metres(0.0);
        for (size_t i = 0; i < referenced.size(); ++i) {
            if (!(geometry == referenced[i])) continue;
            const PartAllowanceData& data = part.GetAllowanceProp().GetFinalAllowanceData(static_cast<int>(i));
            if (data.GetType() == 0) {
                axial = radial = data.GetCommonAllowance();
            } else {
                axial = data.GetAxialAllowance();
                radial = data.GetRadialAllowance();
            }
            break;
        }
        records.emplace_back(geometry, axial, radial);
    }
    return records;
}

Height OwnerTop(const CamGeometryWrap& geometry, const LCSystem& lcs) {
    const GenericObjectInfo info = geometry.GetInfo();
    if (!info.object) return std::nullopt;
    const IdentifyElem* element = info.object->AsIdentify();
    if (!element) return std::nullopt;
    const auto type = element->GetIdentifyType();
    if (type != IdentifyType::Loop && type != IdentifyType::Face) return std::nullopt;
    return BoxTop(CF::GetNABox(info.GetGeometryOwner(), lcs));
}

bool HasExtent(const SelectableObject* object) {
    const SelScnObj* scene = object ? object->AsSelScnObj() : nullptr;
    double box[6];
    return scene && scene->GetBox(box, false);
}

std::optional<Vector3d> GetSelectedObjectPoint(SelectableObject* object) {
    if (!object) return std::nullopt;
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(object)) return point->GetPoint();
    Vector3d p;
    if (CF::GetVertexPoint(object, p) || CF::GetEdgePoint(object, p)) return p;
    return std::nullopt;
}

VariantValue GetSelectedObjectCoordinate(SelectableObject* object, int axis, const LCSystem& lcs,
                                         const DoubleValue& current) {
    if (!object) return current;
    Vector3d p;
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(object)) {
        p = point->GetPoint();
    } else if (object->AsIdentify()) {
        if (!CF::GetVertexPoint(object, p)) return {};
    } else if (const auto* zone = dynamic_cast<const SafetyZone*>(object)) {
        const LCSystem system = zone->GetGeomLCS(false);
        p = system.GetOrigin();
        Vector3d position;
        bool complete = true;
        for (int a = 0; a < 3 && complete; ++a) {
            kvaux::RealParameter value;
            complete = zone->GetBaseProp().GetVarPosition(static_cast<kvmath::CartesianCoord>(a), value);
            if (complete) position[a] = value.GetValueAs(KVUnits::Meter.GetUnit());
        }
        if (complete) p = position;
    } else {
        return {};
    }
    return Metres(lcs.GetMapToGlobal().Inverse().TransformPoint(p)[axis]);
}

namespace {
DoubleValue WithUnit(const kvaux::RealParameter& value) {
    return DoubleValue(value.GetValue(), kvtypes::Unit::Find(value.GetUnitId()));
}
}  // namespace

// The marker size parameter is a plain number of millimetres, as sizes are
// given; the zone keeps its size with a unit.
DoubleValue ZoneMarkerSize(const SafetyZone& zone) {
    const DoubleValue size = WithUnit(zone.GetPointProp().GetVisualSize());
    return DoubleValue(size.HasUnit() ? size.GetValueAs(KVUnits::Millimeter) : size.GetValue());
}

// The zone keeps its colour as 0xRRGGBB; the parameter holds it as the colour
// select reads it, red + green x 256 + blue x 65536.
IntValue ZoneColor(const SafetyZone& zone) {
    const std::uint32_t rgb = zone.GetBaseProp().GetColor();
    const std::uint32_t red = (rgb >> 16) & 0xFFu, green = (rgb >> 8) & 0xFFu, blue = rgb & 0xFFu;
    return IntValue(static_cast<int>(red | (green << 8) | (blue << 16)));
}

IntValue ZoneSymbol(const SafetyZone* zone) {
    constexpr int kSquare = 1;
    if (!zone) return IntValue(kSquare);
    const int style = zone->GetPointProp().GetDrawStyle() & 0xFF;
    return IntValue(style >= 1 && style <= 8 ? style - 1 : kSquare);
}

DoubleValue ZoneTransparency(const SafetyZone& zone) { return DoubleValue(zone.GetPlaneProp().GetTransparency()); }
DoubleValue ZonePlaneLength(const SafetyZone& zone) { return WithUnit(zone.GetPlaneProp().GetPlaneLength()); }
DoubleValue ZonePlaneWidth(const SafetyZone& zone) { return WithUnit(zone.GetPlaneProp().GetPlaneWidth()); }

DoubleValue ZoneExtentFromModel(const Part* part, const Fixture* fixture, const LCSystem& lcs, int axis) {
    if (!part && !fixture) return Millimetres(50.0);
    const auto extent = [axis](const PK_BOX_s& box) { return box.coord[axis + 3] - box.coord[axis]; };
    double e = 0.0;
    if (part) e = extent(Algorithms::NABoxCalculator::Get(*part, lcs));
    if (fixture) e = part ? std::max(e, extent(Algorithms::NABoxCalculator::Get(*fixture, lcs)))
                          : extent(Algorithms::NABoxCalculator::Get(*fixture, lcs));
    return Millimetres(e * 1.2 * 1000.0);
}

}  // namespace Kavri::Cam::MW::Milling
