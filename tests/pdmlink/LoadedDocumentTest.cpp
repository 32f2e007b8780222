// What the link reads of a job document that describes materials, a
// cylinder stock and a tool with a shank and a holder of three elements.

#include "pdmlink/model/CamObjectManager.h"
#include "pdmlink/model/HostObjects.h"

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Materials.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Pdm;

namespace {

const char* kDocument = R"({
  "format": "kavricam-job", "version": 1,
  "units": { "length": "mm", "angle": "deg" },
  "bodies": [
    { "id": "plate", "box": { "min": [0, 0, 0], "max": [100, 50, 20] } },
    { "id": "bar", "box": { "min": [-5, -5, -5], "max": [105, 55, 25] } }
  ],
  "materials": [ { "name": "Steel C45" }, { "name": "Tool steel", "density": 7800 } ],
  "part": { "id": "part", "bodies": ["plate"], "material": "Steel C45", "coating": "Tool steel" },
  "stock": { "id": "stock", "bodies": ["bar"], "kind": "cylinder", "size": { "diameter": 120, "height": 30 },
             "thicknessType": 1, "material": "Aluminium AlMg3" },
  "tools": [
    { "id": "m10", "logic": "CylinderMill", "parameters": { "Diameter": 10 },
      "shank": { "name": "Weldon", "diameter": 10, "length": 40, "totalLength": 45, "coneType": 1,
                 "coneAngle": 30, "coneLength": 5 },
      "holder": { "name": "HSK63", "elements": [
        { "name": "cone", "bottomDiameter": 20, "topDiameter": 32, "length": 30 },
        { "name": "collar", "bottomDiameter": 32, "topDiameter": 32, "length": 10, "radius": 1 },
        { "name": "flange", "bottomDiameter": 63, "topDiameter": 63, "length": 8 } ] } }
  ]
})";

struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pdmlink-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::filesystem::path Write(const std::string& text) const {
        const auto file = folder / "shop.kcam.json";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

double Mm(const CamObjectManager& m, const wchar_t* key) {
    const auto value = m.GetValue(key);
    return value && value->AsDouble() ? value->AsDouble()->GetValueAs(KVUnits::Millimeter) : -1.0;
}

class LoadedDocument : public testing::Test {
protected:
    static void SetUpTestSuite() {
        GetMaterialLibraryManager().Load(Kavri::Testing::SourcePath("share/materials/library.tsv"));
    }
    Scratch scratch;
};

TEST_F(LoadedDocument, MaterialsStockAndToolParts) {
    const auto loaded = LoadDocument(scratch.Write(kDocument));
    CKvw32Doc& doc = *loaded.document;
    EXPECT_EQ(doc.GetObjectsOf<DocumentMaterial>().size(), 3u);

    CamObjectManager part(doc.GetObjectsOf<Part>().at(0));
    EXPECT_NEAR(part.GetValue(L"Weight")->AsDouble()->GetValueAs(KVUnits::Kilogram), 1e-4 * 7850, 1e-6);
    EXPECT_NEAR(Mm(part, L"Length"), 100.0, 1e-6);
    EXPECT_NEAR(Mm(part, L"Width"), 50.0, 1e-6);
    EXPECT_NEAR(Mm(part, L"Height"), 20.0, 1e-6);
    EXPECT_EQ(part.GetValue(L"Coating")->AsString()->GetValue(), L"Tool steel");

    CamObjectManager stock(doc.GetObjectsOf<Stock>().at(0));
    EXPECT_EQ(stock.GetAppType(), L"StockCylindr");
    EXPECT_EQ(Mm(stock, L"Length"), 120.0);
    EXPECT_EQ(Mm(stock, L"Width"), 120.0);
    EXPECT_EQ(Mm(stock, L"Height"), 30.0);
    EXPECT_EQ(stock.GetValue(L"CylinderType")->AsInt()->GetValue(), 1);
    EXPECT_EQ(stock.GetValue(L"Material")->AsString()->GetValue(), L"Aluminium AlMg3");
    const double cylinder = 3.14159265358979 * 0.06 * 0.06 * 0.03 * 2660;
    EXPECT_NEAR(stock.GetValue(L"Weight")->AsDouble()->GetValueAs(KVUnits::Kilogram), cylinder, 1e-6);
    // The stock is made for its own body here: the share of a box in its bounding cylinder.
    const double bar = 0.11 * 0.06 * 0.03 * 2660;
    EXPECT_NEAR(stock.GetValue(L"CUM")->AsDouble()->GetValue(), bar / cylinder, 1e-6);

    Tool& host = *doc.GetTools().at(0);
    CKVObject* tool = HostObjects::TreeObjectOf(&doc, &host);
    const auto parts = CamObjectManager(tool).GetChildCamObjects(true);
    ASSERT_EQ(parts.size(), 2u);
    CamObjectManager shank(parts[0]);
    EXPECT_EQ(shank.GetAppType(), L"ToolShank");
    EXPECT_EQ(shank.GetValue(L"Name")->AsString()->GetValue(), L"Weldon");
    EXPECT_NEAR(Mm(shank, L"SD"), 10.0, 1e-9);
    EXPECT_NEAR(Mm(shank, L"SL"), 40.0, 1e-9);
    EXPECT_NEAR(Mm(shank, L"Lt"), 45.0, 1e-9);
    EXPECT_NEAR(Mm(shank, L"SC"), 5.0, 1e-9);
    EXPECT_EQ(shank.GetValue(L"SA")->AsDouble()->GetValueAs(KVUnits::Degree), 30.0);
    EXPECT_EQ(shank.GetValue(L"ConeType")->AsInt()->GetValue(), 1);

    CamObjectManager holder(parts[1]);
    EXPECT_NEAR(Mm(holder, L"HE"), 48.0, 1e-9);
    const auto elements = holder.GetChildCamObjects(true);
    ASSERT_EQ(elements.size(), 3u);
    CamObjectManager third(elements[2]);
    EXPECT_EQ(third.GetValue(L"Name")->AsString()->GetValue(), L"flange");
    EXPECT_NEAR(Mm(third, L"HD1"), 63.0, 1e-9);
    EXPECT_NEAR(Mm(CamObjectManager(elements[1]), L"HR"), 1.0, 1e-9);
    EXPECT_EQ(CamObjectManager::idToString(CamObjectManager::GetId(elements[2])),
              tool->GetObjectID().toString().str() + L"_2_3");
    EXPECT_TRUE(CamObjectManager::SetUri(elements[2], L"tarsk://pdm/OpenReferenceWindow/?refId=1&objId=9"));
    EXPECT_TRUE(tool->GetTextAttributes().Has(L"holder_elem_2_uri"));
    // The holder's profile stands on the elements.
    EXPECT_FALSE(host.GetHolderProp().GetContour(true).IsEmpty());
}

TEST_F(LoadedDocument, MistakesAreNamedAtTheirPlace) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("stock": { "id": "stock", "bodies": ["bar"], "material": "Unobtainium" })", "/stock/material"},
        {R"("stock": { "id": "stock", "bodies": ["bar"], "kind": "sphere" })", "/stock/kind"},
        {R"("stock": { "id": "stock", "bodies": ["bar"], "size": { "length": 1, "width": 1, "height": 1 } })",
         "/stock/size"},
        {R"("stock": { "id": "stock", "bodies": ["bar"], "kind": "cylinder", "size": { "diameter": 0, "height": 1 } })",
         "/stock/size/diameter"},
        {R"("materials": [ { "name": "Mystery" } ])", "/materials/0/name"},
        {R"("materials": [ { "name": "Mystery", "density": -2 } ])", "/materials/0/density"},
        {R"("tools": [ { "id": "m", "logic": "CylinderMill", "holder": { "elements": [] } } ])",
         "/tools/0/holder/elements"},
        {R"("tools": [ { "id": "m", "logic": "CylinderMill", "shank": { "diameter": 10 } } ])", "/tools/0/shank"},
    };
    for (const auto& [section, place] : cases) {
        const std::string text = R"({ "format": "kavricam-job", "version": 1,
          "bodies": [ { "id": "bar", "box": { "min": [0, 0, 0], "max": [1, 1, 1] } } ], )" + section + "}";
        try {
            LoadDocument(scratch.Write(text));
            ADD_FAILURE() << "loaded " << section;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(place + ":"), std::string::npos) << e.what();
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
