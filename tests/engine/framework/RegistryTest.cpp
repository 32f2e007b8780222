// The strategy table, the registry built from the classes that join it, and
// the factory over it. The engine's own classes hold every row; a test class
// offered for the drilling row is refused, as the engine's class holds it.

#include "ScriptedStrategy.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/framework/StrategyTable.h"
#include "kavri/host/LogDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
// Diagnostic lines written while the classes below register.
std::vector<std::wstring>& RegistrationDiagnostics() {
    static std::vector<std::wstring> lines;
    return lines;
}
const Kavri::Diagnostics::Sink sinkBeforeRegistration =
    Kavri::Diagnostics::SetSink([](int, std::wstring_view text) { RegistrationDiagnostics().emplace_back(text); });

// Refused: the engine's drilling class holds the row.
const StrategyRegistration<ScriptedStrategy> drillingAgain;

[[maybe_unused]] const bool sinkRestored = (Kavri::Diagnostics::SetSink(sinkBeforeRegistration), true);

// The diagnostic lines written while `action` runs.
std::vector<std::wstring> DiagnosticsOf(const std::function<void()>& action) {
    std::vector<std::wstring> lines;
    auto previous = Kavri::Diagnostics::SetSink([&](int, std::wstring_view text) { lines.emplace_back(text); });
    action();
    Kavri::Diagnostics::SetSink(previous);
    return lines;
}

bool Mentions(const std::wstring& line, const UniqueIdentifier& id, const wchar_t* reason) {
    return line.find(id.ToString()) != std::wstring::npos && line.find(reason) != std::wstring::npos;
}

TEST(StrategyTable, IdentifiersAndCommandNumbersInFactoryOrder) {
    const std::pair<const wchar_t*, int> expected[19] = {
        {L"6FC33699-69FB-4C42-9E21-BBD2BD67E909", 21}, {L"B7007174-9868-47C4-B90A-CBC53E2B0BEE", 22},
        {L"F85674DA-7CB1-4186-99B9-F443D38D9500", 23}, {L"6DF86137-C518-472F-9948-1036EC642FF7", 24},
        {L"19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB", 25}, {L"276F80A4-B315-4EA0-895F-AACD15739C6F", 31},
        {L"1FC6309F-143E-4262-AB29-FF2005268126", 32}, {L"32E72793-7EEB-4888-BB91-A6005915BE02", 33},
        {L"062FBE67-1E47-4A9E-A8B9-13FDEABA92A8", 35}, {L"E1F90319-24FD-4997-B53C-CC09075C6F14", 41},
        {L"9E1594C6-9FE3-4936-922B-9635C169B2AF", 39}, {L"855262F5-F828-4F87-8CB7-1F2A382E976C", 42},
        {L"B7A3EBF9-5523-47EF-9638-6E7255C7BCB8", 43}, {L"6CB6672B-5366-4B85-831C-2BE5549D9BB6", 40},
        {L"8E7F2C05-D323-4719-9DF0-957030DAABE7", 45}, {L"4D2E29A6-13D2-4F3E-8193-7A4983C0980E", 36},
        {L"DC547BD5-C2D7-4C46-BBA0-38429396A8E9", 37}, {L"638D40D2-BC12-406C-8039-146997213F17", 48},
        {L"1E210B25-CBB0-4099-B275-299D9F05FEA0", 38},
    };
    ASSERT_EQ(kStrategyTable.size(), 19u);
    for (size_t i = 0; i < 19; ++i) {
        EXPECT_EQ(kStrategyTable[i].id, UniqueIdentifier::FromString(expected[i].first)) << i;
        EXPECT_EQ(kStrategyTable[i].commandId, expected[i].second) << i;
    }
    const std::array<uint8_t, 16> layout = {0x99, 0x36, 0xC3, 0x6F, 0xFB, 0x69, 0x42, 0x4C,
                                            0x9E, 0x21, 0xBB, 0xD2, 0xBD, 0x67, 0xE9, 0x09};
    EXPECT_EQ(StrategyIds::TriangleBasedRough.bytes, layout);
}

TEST(StrategyFactory, ListsTheJoinedClassesInTableOrderAndOnlyAppends) {
    StrategyFactory factory;
    VectorAddOnlyContainer<UniqueIdentifier> ids;
    factory.GetSupportedStrategies(ids);
    // The engine's own strategies: every row, in table order.
    std::vector<UniqueIdentifier> once;
    for (const StrategyTableRow& row : kStrategyTable) {
        EXPECT_TRUE(std::unique_ptr<IStrategy>(factory.CreateStrategy(row.id))) << row.commandId;
        once.push_back(row.id);
    }
    EXPECT_EQ(ids.Items(), once);
    StrategyFactory().GetSupportedStrategies(ids);
    EXPECT_EQ(ids.Items().size(), 2 * once.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), ids.Items().begin() + once.size()));
}

