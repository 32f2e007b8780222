#pragma once
// Fixed identifiers of the product-data side: the reference that holds the
// integration rules, its header parameters and its two tables with their
// columns.

#include "pdmlink/plugin/Guids.h"

#include "kavri/win/UuidString.h"

#include <string_view>

namespace Kavri::Cam::Pdm {

// A GuidKey from identifier text, checked while compiling.
consteval GuidKey MakeGuidKey(std::string_view text) {
    const auto b = Kavri::Win::ParseUuidString(text);
    GuidKey key{};
    key.Data1 = static_cast<uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    key.Data2 = static_cast<uint16_t>(b[4] | (b[5] << 8));
    key.Data3 = static_cast<uint16_t>(b[6] | (b[7] << 8));
    for (int i = 0; i < 8; ++i) key.Data4[i] = b[static_cast<size_t>(8 + i)];
    return key;
}

namespace PdmConsts {

struct AppIntegrationDts {
    static constexpr GuidKey Key = MakeGuidKey("67892771-adc2-4e78-b052-302ad7d10915");

    struct NamePrm {
        static constexpr GuidKey Key = MakeGuidKey("a14eaf5b-beae-434e-ad9c-2f4bb3fb3178");
    };
    struct AppCodePrm {
        static constexpr GuidKey Key = MakeGuidKey("d5cdcb27-31c9-4fa4-a8ec-868ba01409ca");
    };
    struct DatasetGuidPrm {
        static constexpr GuidKey Key = MakeGuidKey("025bce87-b3a9-4dc1-854d-c7e5554a3adf");
    };
    struct LoadingFolderPrm {
        static constexpr GuidKey Key = MakeGuidKey("dd9ec209-504b-4389-978f-e1b7027cba40");
    };

    // Type rows: which product-data class stands for which CAM type.
    struct TypesLst {
        static constexpr GuidKey Key = MakeGuidKey("aa2f4b2b-0934-41bd-80db-1a59098684e7");
        struct PlmTypePrm {
            static constexpr GuidKey Key = MakeGuidKey("1afb6833-5600-4f70-bf84-c629d781f45b");
        };
        struct PlmTagPrm {
            static constexpr GuidKey Key = MakeGuidKey("940e0ced-1863-43da-8f48-58a2a8bf7219");
        };
        struct PlmTagValuePrm {
            static constexpr GuidKey Key = MakeGuidKey("5ec7fef7-12dc-4088-acec-f1ef3e8c7784");
        };
        struct AppDataTypePrm {
            static constexpr GuidKey Key = MakeGuidKey("cb163280-2198-4330-9657-31f4553cdedb");
        };
        struct AppTypePrm {
            static constexpr GuidKey Key = MakeGuidKey("9d578f45-c166-4b7e-83be-1bcc9ca4b0b1");
        };
        struct PlmTypeAppParamPrm {
            static constexpr GuidKey Key = MakeGuidKey("6606734e-8c83-4888-a814-81ae7341269b");
        };
    };

    // Parameter rows: which product-data parameter stands for which CAM parameter.
    struct RuleSettingsLst {
        static constexpr GuidKey Key = MakeGuidKey("716de1cd-e3a0-4e19-b573-6f9efae3bbb3");
        struct PlmTypePrm {
            static constexpr GuidKey Key = MakeGuidKey("aa3bb8cc-3f3f-4293-93d5-92c28e84b013");
        };
        struct AppTypePrm {
            static constexpr GuidKey Key = MakeGuidKey("ea05edce-cdf5-4b38-95ce-7896060b4534");
        };
        struct PlmTagPrm {
            static constexpr GuidKey Key = MakeGuidKey("4fdba7d8-adda-407d-bd81-e9edc749da39");
        };
        struct PlmTagValuePrm {
            static constexpr GuidKey Key = MakeGuidKey("403bc094-9b3b-4891-9ba3-df1aaef08117");
        };
        struct ParamNamePrm {
            static constexpr GuidKey Key = MakeGuidKey("5e13e514-e916-44cb-9ff1-14b51b3ae4ba");
        };
        struct AppParamTypePrm {
            static constexpr GuidKey Key = MakeGuidKey("600ca2ac-fa9d-4ffc-a366-605090ef210a");
        };
        struct AppParamPrm {
            static constexpr GuidKey Key = MakeGuidKey("4c35c032-41ec-4e37-991e-8d7bf41a31a8");
        };
        struct PlmParamPrm {
            static constexpr GuidKey Key = MakeGuidKey("aa219407-a997-4ae6-a803-843df23a2bbc");
        };
        struct AppVisiblePrm {
            static constexpr GuidKey Key = MakeGuidKey("82d74074-4791-4e3e-9436-6bb9af8e3136");
        };
        struct PlmVisiblePrm {
            static constexpr GuidKey Key = MakeGuidKey("0d86496f-d5b2-471b-87d3-cdb72038067a");
        };
    };
};

}  // namespace PdmConsts
}  // namespace Kavri::Cam::Pdm
