#include "pdmlink/model/CamConsts.h"
#include "pdmlink/model/CamTypeTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::Pdm;
namespace Keys = Kavri::Cam::Pdm::CamConsts;

namespace {

const CamTypeRow* FindType(std::wstring_view key) {
    for (const auto& row : CamTypeRows())
        if (row.key == key) return &row;
    return nullptr;
}

const CamParamRow* FindParam(const CamTypeRow& type, std::wstring_view key) {
    for (const auto& p : type.params)
        if (p.key == key) return &p;
    return nullptr;
}

TEST(CamTables, DictionaryHoldsEveryKeyOnce) {
    std::set<std::wstring_view> groups;
    std::set<std::pair<std::wstring_view, std::wstring_view>> members;
    for (const auto& key : CamKeyRows()) {
        groups.insert(key.group);
        EXPECT_TRUE(members.insert({key.group, key.member}).second);
    }
    EXPECT_EQ(CamKeyRows().size(), 454u);
    EXPECT_EQ(groups.size(), 64u);
    EXPECT_EQ(Keys::IntegrationInfo::AppCode, L"KAVRI CAM");
    EXPECT_EQ(Keys::CylinderStocknfo::Type, L"StockCylindr");
    EXPECT_EQ(Keys::SphericalMillInfo::Type, L"ToolMillSpehere");
    EXPECT_EQ(Keys::ContourTurningMachiningInfo::Type, L"TurnCountour");
    EXPECT_EQ(Keys::TwoAxisProfileMillingMachiningInfo::Type, L"MillCountour");
    EXPECT_EQ(Keys::CounterboreInfo::Type, L"ToolCountering");
}

TEST(CamTables, ThreadMillKeysEndInACyrillicLetter) {
    EXPECT_EQ(Keys::ThreadMillInfo::CutThreads, std::wstring_view(L"N\u0441"));
    EXPECT_EQ(Keys::ThreadMillInfo::CutLength, std::wstring_view(L"L\u0441"));
    const CamTypeRow* mill = FindType(L"ToolThreadMill");
    ASSERT_TRUE(mill);
    EXPECT_TRUE(FindParam(*mill, L"N\u0441"));
    EXPECT_TRUE(FindParam(*mill, L"L\u0441"));
    EXPECT_FALSE(FindParam(*mill, L"Nc"));
    EXPECT_FALSE(FindParam(*mill, L"Lc"));
    EXPECT_TRUE(FindParam(*FindType(L"ToolTurnDiamond"), L"Lc"));
}

// How many parameter keys each exchangeable type lists, in table order.
TEST(CamTables, TypesListTheirParameters) {
    const std::pair<const wchar_t*, size_t> expected[] = {
        {L"ToolMillEnd", 10}, {L"ToolMillSpehere", 10}, {L"ToolMillTaper", 13}, {L"ToolMillRadius", 11},
        {L"ToolMillConvex", 7}, {L"ToolMillDove", 9}, {L"ToolMillLollipop", 6}, {L"ToolMillSlot", 13},
        {L"ToolMillBarrel", 6}, {L"ToolThreadMill", 21}, {L"ToolDrill", 11}, {L"ToolCentreDrill", 9},
        {L"ToolCountersink", 7}, {L"ToolReamer", 12}, {L"ToolCountering", 9}, {L"ToolTap", 14},
        {L"ToolTurnTwoEdge", 20}, {L"ToolTurnDiamond", 20}, {L"ToolTurnParallelogram", 20},
        {L"ToolTurnPolygonal", 20}, {L"ToolTurnCircle", 17}, {L"ToolTurnTriangle", 19}, {L"ToolTurnGrooveA", 23},
        {L"MachiningProject", 2}, {L"MachiningGroup", 3}, {L"MillLayers", 13}, {L"MillCountour", 13},
        {L"MillSurface", 10}, {L"MillFace", 10}, {L"MillPlunge", 13}, {L"MillCurve", 12}, {L"TurnLayers", 10},
        {L"TurnFace", 6}, {L"TurnCountour", 10}, {L"TurnCutOff", 6}, {L"TurnGroove", 10}, {L"HoleDrill", 5},
        {L"HoleCenter", 5}, {L"HoleCountersinking", 5}, {L"HoleReam", 5}, {L"HoleCounter", 5},
        {L"HoleThread", 5}, {L"Part", 8}, {L"Fixture", 5}, {L"StockBody", 8}, {L"StockBlock", 8},
        {L"StockCylindr", 9}, {L"StockExtrude", 8}, {L"StockRotation", 8}, {L"StockSection", 8},
        {L"SetGeometry", 5}, {L"ToolShank", 6}, {L"ToolHolder", 2}, {L"ToolExtension", 2}, {L"ToolItem", 5},
    };
    ASSERT_EQ(CamTypeRows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& row = CamTypeRows()[i];
        EXPECT_EQ(row.key, expected[i].first);
        EXPECT_EQ(row.params.size(), expected[i].second) << CamTypeRows()[i].key.size();
        std::set<std::wstring_view> keys;
        for (const auto& p : row.params) EXPECT_TRUE(keys.insert(p.key).second) << i;
    }
}

TEST(CamTables, IdentifiersAsListed) {
    const CamTypeRow* diamond = FindType(L"ToolTurnDiamond");
    ASSERT_TRUE(diamond);
    // Two keys of one host parameter, as listed.
    EXPECT_EQ(FindParam(*diamond, L"F")->id, FindParam(*diamond, L"C")->id);
    EXPECT_EQ(FindParam(*diamond, L"F")->id.ToString(), L"6E1F031D-BC32-44A3-AE87-3450A6508090");
    const CamTypeRow* plunge = FindType(L"MillPlunge");
    EXPECT_EQ(FindParam(*plunge, L"DepthStep")->id, FindParam(*plunge, L"PassStep")->id);

    EXPECT_EQ(diamond->typeId.ToString(), L"6659157B-C180-47BE-BE31-ED0752D613E8");
    EXPECT_TRUE(diamond->hasDiscriminator);
    EXPECT_EQ(diamond->discriminatorKey, L"PlateType");
    EXPECT_EQ(diamond->discriminatorValue, 1);
    const CamTypeRow* cylinder = FindType(L"StockCylindr");
    EXPECT_TRUE(cylinder->hasDiscriminator);
    EXPECT_TRUE(cylinder->discriminatorKey.empty());
    EXPECT_EQ(cylinder->discriminatorValue, 1);
    EXPECT_FALSE(FindType(L"ToolMillEnd")->hasDiscriminator);

    // The parts of a tool keep every value outside host parameters.
    for (const wchar_t* part : {L"ToolShank", L"ToolHolder", L"ToolExtension", L"ToolItem"})
        for (const auto& p : FindType(part)->params) EXPECT_TRUE(p.id.IsNull()) << p.key.size();
    EXPECT_TRUE(FindType(L"MachiningProject")->typeId.IsNull());
    EXPECT_EQ(FindType(L"SetGeometry")->typeId.ToString(), L"C5DDEC22-6616-4350-969A-D034C38E1390");
}

TEST(CamTables, GenericChildAndShoulderTables) {
    std::map<std::wstring_view, size_t> generic;
    for (const auto& g : GenericTypeRows()) generic[g.key] = g.members.size();
    EXPECT_EQ(generic, (std::map<std::wstring_view, size_t>{{L"Stock", 6}, {L"Tool", 23}, {L"Machining", 17}}));
    for (const auto& g : GenericTypeRows())
        for (const auto& member : g.members) EXPECT_TRUE(FindType(member)) << member.size();

    EXPECT_EQ(ChildTypesRows().size(), 12u);
    EXPECT_EQ(ChildTypesRows()[0].key, L"MachiningProject");
    EXPECT_EQ(std::vector<std::wstring_view>(ChildTypesRows()[0].children.begin(), ChildTypesRows()[0].children.end()),
              (std::vector<std::wstring_view>{L"MachiningGroup", L"Machining", L"Part", L"Stock", L"Fixture"}));

    size_t shoulderEntries = 0;
    for (const auto& s : ShoulderRows()) {
        shoulderEntries += s.keys.size();
        EXPECT_TRUE(s.required);
        // The switch is the tool type's own "Shoulder" parameter.
        const CamTypeRow* tool = FindType(s.toolType);
        ASSERT_TRUE(tool);
        EXPECT_EQ(FindParam(*tool, L"Shoulder")->id, s.shoulderId);
        for (const auto& key : s.keys) EXPECT_TRUE(FindParam(*tool, key));
    }
    EXPECT_EQ(ShoulderRows().size(), 6u);
    EXPECT_EQ(shoulderEntries, 18u);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
