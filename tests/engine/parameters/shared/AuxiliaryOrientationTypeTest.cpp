#include "TypeTableCheck.h"

#include "engine/parameters/shared/AuxiliaryOrientationParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
ExpectedParam Entry(const wchar_t* name, const wchar_t* id, double number) {
    return {.name = name, .kind = ParamKind::Double, .id = id, .number = number, .hasHint = false};
}
}  // namespace

TEST(AuxiliaryOrientationType, MatchesItsTable) {
    ExpectTypeMatches(AuxiliaryOrientationParametersAccessor::GetType(),
        {L"97BCFA6B-8EDB-4744-A9A1-D8CB1BF05467", 1, L"KavriCAM:MW.Parameters.AuxiliaryOrientation.",
         L"KavriCAM:MW.Parameters.AuxiliaryOrientation",
         {Entry(L"Rxx", L"3332E3E0-836D-4D5A-9DA1-FB16D9328737", 1.0),
          Entry(L"Rxy", L"F8AD84CD-BFBE-44B7-BAC5-A1CC68AE01B2", 0.0),
          Entry(L"Rxz", L"A2A97558-E647-47BB-A1E1-240BA82C588A", 0.0),
          Entry(L"Ryx", L"96799AAD-31BC-46E5-BD40-58F7585383D3", 0.0),
          Entry(L"Ryy", L"70917B48-A695-4E8B-A747-B339C5D26491", 1.0),
          Entry(L"Ryz", L"E308E5A6-DB47-4B49-BD4B-A0A951E06953", 0.0),
          Entry(L"Rzx", L"39085404-1DAF-451E-A47A-E25AC5083311", 0.0),
          Entry(L"Rzy", L"9F773F93-4774-4C1C-BC59-34ED7AA4014A", 0.0),
          Entry(L"Rzz", L"D2DA6FAE-791C-4D28-BC0E-CF75CA11115D", 1.0)}});
    EXPECT_EQ(AuxiliaryOrientationParametersAccessor::GetVersion(), 1u);
}

TEST(AuxiliaryOrientationType, FreshSetReadsIdentityAndKeepsWrittenRow) {
    Parameters set(AuxiliaryOrientationParametersAccessor::GetType());
    AuxiliaryOrientationParametersAccessor orientation(&set);
    EXPECT_EQ(orientation.m_parameters, &set);
    const DoubleParameterAccessor* matrix[3][3] = {{&orientation.Rxx, &orientation.Rxy, &orientation.Rxz},
                                                   {&orientation.Ryx, &orientation.Ryy, &orientation.Ryz},
                                                   {&orientation.Rzx, &orientation.Rzy, &orientation.Rzz}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const DoubleValue v = matrix[r][c]->GetValue();
            EXPECT_DOUBLE_EQ(v.GetValue(), r == c ? 1.0 : 0.0) << r << "," << c;
            EXPECT_FALSE(v.HasUnit());
        }

    // The third row is the direction users read; turn it to -X.
    orientation.Rzx.SetValue(-1.0);
    orientation.Rzz.SetValue(0.0);

    AuxiliaryOrientationParametersAccessor again(&set);
    EXPECT_DOUBLE_EQ(again.Rzx.GetValue().GetValue(), -1.0);
    EXPECT_DOUBLE_EQ(again.Rzy.GetValue().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(again.Rzz.GetValue().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(again.Rxx.GetValue().GetValue(), 1.0);
}

}  // namespace KAVRI_UNIT_ID
