// The plug-in's start-up: module registration, translations, the strategy-UI
// lookup and the command extension.

#include "ScriptedStrategy.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/simulation/MwExtructionStrategy.h"
#include "kavri/host/Commands.h"
#include "kavri/host/CommandsExtension.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Modules.h"
#include "kavri/host/Text.h"
#include "ui/framework/Module.h"
#include "ui/framework/MwPluginCallbackExtension.h"
#include "ui/framework/StartCommands.h"
#include "ui/framework/StrategyUISource.h"

#include <gtest/gtest.h>

#include <set>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;

namespace {
const StrategyRegistration<Testing::ScriptedStrategy> drillingRegistration;

const void* AddressInPlugin() { return reinterpret_cast<const void*>(&DllMainHelper); }

// The command numbers of the strategies the engine's factory offers.
std::set<int> OfferedCommands() {
    VectorAddOnlyContainer<UniqueIdentifier> ids;
    StrategyFactory().GetSupportedStrategies(ids);
    std::set<int> numbers;
    for (const UniqueIdentifier& id : ids.Items()) numbers.insert(StrategyCommandIdOf(id));
    return numbers;
}

Extension::IPluginCallbackExtension* TheExtension() {
    auto all = Extension::PluginCallbackExtensions::Instance().GetAll();
    return all.size() == 1 ? all[0] : nullptr;
}

TEST(UiStartUp, LoadingRegistersTheModuleWithTheEnginesFactory) {
    auto modules = Modules::Instance().GetModules();
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0], &TheModule());
    IStrategyFactory* factory = modules[0]->GetStrategyFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, modules[0]->GetStrategyFactory());
    EXPECT_TRUE(dynamic_cast<StrategyFactory*>(factory));
    EXPECT_EQ(modules[0]->GetDragDropExtension(), nullptr);
    auto* simulations = modules[0]->GetExtructionStrategyFactory();
    ASSERT_NE(simulations, nullptr);
    EXPECT_EQ(simulations, modules[0]->GetExtructionStrategyFactory());
    EXPECT_TRUE(dynamic_cast<Simulation::MW::ExtructionStrategyFactory*>(simulations));
}

TEST(UiStartUp, TranslationsAreFoundFromTheLibrarysFolder) {
    EXPECT_EQ(Kavri::I18n::Translate(L"KavriCAM:commands.MwHoleDrillingMachining.Caption"), CString(L"Drilling"));
}

TEST(UiStartUp, StrategyUILookupOrder) {
    const wchar_t* expected[19] = {
        L"6FC33699-69FB-4C42-9E21-BBD2BD67E909", L"B7007174-9868-47C4-B90A-CBC53E2B0BEE",
        L"F85674DA-7CB1-4186-99B9-F443D38D9500", L"6DF86137-C518-472F-9948-1036EC642FF7",
        L"19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB", L"276F80A4-B315-4EA0-895F-AACD15739C6F",
        L"1FC6309F-143E-4262-AB29-FF2005268126", L"32E72793-7EEB-4888-BB91-A6005915BE02",
        L"4D2E29A6-13D2-4F3E-8193-7A4983C0980E", L"062FBE67-1E47-4A9E-A8B9-13FDEABA92A8",
        L"E1F90319-24FD-4997-B53C-CC09075C6F14", L"DC547BD5-C2D7-4C46-BBA0-38429396A8E9",
        L"638D40D2-BC12-406C-8039-146997213F17", L"1E210B25-CBB0-4099-B275-299D9F05FEA0",
        L"9E1594C6-9FE3-4936-922B-9635C169B2AF", L"6CB6672B-5366-4B85-831C-2BE5549D9BB6",
        L"8E7F2C05-D323-4719-9DF0-957030DAABE7", L"855262F5-F828-4F87-8CB7-1F2A382E976C",
        L"B7A3EBF9-5523-47EF-9638-6E7255C7BCB8",
    };
    for (size_t i = 0; i < 19; ++i) EXPECT_EQ(kStrategyUIRows[i].strategy, UniqueIdentifier::FromString(expected[i])) << i;

    Kavri::Cam::UI::IStrategyUISource* source = TheModule().GetStrategyUISource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source, TheModule().GetStrategyUISource());
    for (const StrategyUIRow& row : kStrategyUIRows)
        EXPECT_EQ(source->GetStrategyUI(row.strategy), row.getUI ? row.getUI() : nullptr);
    EXPECT_EQ(source->GetStrategyUI(UniqueIdentifier::Null), nullptr);
}

TEST(UiStartUp, StartCommandNamesAndNumbersInRegistrationOrder) {
    const std::pair<int, const wchar_t*> expected[19] = {
        {21, L"MwTriangleBasedRoughMachining"}, {22, L"MwTriangleBasedConstantCuspMachining"},
        {23, L"MwWireframeTwoAxisProfileMachining"}, {24, L"MwWireframeThreeAxisProfileMachining"},
        {25, L"MwTurningRoughMachining"}, {31, L"MwPlungerMachining"}, {32, L"MwTurningProfileMachining"},
        {33, L"MwTurningFaceMachining"}, {35, L"MwHoleDrillingMachining"}, {41, L"MwHoleCenteringMachining"},
        {39, L"MwHoleReamingMachining"}, {42, L"MwHoleCountersinkMachining"}, {43, L"MwHoleCounterboreMachining"},
        {40, L"MwHoleThreadTappingMachining"}, {45, L"MwHoleThreadMillingMachining"},
        {36, L"MwTurningCutOffMachining"}, {37, L"MwTurningGrooveMachining"}, {48, L"MwTurningThreadingMachining"},
        {38, L"MwWireframeFaceMachining"},
    };
    for (size_t i = 0; i < 19; ++i) {
        EXPECT_EQ(FindStrategyRow(Extension::kStartCommands[i].strategy)->commandId, expected[i].first) << i;
        EXPECT_EQ(std::wstring(Extension::kStartCommands[i].name), expected[i].second) << i;
    }
}

