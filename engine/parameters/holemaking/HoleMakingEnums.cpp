#include "engine/parameters/holemaking/HoleMakingEnums.h"

#include "engine/parameters/EnumDescriptorSets.h"
#include "engine/parameters/TranslateKey.h"

#include <initializer_list>
#include <vector>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr const wchar_t* kDrillingDomain = L"KavriCAM:MW.HoleMaking.Drilling";
constexpr const wchar_t* kThreadMillingDomain = L"KavriCAM:MW.HoleMaking.ThreadMilling";

std::shared_ptr<EnumDescriptors> BuildList(const wchar_t* domain, const wchar_t* name,
                                           std::initializer_list<Enums::EnumValueSpec> values) {
    std::vector<EnumDescriptor> entries;
    entries.reserve(values.size());
    for (const auto& v : values)
        entries.emplace_back(CString(v.name), TranslateKey(CString(domain) + L"." + name + L"." + v.name),
                             IntValue(v.value));
    return std::make_shared<EnumDescriptors>(CString(name), CString(domain), std::move(entries));
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetHoleDepthTypeDescriptors() {
    static const auto list = BuildList(kDrillingDomain, L"HoleDepthType", {{0, L"Specified"}, {1, L"Common"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetHoleBottomDescriptors() {
    static const auto list = BuildList(kDrillingDomain, L"HoleBottom", {{0, L"Specified"}, {1, L"Exit"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetHoleDrillingStrategyTypeDescriptors() {
    static const auto list = BuildList(kDrillingDomain, L"HoleDrillingStrategyType",
                                       {{0, L"Common"}, {1, L"BreakingChips"}, {2, L"FullOutput"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetAxialPassesMethodsDescriptors() {
    static const auto list = BuildList(kThreadMillingDomain, L"AxialPassesMethods", {{0, L"Auto"}, {1, L"User"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetStepSelectionMethodDescriptors() {
    static const auto list =
        BuildList(kThreadMillingDomain, L"StepSelectionMethod", {{0, L"Cuts"}, {1, L"Distance"}, {2, L"LeftoverPart"}});
    return list;
}

std::shared_ptr<EnumDescriptors> GetThreadMillingStrategyDescriptors() {
    static const auto list =
        BuildList(kThreadMillingDomain, L"ThreadMillingStrategy", {{0, L"Internal"}, {1, L"External"}});
    return list;
}

}  // namespace Kavri::Cam::MW::HoleMaking
