#include "engine/strategies/turning/CutOffStrategyAux.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr double kFloatEpsilon = 1.1920928955078125e-7;

bool Parallel(const KVM::SSE::Vector3d& n, const KVM::SSE::Vector3d& a) {
    const double ln = n.Length(), la = a.Length();
    if (ln < kFloatEpsilon || la < kFloatEpsilon) return true;
    const KVM::SSE::Vector3d c = n.Cross(a);
    const double limit = ln * la * kFloatEpsilon;
    return std::abs(c.x) < limit && std::abs(c.y) < limit && std::abs(c.z) < limit;
}
}  // namespace

std::vector<CamGeometryWrap> CutOffStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    if (!part) return {};
    const KVM::SSE::Vector3d reference = ConverterFunctions::GetLcs(mcs).yAxis;
    std::vector<CamGeometryWrap> elements = CamGeometryWrap::Create(*part);
    std::erase_if(elements, [&](const CamGeometryWrap& element) {
        const int kind = static_cast<int>(element.GetType());
        if (kind >= 0 && kind <= 3) return false;
        const auto normal = element.GetNormal();
        return !normal || normal->Length() < 1e-8 || !Parallel(*normal, reference);
    });
    return elements;
}

std::vector<CamGeometryWrap> GetTurningTargetElements(Machining& machining, int sourceGeometry,
                                                      const ModelRefParameterAccessor& element,
                                                      const CString& excludedGeometries) {
    if (sourceGeometry != 0) return CamGeometryWrap::Create(std::vector<GenericObjectInfo>{element.GetObjectInfo(DocumentOf(machining))});
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    std::vector<CamGeometryWrap> elements =
        CutOffStrategyAux::GetGeometriesFromPart(geometries.GetPart(true), geometries.GetMCS(true));
    ConverterFunctions::ExcludeGeometryByID(elements, SplitString(excludedGeometries, CString(L";")));
    return elements;
}

CutOffParametersAccessor GetCutOffParameters(Machining& machining) {
    return CutOffParametersAccessor(&machining.GetParameters());
}

std::vector<CamGeometryWrap> CutOffStrategyAux::GetTargetElements(Machining& machining) {
    auto root = GetCutOffParameters(machining);
    auto& geometry = *root.Geometry.Get();
    return GetTurningTargetElements(machining, geometry.SourceGeometry.GetValue(), geometry.Element,
                                    geometry.ExcludedGeometries.GetValue());
}

}  // namespace Kavri::Cam::MW::Turning