TEST(UiStartUp, StartCommandsOfOfferedStrategiesAreRegistered) {
    CommandRegisterHandler::Instance().Clear();
    ASSERT_NE(TheExtension(), nullptr);
    TheExtension()->CreateTools();
    auto all = CommandRegisterHandler::Instance().GetCommands();
    // The three developer commands come first, then one per offered strategy
    // (the test strategy and the engine's own).
    ASSERT_EQ(all.size(), 3u + OfferedCommands().size());
    EXPECT_EQ(all[0].LocalId, 20);
    EXPECT_EQ(all[1].LocalId, 44);
    EXPECT_EQ(all[2].LocalId, 47);
    std::vector<CommandInfo> commands;
    for (auto it = all.begin() + 3; it != all.end(); ++it)
        if (it->LocalId == 35) commands.push_back(*it);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].LocalId, 35);
    EXPECT_EQ(commands[0].Name, CString(L"MwHoleDrillingMachining"));
    EXPECT_EQ(commands[0].Caption, CString(L"Drilling"));

    CKvw32Doc* document = Testing::SomeDocument();
    CCmdUI state;
    commands[0].Update(document, &state);
    EXPECT_FALSE(state.IsEnabled()) << "the host cannot create machinings";
    UniqueIdentifier started;
    Kavri::Cam::UI::CommandHelper::SetMachiningStarter([&](CKvw32Doc&, const UniqueIdentifier& id) {
        started = id;
        return true;
    });
    commands[0].Update(document, &state);
    EXPECT_TRUE(state.IsEnabled());
    commands[0].Execute(document, 0);
    EXPECT_EQ(started, StrategyIds::HoleDrilling);
    Kavri::Cam::UI::CommandHelper::SetMachiningStarter(nullptr);
}

TEST(UiStartUp, CreateMachiningsListsGetTheThreeFamiliesAndKeepOtherEntries) {
    Extension::CreateMachiningsLists lists;
    lists[StrategyType::Undefined] = {CamCommandId::CamCommandId(99)};
    lists[StrategyType::Milling] = {CamCommandId::CamCommandId(98), CamCommandId::CamCommandId(23)};
    ASSERT_NE(TheExtension(), nullptr);
    TheExtension()->ModifyCreateMachiningsList(lists);
    TheExtension()->ModifyCreateMachiningsList(lists);  // nothing twice
    auto numbers = [&](StrategyType type) {
        std::vector<int> out;
        for (auto id : lists[type]) out.push_back(static_cast<int>(id));
        return out;
    };
    EXPECT_EQ(numbers(StrategyType::Undefined), (std::vector<int>{99}));
    EXPECT_EQ(numbers(StrategyType::Milling), (std::vector<int>{98, 23, 24, 38, 22, 21, 31}));
    EXPECT_EQ(numbers(StrategyType::Turning), (std::vector<int>{37, 32, 36, 25, 33, 48}));
    EXPECT_EQ(numbers(StrategyType::HoleMaking), (std::vector<int>{42, 39, 40, 35, 43, 41, 45}));
}

// Only the offered strategies have start commands: the host drops the other
// entries of the plug-in's lists, one line each.
TEST(UiStartUp, HostKeepsOnlyRegisteredCommandsOfThePluginsLists) {
    CommandRegisterHandler::Instance().Clear();
    ASSERT_NE(TheExtension(), nullptr);
    TheExtension()->CreateTools();
    std::vector<std::wstring> lines;
    auto previous = Kavri::Diagnostics::SetSink([&](int, std::wstring_view t) { lines.emplace_back(t); });
    Extension::CreateMachiningsLists lists = Extension::CollectCreateMachiningsLists();
    Kavri::Diagnostics::SetSink(previous);
    CommandRegisterHandler::Instance().Clear();

    // Each family's list in its order, less the strategies nobody offers.
    const auto offered = [](std::initializer_list<int> family) {
        std::vector<CamCommandId::CamCommandId> kept;
        for (int number : family)
            if (OfferedCommands().count(number)) kept.push_back(CamCommandId::CamCommandId(number));
        return kept;
    };
    EXPECT_EQ(lists[StrategyType::Milling], offered({23, 24, 38, 22, 21, 31}));
    EXPECT_EQ(lists[StrategyType::Turning], offered({37, 32, 36, 25, 33, 48}));
    EXPECT_EQ(lists[StrategyType::HoleMaking], offered({42, 39, 40, 35, 43, 41, 45}));
    EXPECT_TRUE(OfferedCommands().count(35));
    EXPECT_EQ(lines.size(), 19u - OfferedCommands().size());
    for (const std::wstring& line : lines) EXPECT_NE(line.find(L"which no plug-in registered"), std::wstring::npos);
}

TEST(UiStartUp, DetachingDeletesTheExtensionOnceAndUnregistersTheModule) {
    ASSERT_EQ(Extension::PluginCallbackExtensions::Instance().GetAll().size(), 1u);
    DllMainHelper(AddressInPlugin(), 0);
    EXPECT_TRUE(Extension::PluginCallbackExtensions::Instance().GetAll().empty());
    EXPECT_TRUE(Modules::Instance().GetModules().empty());
    EXPECT_EQ(DllMainHelper(AddressInPlugin(), 0), 1);  // nothing left to delete
    EXPECT_EQ(DllMainHelper(AddressInPlugin(), 1), 1);
    EXPECT_EQ(Modules::Instance().GetModules().size(), 1u);
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
