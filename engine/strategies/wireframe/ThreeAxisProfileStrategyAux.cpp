#include "engine/strategies/wireframe/ThreeAxisProfileStrategyAux.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/ModelObject.h"

#include <algorithm>
#include <set>

namespace Kavri::Cam::MW::Wireframe {
namespace {
// The host object kinds that carry drive curves: loops, workplanes, paths, profiles.
const std::set<int> kDriveObjectTypes{GR_Loop, GR_Workplane, GR_Path3D, GR_Profile3D};

// The same quantity expressed in millimetres.
DoubleValue ConvertedToMillimetres(const DoubleValue& value) { return Millimetres(InMillimetres(value)); }
}  // namespace

std::vector<CamGeometryWrap> ThreeAxisProfileStrategyAux::GetGeometriesFromPart(
    Part* part, std::vector<AllowanceData>& allowances, const std::vector<CString>& excludedKeys) {
    std::vector<CamGeometryWrap> result;
    if (!part) return result;
    const DoubleValue zero(0.0, KVUnits::Millimeter.GetUnit());
    for (size_t i = 0; i < part->GetReferencedObjects().size(); ++i) {
        const GenericObjectInfo& record = part->GetReferencedObjects()[i];
        if (!record.object || !kDriveObjectTypes.contains(record.object->GetGroupType())) continue;
        const CString key = GetObjectIdString(record);
        if (std::find(excludedKeys.begin(), excludedKeys.end(), key) != excludedKeys.end()) continue;
        CamGeometryWrap& wrap = result.emplace_back(record);
        for (GeometricBody* body : part->SolidsByRefObj(record)) {
            PKBodyInfo info;
            info.placement = KVM::SSE::Matrix4d::IDENTITY;
            if (!body || !body->getInstanceAux(info.body, info.placement)) continue;
            wrap.AddPkInfo(info);
        }
        // Each returned geometry's allowance is that of its own index among the part's objects.
        const PartAllowanceData& data = part->GetAllowanceProp().GetFinalAllowanceData(static_cast<int>(i));
        AllowanceData allowance;
        if (data.GetType() == 0) {
            allowance = {0, ConvertedToMillimetres(data.GetCommonAllowance()), zero, zero};
        } else {
            allowance = {1, zero, ConvertedToMillimetres(data.GetAxialAllowance()),
                         ConvertedToMillimetres(data.GetRadialAllowance())};
        }
        allowances.push_back(allowance);
    }
    return result;
}

std::vector<CamGeometryWrap> ThreeAxisProfileStrategyAux::GetGeometriesFromPart(Part* part) {
    std::vector<AllowanceData> allowances;
    return GetGeometriesFromPart(part, allowances, {});
}

}  // namespace Kavri::Cam::MW::Wireframe
