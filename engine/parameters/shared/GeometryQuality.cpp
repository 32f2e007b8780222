#include "engine/parameters/shared/GeometryQuality.h"

#include "engine/parameters/TranslateKey.h"

#include <vector>

namespace Kavri::Cam::MW {
namespace {
std::shared_ptr<EnumDescriptors> BuildGeometryQualityDescriptors() {
    const struct {
        GeometryQuality value;
        const wchar_t* key;
    } entries[] = {{GeometryQuality::VeryHigh, L"KavriCAM:MW.GeometryQuality.VeryHigh"},
                   {GeometryQuality::High, L"KavriCAM:MW.GeometryQuality.High"},
                   {GeometryQuality::Standard, L"KavriCAM:MW.GeometryQuality.Standard"},
                   {GeometryQuality::Low, L"KavriCAM:MW.GeometryQuality.Low"},
                   {GeometryQuality::VeryLow, L"KavriCAM:MW.GeometryQuality.VeryLow"}};
    std::vector<EnumDescriptor> list;
    list.reserve(std::size(entries));
    for (const auto& e : entries) list.emplace_back(CString(), TranslateKey(e.key), IntValue(static_cast<int>(e.value)));
    return std::make_shared<EnumDescriptors>(CString(), CString(), std::move(list));
}
}  // namespace

std::shared_ptr<EnumDescriptors> GetGeometryQualityDescriptors() {
    static const std::shared_ptr<EnumDescriptors> list = BuildGeometryQualityDescriptors();
    return list;
}

}  // namespace Kavri::Cam::MW