TEST(StrategyFactory, CreatesTheMatchingClassWithTheTablesCommandNumber) {
    StrategyFactory factory;
    for (const StrategyTableRow& row : kStrategyTable) {
        std::unique_ptr<IStrategy> first(factory.CreateStrategy(row.id));
        ASSERT_TRUE(first) << row.commandId;
        std::unique_ptr<IStrategy> second(factory.CreateStrategy(row.id));
        ASSERT_TRUE(second);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->GetUID(), row.id);
        EXPECT_EQ(first->GetCommandId(), row.commandId);
        EXPECT_EQ(first->GetInfo().Uid, row.id);
    }
    std::unique_ptr<IStrategy> drilling(factory.CreateStrategy(StrategyIds::HoleDrilling));
    EXPECT_FALSE(dynamic_cast<ScriptedStrategy*>(drilling.get())) << "the refused class took the row";
}

TEST(StrategyFactory, UnknownOrUnbuiltIdentifiersGiveNull) {
    StrategyFactory factory;
    UniqueIdentifier almost = StrategyIds::HoleDrilling;
    almost.bytes[15] ^= 0x01;
    EXPECT_EQ(factory.CreateStrategy(almost), nullptr);
    EXPECT_EQ(factory.CreateStrategy(UniqueIdentifier::Null), nullptr);
}

TEST(StrategyFactory, RegistrationIsRefusedOutsideTheTableAndAfterFirstUse) {
    auto create = [] { return static_cast<IStrategy*>(new ScriptedStrategy()); };
    EXPECT_FALSE(RegisterStrategyClass(Uid(L"{00000000-0000-0000-0000-000000000001}"), create));
    std::unique_ptr<IStrategy>(StrategyFactory().CreateStrategy(StrategyIds::HoleDrilling));  // builds the registry
    EXPECT_FALSE(RegisterStrategyClass(StrategyIds::TurningThreading, create));
    std::unique_ptr<IStrategy> threading(StrategyFactory().CreateStrategy(StrategyIds::TurningThreading));
    EXPECT_FALSE(dynamic_cast<ScriptedStrategy*>(threading.get())) << "the refused class took the row";
}

// Every refusal is reported with the strategy and the reason; accepted classes write nothing.
TEST(StrategyFactory, RefusedRegistrationsAreReported) {
    EXPECT_FALSE(drillingAgain.accepted);
    ASSERT_EQ(RegistrationDiagnostics().size(), 1u);
    EXPECT_TRUE(Mentions(RegistrationDiagnostics()[0], StrategyIds::HoleDrilling, L"registered twice"))
        << CString(RegistrationDiagnostics()[0]).ToUtf8();

    auto create = [] { return static_cast<IStrategy*>(new ScriptedStrategy()); };
    const UniqueIdentifier stranger = Uid(L"{00000000-0000-0000-0000-000000000002}");
    const struct {
        const char* name;
        UniqueIdentifier id;
        StrategyCreateFunction create;
        const wchar_t* reason;
    } rows[] = {
        {"no table row", stranger, create, L"no row of the strategy table"},
        {"no create function", StrategyIds::TurningFace, nullptr, L"no way to create"},
        {"late", StrategyIds::TurningFace, create, L"after the strategies were first listed"},
    };
    std::unique_ptr<IStrategy>(StrategyFactory().CreateStrategy(StrategyIds::HoleDrilling));  // builds the registry
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool accepted = true;
        auto lines = DiagnosticsOf([&] { accepted = RegisterStrategyClass(row.id, row.create); });
        EXPECT_FALSE(accepted);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(Mentions(lines[0], row.id, row.reason)) << CString(lines[0]).ToUtf8();
    }
}

TEST(StrategyInformation, BaseStrategiesShareTheBasePartAndTheInfoForAMachining) {
    ScriptedStrategy strategy;
    StrategyInfo info = strategy.GetInfo();
    EXPECT_EQ(info.Category, 1u);
    ASSERT_EQ(info.PreferredTools.size(), 2u);
    EXPECT_EQ(info.PreferredTools[0].ToolLogic, kTestToolLogicA);
    EXPECT_EQ(info.PreferredTools[1].ToolLogic, kTestToolLogicB);
    EXPECT_TRUE(info.PreferredTools[0].InitializedParameters.empty());
    EXPECT_FALSE(info.PreferredTools[0].Filter);

    Machining machining;
    StrategyInfo forMachining = strategy.GetInfoForMachining(machining);
    EXPECT_EQ(forMachining.Uid, info.Uid);
    EXPECT_EQ(forMachining.Name, info.Name);
    forMachining.PreferredTools[0].SetInitializedParameter(kTestToolLogicA, IntValue(3));
    EXPECT_TRUE(strategy.GetInfo().PreferredTools[0].InitializedParameters.empty()) << "records are independent";

    ScriptedStrategy copy(strategy);
    EXPECT_EQ(copy.GetUID(), strategy.GetUID());
    EXPECT_EQ(copy.GetCommandId(), strategy.GetCommandId());
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
