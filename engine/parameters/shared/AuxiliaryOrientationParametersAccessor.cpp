#include "engine/parameters/shared/AuxiliaryOrientationParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// The identity matrix, plain numbers without unit or description.
GroupSpec AuxiliaryOrientationSpec() {
    return GroupSpec(L"AuxiliaryOrientation", L"97BCFA6B-8EDB-4744-A9A1-D8CB1BF05467",
        {DoubleParam(L"3332E3E0-836D-4D5A-9DA1-FB16D9328737", L"Rxx", 1.0).NoHint(),
         DoubleParam(L"F8AD84CD-BFBE-44B7-BAC5-A1CC68AE01B2", L"Rxy", 0.0).NoHint(),
         DoubleParam(L"A2A97558-E647-47BB-A1E1-240BA82C588A", L"Rxz", 0.0).NoHint(),
         DoubleParam(L"96799AAD-31BC-46E5-BD40-58F7585383D3", L"Ryx", 0.0).NoHint(),
         DoubleParam(L"70917B48-A695-4E8B-A747-B339C5D26491", L"Ryy", 1.0).NoHint(),
         DoubleParam(L"E308E5A6-DB47-4B49-BD4B-A0A951E06953", L"Ryz", 0.0).NoHint(),
         DoubleParam(L"39085404-1DAF-451E-A47A-E25AC5083311", L"Rzx", 0.0).NoHint(),
         DoubleParam(L"9F773F93-4774-4C1C-BC59-34ED7AA4014A", L"Rzy", 0.0).NoHint(),
         DoubleParam(L"D2DA6FAE-791C-4D28-BC0E-CF75CA11115D", L"Rzz", 1.0).NoHint()});
}
}  // namespace

uint32_t AuxiliaryOrientationParametersAccessor::GetVersion() { return 1; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryOrientationParametersAccessor, AuxiliaryOrientationSpec)

}  // namespace Kavri::Cam::MW
