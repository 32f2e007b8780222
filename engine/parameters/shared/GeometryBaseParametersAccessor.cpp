#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// The height limits of a geometry start as 0 mm taken from source, in this
// type only; the compound model reference type keeps its own default.
std::unique_ptr<BaseValue> ZeroLevelFromSource() {
    auto value = std::make_unique<DoubleValue>(0.0);
    value->SetFromSource(true);
    value->SetUnit(KVUnits::Millimeter.GetUnit());
    return value;
}

GroupSpec GeometryBaseSpec() {
    return GroupSpec(L"GeometryBase", L"B5C7E80C-DFE1-4463-98D5-B2C255F15959",
        {GroupParam(L"04CBD402-FF6D-41EB-87FF-2CE4D250D459", L"MaxZ", &CompoundModelRefParametersAccessor::GetType),
         GroupParam(L"15D4B982-0815-4A5F-B2D3-6BC43C004C42", L"MinZ", &CompoundModelRefParametersAccessor::GetType),
         StringParam(L"D4355D88-B2FB-4195-9B01-70D5EC9C13AD", L"ExcludedGeometries", L""),
         EnumParam(L"78DAD368-4A56-463D-87F7-43988A6A9853", L"GeometryQuality",
                   static_cast<int>(MW::GeometryQuality::Standard), &GetGeometryQualityDescriptors)})
        .TakesOver(&GougeCollisionControlParametersAccessor::GetType)
        .Override({CString(L"MaxZ"), CString(L"Numeric")}, &ZeroLevelFromSource)
        .Override({CString(L"MinZ"), CString(L"Numeric")}, &ZeroLevelFromSource);
}
}  // namespace

// Its own 8 plus the version of each of its two compound model references.
uint32_t GeometryBaseParametersAccessor::GetVersion() {
    return CompoundModelRefParametersAccessor::GetVersion() + 8 + CompoundModelRefParametersAccessor::GetVersion();
}

KAVRI_DEFINE_PARAMETER_GROUP(GeometryBaseParametersAccessor, GeometryBaseSpec)

}  // namespace Kavri::Cam::MW
