#include "ManagerFixture.h"

#include "pdmlink/model/CamTypeTables.h"

#include "kavri/host/Materials.h"

#include "TestData.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing::PdmLink;

namespace {

const UniqueIdentifier kEndMill = Id(L"ae471e72-676d-4739-9418-bc4000adb986");

double Mm(const CamObjectManager& m, const wchar_t* key) {
    const auto value = m.GetValue(key);
    if (!value || !value->AsDouble()) return -1.0;
    return value->AsDouble()->GetValueAs(KVUnits::Millimeter);
}

std::wstring Text(const CamObjectManager& m, const wchar_t* key) {
    const auto value = m.GetValue(key);
    return value && value->AsString() ? value->AsString()->GetValue().str() : L"<none>";
}

DoubleValue Millimetres(double value) { return DoubleValue(value, KVUnits::Millimeter); }

TEST(CamValues, ShoulderSizesCountOnlyWithTheShoulderOn) {
    Shop shop;
    CamObjectManager mill(shop.AddTool(kEndMill));
    ASSERT_EQ(mill.GetAppType(), L"ToolMillEnd");
    Tool& tool = *HostObjects::AsTool(HostObjects::Object(mill.GetRef()));
    ASSERT_TRUE(tool.GetParameters().TrySetValue(mill.GetParamId(L"Ds"), Millimetres(8)));

    for (const wchar_t* key : {L"Ds", L"Ln", L"Lu"}) EXPECT_EQ(Mm(mill, key), 0.0) << key;
    EXPECT_TRUE(mill.SetValue(L"Ln", Millimetres(5)));
    EXPECT_EQ(Mm(mill, L"Ln"), 5.0);
    EXPECT_EQ(Mm(mill, L"Ds"), 8.0);
    EXPECT_TRUE(mill.GetValue(L"Shoulder")->AsBool()->GetValue());
    EXPECT_TRUE(mill.SetValue(L"Ln", Millimetres(0)));
    EXPECT_FALSE(mill.GetValue(L"Shoulder")->AsBool()->GetValue());
    EXPECT_EQ(Mm(mill, L"Ds"), 0.0);

    EXPECT_EQ(Text(mill, L"ToolType"), L"ToolMillEnd");
    EXPECT_EQ(mill.GetValue(L"ToolKind")->AsInt()->GetValue(), static_cast<int>(ToolClass::Milling));
    EXPECT_EQ(Mm(mill, L"D"), 10.0);
    EXPECT_EQ(mill.GetValue(L"Z")->AsInt()->GetValue(), 4);
}

// Every milling and axial tool reads its listed sizes through the host's
// parameter identifiers.
TEST(CamValues, ToolParametersAreFoundByTheirIdentifiers) {
    Shop shop;
    for (const CamTypeRow& row : CamTypeRows()) {
        if (row.cls != CamClass::Tool) continue;
        CamObjectManager tool(CamObjectManager::MakeCamObject(&shop.doc, row.key, CamObjectRef{}));
        if (row.key.starts_with(L"ToolTurn") || row.key == L"ToolMillBarrel") continue;
        EXPECT_GT(Mm(tool, L"D"), 0.0) << CString(row.key).ToUtf8();
        EXPECT_GT(Mm(tool, L"L"), 0.0) << CString(row.key).ToUtf8();
    }
}

TEST(CamValues, ValuesAreCopiesThatOutliveWrites) {
    Shop shop;
    CamObjectManager mill(shop.AddTool(kEndMill));
    const auto before = mill.GetValue(L"D");
    EXPECT_TRUE(mill.SetValue(L"D", Millimetres(12)));
    EXPECT_EQ(before->AsDouble()->GetValueAs(KVUnits::Millimeter), 10.0);
    EXPECT_EQ(Mm(mill, L"D"), 12.0);
}

TEST(CamValues, MachiningKeysAreReadInItsGroupsOnly) {
    Shop shop;
    auto feed = std::make_shared<ParameterDescriptor>();
    feed->SetUID(Id(L"1fbab99f-21cd-44f2-b5c8-1f00e79535a4"));
    feed->SetSystemName(L"Feed");
    feed->SetDefaultValue(std::make_unique<DoubleValue>(500.0, KVUnits::MillimeterPerMinute));
    auto step = std::make_shared<ParameterDescriptor>();
    step->SetUID(Id(L"57752d46-95e7-4b76-a3da-2e3906e2a74c"));
    step->SetSystemName(L"PassStep");
    step->SetDefaultValue(std::make_unique<DoubleValue>(2.0, KVUnits::Millimeter));
    auto groupType = std::make_shared<ParametersType>(CString(L"Steps"), Id(L"00000000-0000-4000-8000-0000000000a1"), 1,
                                                      std::vector<std::shared_ptr<ParameterDescriptor>>{step});
    auto group = std::make_shared<ParameterDescriptor>();
    group->SetUID(Id(L"00000000-0000-4000-8000-0000000000a2"));
    group->SetSystemName(L"Steps");
    group->SetDefaultValue(std::make_unique<AggregateValue>(Parameters(groupType)));
    auto type = std::make_shared<ParametersType>(CString(L"Rough"), Id(L"00000000-0000-4000-8000-0000000000a3"), 1,
                                                 std::vector<std::shared_ptr<ParameterDescriptor>>{feed, group});

    CamObjectManager rough(shop.AddMachining(Id(L"6fc33699-69fb-4c42-9e21-bbd2bd67e909")));
    HostObjects::AsMachining(HostObjects::Object(rough.GetRef()))->GetParameters().SetType(type);
    EXPECT_EQ(Text(rough, L"MachiningType"), L"MillLayers");
    EXPECT_FALSE(rough.GetValue(L"Feed"));
    EXPECT_FALSE(rough.SetValue(L"Feed", DoubleValue(800.0, KVUnits::MillimeterPerMinute)));
    EXPECT_EQ(Mm(rough, L"PassStep"), 2.0);
    EXPECT_TRUE(rough.SetValue(L"PassStep", Millimetres(3)));
    EXPECT_EQ(Mm(rough, L"PassStep"), 3.0);
    EXPECT_FALSE(rough.SetValue(L"PassStep", StringValue(L"3")));
}

TEST(CamValues, StockSizesByKind) {
    Shop shop;
    Stock* cylinder = shop.AddStock(StockTypes::BoundingBody, 1);
    cylinder->GetDimensionProp().SetDimension(2, kvaux::RealParameter(50, L"mm"));
    cylinder->GetDimensionProp().SetDimension(3, kvaux::RealParameter(0.04, L"m"));
    Stock* block = shop.AddStock(StockTypes::Extrusion);
    for (int i = 0; i < 3; ++i) block->GetDimensionProp().SetDimension(i, kvaux::RealParameter(10.0 * (i + 1), L"mm"));
    Stock* other = shop.AddStock(StockTypes::BoundingBody, 2);

    CamObjectManager c(cylinder), b(block), o(other);
    EXPECT_EQ(c.GetAppType(), L"StockCylindr");
    EXPECT_EQ(Mm(c, L"Length"), 40.0);
    EXPECT_EQ(Mm(c, L"Width"), 40.0);
    EXPECT_EQ(Mm(c, L"Height"), 50.0);
    EXPECT_EQ(c.GetValue(L"Length")->AsDouble()->GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_EQ(Mm(b, L"Length"), 10.0);
    EXPECT_EQ(Mm(b, L"Width"), 20.0);
    EXPECT_EQ(Mm(b, L"Height"), 30.0);
    EXPECT_FALSE(o.GetValue(L"Length"));

    // The cylinder's thickness type: read on cylinders only, written on any stock.
    EXPECT_EQ(c.GetValue(L"CylinderType")->AsInt()->GetValue(), 0);
    EXPECT_FALSE(b.GetValue(L"CylinderType"));
    EXPECT_TRUE(b.SetValue(L"CylinderType", IntValue(2)));
    EXPECT_EQ(block->GetBoundingBodyProp().GetThicknessType(), 2);
    EXPECT_TRUE(b.SetValue(L"CylinderType", IntValue(2)));
    EXPECT_FALSE(b.SetValue(L"CylinderType", DoubleValue(2.0)));
}

TEST(CamValues, WeightsWithoutMaterial) {
    Shop shop;
    CamObjectManager stock(shop.AddStock(StockTypes::Body));
    CamObjectManager part(shop.Add<Part>(L"part"));
    for (const CamObjectManager* m : {&stock, &part}) {
        const auto weight = m->GetValue(L"Weight");
        ASSERT_TRUE(weight && weight->AsDouble());
        EXPECT_EQ(weight->AsDouble()->GetValue(), 0.0);
        EXPECT_EQ(weight->AsDouble()->GetUnit(), kvtypes::UnitByNumber(20));
        EXPECT_EQ(Text(*m, L"Material"), L"");
    }
    const auto cum = stock.GetValue(L"CUM");
    EXPECT_EQ(cum->AsDouble()->GetValue(), 0.0);
    EXPECT_FALSE(cum->AsDouble()->HasUnit());
    EXPECT_EQ(Text(part, L"Coating"), L"");
    // A part without bodies has no size.
    EXPECT_FALSE(part.GetValue(L"Length"));
}

double Kg(const CamObjectManager& m, const wchar_t* key) {
    const auto value = m.GetValue(key);
    return value && value->AsDouble() ? value->AsDouble()->GetValueAs(KVUnits::Kilogram) : -1.0;
}

TEST(CamValues, MaterialsComeFromTheLibraryOnce_AndGiveMasses) {
    ASSERT_TRUE(GetMaterialLibraryManager().Load(Kavri::Testing::SourcePath("share/materials/library.tsv")));
    Shop shop;
    Stock* block = shop.AddStock(StockTypes::BoundingBody, 0);
    for (int i = 0; i < 3; ++i) block->GetDimensionProp().SetDimension(i, kvaux::RealParameter(i == 0 ? 100 : i == 1 ? 50 : 20, L"mm"));
    Stock* half = shop.AddStock(StockTypes::BoundingBody, 0);
    for (int i = 0; i < 3; ++i) half->GetDimensionProp().SetDimension(i, kvaux::RealParameter(i == 1 ? 100 : i == 0 ? 25 : 20, L"mm"));
    block->GetMaterialUtilProp().SetObjects({half});
    CamObjectManager stock(block);

    EXPECT_TRUE(stock.SetValue(L"Material", StringValue(L"Steel C45")));
    EXPECT_TRUE(block->GetMaterialUtilProp().GetMaterialUtilState());
    EXPECT_FALSE(block->GetVisualProperty().IsGenericMaterialDerived());
    EXPECT_TRUE(stock.SetValue(L"Material", StringValue(L"Steel C45")));
    CamObjectManager part(shop.Add<Part>(L"part"));
    EXPECT_TRUE(part.SetValue(L"Material", StringValue(L"Steel C45")));
    EXPECT_EQ(shop.doc.GetObjectsOf<DocumentMaterial>().size(), 1u);
    EXPECT_FALSE(stock.SetValue(L"Material", StringValue(L"Unobtainium")));
    EXPECT_FALSE(stock.SetValue(L"Material", DoubleValue(1.0)));

    EXPECT_EQ(Text(stock, L"Material"), L"Steel C45");
    EXPECT_NEAR(Kg(stock, L"Weight"), 1e-4 * 7850, 1e-9);
    EXPECT_NEAR(stock.GetValue(L"CUM")->AsDouble()->GetValue(), 0.5, 1e-12);

    // A stored weight replaces the computed one until written again.
    EXPECT_TRUE(stock.SetValue(L"Weight", DoubleValue(2.0, KVUnits::Kilogram)));
    EXPECT_FALSE(block->GetMaterialUtilProp().IsMassDefault());
    EXPECT_EQ(Kg(stock, L"Weight"), 2.0);
    EXPECT_FALSE(stock.SetValue(L"Weight", DoubleValue(2000.0, KVUnits::Gram)));
    EXPECT_TRUE(stock.SetValue(L"Weight", DoubleValue(3.0, KVUnits::Kilogram)));
    EXPECT_NEAR(stock.GetValue(L"CUM")->AsDouble()->GetValue(), 0.785 / 2 / 3.0, 1e-12);

    EXPECT_TRUE(part.SetValue(L"Coating", StringValue(L"POM")));
    EXPECT_EQ(Text(part, L"Coating"), L"POM");
    EXPECT_EQ(Text(part, L"Material"), L"Steel C45");
    EXPECT_EQ(shop.doc.GetObjectsOf<DocumentMaterial>().size(), 2u);
    EXPECT_EQ(Kg(part, L"Weight"), 0.0);  // no solids
    EXPECT_TRUE(part.SetValue(L"Weight", DoubleValue(1.5, KVUnits::Kilogram)));
    EXPECT_FALSE(part.SetValue(L"Weight", DoubleValue(1.5, KVUnits::Kilogram)));
    EXPECT_EQ(Kg(part, L"Weight"), 1.5);
}

TEST(CamValues, ToolPartsKeepTheirOwnValues) {
    Shop shop;
    Tool& tool = *HostObjects::AsTool(shop.AddTool(kEndMill));
    auto shank = std::make_shared<ToolShankProp>(&tool);
    auto holder = std::make_shared<ToolHolderProp>(&tool);
    ToolAdditionalParams* element = holder->GetParamsProp()->AddParam();
    element->SetBottomDiameter(kvaux::RealParameter(0.03, L"m"));
    ToolItemRef item{std::shared_ptr<ToolAdditionalParams>(element, [](ToolAdditionalParams*) {}), holder};

    CamObjectManager s(shank), h(holder), e(item);
    EXPECT_TRUE(s.SetValue(L"SD", Millimetres(12)));
    EXPECT_TRUE(s.SetValue(L"Lt", Millimetres(60)));
    EXPECT_TRUE(s.SetValue(L"ConeType", IntValue(2)));
    EXPECT_TRUE(s.SetValue(L"Name", StringValue(L"shank")));
    EXPECT_EQ(Mm(s, L"SD"), 12.0);
    EXPECT_EQ(Mm(s, L"Lt"), 60.0);
    EXPECT_EQ(s.GetValue(L"ConeType")->AsInt()->GetValue(), 2);
    EXPECT_EQ(Text(s, L"Name"), L"shank");

    EXPECT_TRUE(e.SetValue(L"HD2", Millimetres(40)));
    EXPECT_EQ(element->GetTopDiameter().GetValueAs(KVUnits::Millimeter), 40.0);
    EXPECT_EQ(Mm(e, L"HD1"), 30.0);

    // Values read but never written, and values of the wrong kind.
    EXPECT_FALSE(h.SetValue(L"HE", Millimetres(10)));
    EXPECT_FALSE(s.SetValue(L"SD", StringValue(L"12")));
    EXPECT_FALSE(e.SetValue(L"Name", DoubleValue(1.0)));
    EXPECT_FALSE(e.SetValue(L"D", Millimetres(1)));
    EXPECT_FALSE(CamObjectManager(std::make_shared<ToolShankProp>(nullptr)).SetValue(L"SD", Millimetres(1)));
    EXPECT_FALSE(CamObjectManager(std::make_shared<ToolShankProp>(nullptr)).GetValue(L"SD"));
}

TEST(CamValues, NamesDescriptionsAndRefusedKeys) {
    Shop shop;
    CKVObject* tool = shop.AddTool(kEndMill);
    CKVObject* machining = shop.AddMachining(Id(L"6fc33699-69fb-4c42-9e21-bbd2bd67e909"));
    auto* project = shop.Add<MachiningProject>(L"project", shop.doc);
    auto* zone = shop.Add<MovementZone>(L"zone");
    Stock* stock = shop.AddStock(StockTypes::Body);

    for (CKVObject* object : {tool, machining, static_cast<CKVObject*>(project), static_cast<CKVObject*>(zone),
                              static_cast<CKVObject*>(stock)}) {
        CamObjectManager m(object);
        EXPECT_TRUE(m.SetValue(L"Name", StringValue(L"renamed")));
        EXPECT_EQ(Text(m, L"Name"), L"renamed");
        EXPECT_FALSE(m.SetValue(L"Name", IntValue(1)));
    }
    EXPECT_EQ(HostObjects::AsTool(tool)->GetName(), L"renamed");
    EXPECT_EQ(HostObjects::AsMachining(machining)->GetName(), L"renamed");

    CamObjectManager p(project), mach(machining), t(tool), s(stock);
    EXPECT_TRUE(p.SetValue(L"Description", StringValue(L"job 12")));
    EXPECT_EQ(Text(p, L"Description"), L"job 12");
    EXPECT_FALSE(p.SetValue(L"Description", DoubleValue(12.0)));
    EXPECT_FALSE(mach.SetValue(L"OrderNo", StringValue(L"1")));

    const std::pair<CamObjectManager*, const wchar_t*> readOnly[] = {
        {&t, L"ToolType"}, {&t, L"ToolKind"}, {&mach, L"MachiningType"}, {&s, L"StockType"},
        {&s, L"CUM"},      {&s, L"Length"},   {&t, L"Nothing"},          {&p, L"OrderNo"},
    };
    for (const auto& [m, key] : readOnly) EXPECT_FALSE(m->SetValue(key, IntValue(1))) << CString(key).ToUtf8();
    EXPECT_FALSE(t.SetValue(L"D", StringValue(L"10")));
    EXPECT_FALSE(CamObjectManager(CamObjectRef{}).GetValue(L"Name"));
    EXPECT_FALSE(CamObjectManager(CamObjectRef{}).SetValue(L"Name", StringValue(L"x")));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
