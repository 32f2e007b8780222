#include "MillingTypeChecks.h"

#include <deque>

namespace Kavri::Cam::MW::Testing {

const wchar_t* Text(std::wstring text) {
    static std::deque<std::wstring> texts;
    return texts.emplace_back(std::move(text)).c_str();
}

void ExpectValueListDomains(const std::shared_ptr<const ParametersType>& type,
                            const std::map<std::wstring, std::wstring>& domainOfList) {
    ASSERT_NE(type, nullptr);
    for (const auto& descriptor : type->GetDescriptors()) {
        const auto& list = descriptor->GetEnumValues();
        if (!list) continue;
        SCOPED_TRACE(descriptor->GetSystemName().ToUtf8());
        auto domain = domainOfList.find(list->GetName().GetString());
        ASSERT_NE(domain, domainOfList.end()) << "unexpected list " << list->GetName().ToUtf8();
        EXPECT_EQ(list->GetDomain(), domain->second.c_str());
        for (const auto& value : *list)
            EXPECT_EQ(value.GetDisplayName(), CString(domain->second) + L"." + list->GetName() + L"." + value.GetName());
    }
}

std::shared_ptr<const ParametersType> OwnPart(const std::shared_ptr<const ParametersType>& type, size_t first) {
    const auto& all = type->GetDescriptors();
    return std::make_shared<ParametersType>(type->GetName(), type->GetUID(), type->GetVersion(),
                                            std::vector<std::shared_ptr<ParameterDescriptor>>(all.begin() + first, all.end()));
}

void ExpectTakesOver(const std::shared_ptr<const ParametersType>& type, const std::shared_ptr<const ParametersType>& base) {
    const auto& mine = type->GetDescriptors();
    const auto& theirs = base->GetDescriptors();
    ASSERT_GT(mine.size(), theirs.size());
    for (size_t i = 0; i < theirs.size(); ++i) {
        EXPECT_EQ(mine[i]->GetSystemName(), theirs[i]->GetSystemName());
        EXPECT_EQ(mine[i]->GetUID(), theirs[i]->GetUID());
        EXPECT_NE(mine[i].get(), theirs[i].get());
    }
}

}  // namespace Kavri::Cam::MW::Testing
