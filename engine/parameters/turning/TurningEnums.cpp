#include "engine/parameters/turning/TurningEnums.h"

#include "engine/parameters/EnumDescriptorSets.h"
#include "engine/parameters/TranslateKey.h"

#include <initializer_list>
#include <vector>

namespace Kavri::Cam::MW::Turning {
namespace {
constexpr const wchar_t* kParametersDomain = L"KavriCAM:MW.Turning.Parameters";
// The feed lists and the contour strategies' own lists.
constexpr const wchar_t* kFeedDomain = L"KavriCAM:MW.Turning";

// Each value's text is the translation of domain + "." + list + "." + value.
std::shared_ptr<EnumDescriptors> BuildList(const wchar_t* domain, const wchar_t* name,
                                           std::initializer_list<MW::Enums::EnumValueSpec> values) {
    std::vector<EnumDescriptor> entries;
    entries.reserve(values.size());
    for (const auto& v : values)
        entries.emplace_back(CString(v.name), TranslateKey(CString(domain) + L"." + name + L"." + v.name), IntValue(v.value));
    return std::make_shared<EnumDescriptors>(CString(name), CString(domain), std::move(entries));
}
}  // namespace

namespace Enums {

std::shared_ptr<EnumDescriptors> GetMovementSequenceTypeDescriptors() {
    static const auto list = BuildList(kParametersDomain, L"MovementSequenceType", {{0, L"X_Z"}, {1, L"Z_X"}, {2, L"XZ"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetMovementCoordTypeDescriptors() {
    static const auto list = BuildList(kParametersDomain, L"MovementCoordType", {{0, L"Absolute"}, {1, L"Incremental"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetLeadInOutInheritedDescriptors() {
    static const auto list = BuildList(kParametersDomain, L"LeadInOutInherited",
                                       {{0, L"AsDefaultLeadIn"}, {1, L"AsDefaultLeadOut"}, {2, L"User"}});
    return list;
}

}  // namespace Enums

std::shared_ptr<EnumDescriptors> GetPlungeFeedRateParamsDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"PlungeFeedRateParams", {{0, L"Value"}, {1, L"Percent"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetProcessFeedRateParamsDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"ProcessFeedRateParams", {{0, L"Value"}, {1, L"Percent"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetRapidFeedParamsDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"RapidFeedParams", {{0, L"Accelerated"}, {1, L"Value"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetCuttingSideTypeDescriptors() {
    static const auto list =
        BuildList(kFeedDomain, L"CuttingSideType", {{0, L"Auto"}, {1, L"Outside"}, {2, L"Inside"}, {3, L"Face"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetGrooveCuttingSideDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"GrooveCuttingSide", {{0, L"Diameter"}, {1, L"Face"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetGrooveStrategyTypeDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"GrooveStrategyType", {{0, L"Groove"}, {1, L"Profile"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetOffsetFormTypeDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"OffsetFormType", {{0, L"Part"}, {1, L"Stock"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetRoughPathsTypeDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"RoughPathsType", {{0, L"Axial"}, {1, L"Radial"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetRemoveCuspsTypeDescriptors() {
    static const auto list =
        BuildList(kFeedDomain, L"RemoveCuspsType", {{0, L"AfterEachLayer"}, {1, L"AfterAllLayers"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetThreadingStrategyTypeDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"ThreadingStrategyType", {{0, L"Inside"}, {1, L"Outside"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetProcessingMethodTypeDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"ProcessingMethodType", {{0, L"EqualDepth"}, {1, L"EqualArea"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetConicalThreadTypeDescriptors() {
    static const auto list = BuildList(kFeedDomain, L"ConicalThreadType", {{0, L"Left"}, {1, L"Right"}});
    return list;
}

}  // namespace Kavri::Cam::MW::Turning
