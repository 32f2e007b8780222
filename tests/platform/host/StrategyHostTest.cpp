// The host's strategy side: runners, request contexts, the regeneration
// request's path, registries and the diagnostic log.

#include "kavri/host/Async.h"
#include "kavri/host/Commands.h"
#include "kavri/host/CommandsExtension.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/ModulePath.h"
#include "kavri/host/Modules.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/StrategyContexts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;

namespace {
TEST(ManualAsyncRunner, RunsEachQueueInOrderOnlyWhenAsked) {
    ManualAsyncRunner runner;
    std::vector<std::string> ran;
    runner.RunAsync([&] {
        ran.push_back("background 1");
        runner.RunAsyncInMainThread([&] { ran.push_back("main"); });
    });
    runner.RunAsync([&] { ran.push_back("background 2"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(runner.RunNextBackground());
    EXPECT_EQ(runner.PendingMain(), 1u);
    runner.RunAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"background 1", "background 2", "main"}));
    EXPECT_FALSE(runner.RunNextMain());
}

TEST(ThreadPoolRunner, RunsInTheBackgroundAndHandsBackToTheMainQueue) {
    MainThreadQueue mainQueue;
    std::atomic<int> background{0};
    std::thread::id mainThread = std::this_thread::get_id();
    bool ranOnMain = false;
    {
        ThreadPoolRunner pool(mainQueue, 2);
        for (int i = 0; i < 10; ++i)
            pool.RunAsync([&] {
                EXPECT_NE(std::this_thread::get_id(), mainThread);
                if (++background == 10)
                    pool.RunAsyncInMainThread([&] { ranOnMain = std::this_thread::get_id() == mainThread; });
            });
        pool.WaitIdle();
    }
    EXPECT_EQ(background.load(), 10);
    EXPECT_EQ(mainQueue.RunPending(), 1u);
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThreadQueue, AThrowingJobIsReportedAndTheQueueGoesOn) {
    std::vector<std::wstring> diagnostics;
    auto previous = Kavri::Diagnostics::SetSink([&](int, std::wstring_view t) { diagnostics.emplace_back(t); });
    MainThreadQueue queue;
    bool second = false;
    queue.Post([] { throw std::runtime_error("broken job"); });
    queue.Post([&] { second = true; });
    EXPECT_EQ(queue.RunPending(), 2u);
    Kavri::Diagnostics::SetSink(previous);
    EXPECT_TRUE(second);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(L"broken job"), std::wstring::npos);
}

TEST(StrategyContext, StepsKeepTheContextAliveAndSeeItsState) {
    ManualAsyncRunner runner;
    auto log = std::make_shared<MemoryLog>();
    auto context = StrategyContext::Create(nullptr, runner, log);
    std::weak_ptr<StrategyContext> alive = context;
    context->RunAsync([](std::shared_ptr<StrategyContext> c) {
        c->SetEmptyToolPath(true);
        c->GetLog().Write(LogLevel::Warning, L"from the worker");
    });
    EXPECT_EQ(context->GetEmptyToolPath(), std::nullopt);
    context.reset();
    EXPECT_FALSE(alive.expired());
    runner.RunAll();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(log->Entries(), (std::vector<MemoryLog::Entry>{{LogLevel::Warning, L"from the worker"}}));
}

TEST(StrategyContext, ProgressReachesTheListenerAndReportsCancellation) {
    ManualAsyncRunner runner;
    auto context = StrategyContext::Create(nullptr, runner);
    std::optional<double> fraction;
    context->SetProgressListener([&](const auto&, const auto&, std::optional<double> f) { fraction = f; });
    context->GetProgress().Update(std::nullopt, std::nullopt, 0.4);
    EXPECT_EQ(fraction, std::optional<double>(0.4));
    EXPECT_FALSE(context->GetProgress().IsCanceled());
    context->Cancel();
    EXPECT_TRUE(context->GetProgress().IsCanceled());
}

// Runs `work` on a thread of its own; false when it has not finished within
// the time (the thread is then left behind, so a deadlock fails the test
// instead of hanging it).
bool FinishesWithin(std::chrono::seconds limit, std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done, work = std::move(work)] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

// Listeners are called without the context's lock: one may take itself off,
// or wait for the main thread while the main thread replaces it.
TEST(StrategyContext, ListenersMayReplaceThemselvesAndWaitForTheMainThread) {
    // Left alive on purpose: a deadlocked thread may still use them.
    static ManualAsyncRunner unused;
    auto context = StrategyContext::Create(nullptr, unused);
    auto calls = std::make_shared<std::atomic<int>>(0);
    context->SetProgressListener([context = context.get(), calls](const auto&, const auto&, auto) {
        ++*calls;
        context->SetProgressListener(nullptr);
    });
    EXPECT_TRUE(FinishesWithin(std::chrono::seconds(5), [context] {
        context->GetProgress().Update(std::nullopt, std::nullopt, 0.1);
        context->GetProgress().Update(std::nullopt, std::nullopt, 0.2);
    }));
    EXPECT_EQ(calls->load(), 1);

    // The worker's listener waits until the main thread has run what it posted;
    // the main thread replaces the listener before that.
    auto queue = std::make_shared<MainThreadQueue>();
    auto replaced = std::make_shared<std::atomic<bool>>(false);
    auto later = std::make_shared<std::atomic<int>>(0);
    EXPECT_TRUE(FinishesWithin(std::chrono::seconds(10), [context, queue, replaced, later] {
        auto acknowledged = std::make_shared<std::promise<void>>();
        context->SetProgressListener([queue, acknowledged](const auto&, const auto&, auto) {
            queue->Post([acknowledged] { acknowledged->set_value(); });
            acknowledged->get_future().wait();
        });
        std::thread worker([context] { context->GetProgress().Update(std::nullopt, std::nullopt, 0.5); });
        while (queue->Size() == 0) std::this_thread::yield();
        context->SetProgressListener([later](const auto&, const auto&, auto) { ++*later; });
        *replaced = true;
        queue->RunPending();
        worker.join();
        context->GetProgress().Update(std::nullopt, std::nullopt, 0.6);
    }));
    EXPECT_TRUE(replaced->load());
    EXPECT_EQ(later->load(), 1);
}

TEST(ValueFromSourceRegenerateContext, WalksStoredGroupsAndListItemsToTheParameter) {
    auto leaf = std::make_shared<ParameterDescriptor>();
    leaf->SetUID(UniqueIdentifier::FromWords(1, 0, 0, 1));
    leaf->SetSystemName(L"Leaf");
    leaf->SetDefaultValue(std::make_unique<DoubleValue>(1.0));
    auto inner = std::make_shared<ParametersType>(CString(L"Inner"), UniqueIdentifier::FromWords(1, 0, 0, 2), 1,
                                                  std::vector{leaf});
    auto list = std::make_shared<ParameterDescriptor>();
    list->SetUID(UniqueIdentifier::FromWords(1, 0, 0, 3));
    list->SetSystemName(L"Items");
    list->SetDefaultValue(std::make_unique<CollectionValue>());
    auto outer = std::make_shared<ParametersType>(CString(L"Outer"), UniqueIdentifier::FromWords(1, 0, 0, 4), 1,
                                                  std::vector{list});
    Parameters set(outer);
    CollectionValue items;
    items.Add(std::make_unique<AggregateValue>(Parameters(inner)));
    items.Add(std::make_unique<AggregateValue>(Parameters(inner)));
    set.SetValue(list, items);

    ValueFromSourceRegenerateContext second(&set, {{list->GetUID(), 1}, {leaf->GetUID(), -1}}, nullptr);
    Parameters* item = &set.GetValue(*list)->AsCollection()->GetAt(1)->AsAggregate()->GetValue();
    EXPECT_EQ(second.GetCurParameters(), item);
    EXPECT_EQ(second.GetParameterId(), leaf->GetUID());
    EXPECT_EQ(second.GetParameterDescriptor(), leaf.get());

    ValueFromSourceRegenerateContext missing(&set, {{list->GetUID(), 5}, {leaf->GetUID(), -1}}, nullptr);
    EXPECT_EQ(missing.GetCurParameters(), nullptr);
    ValueFromSourceRegenerateContext top(&set, {{list->GetUID(), -1}}, nullptr);
    EXPECT_EQ(top.GetCurParameters(), &set);
}

// Each item of a long list is located at once, and the answer follows the
// tree as it changes: items moved up by a removal, a second tree, a set that
// belongs to none.
TEST(LocateParameter, AnswersEachListItemsPlaceAsTheTreeChanges) {
    auto leaf = std::make_shared<ParameterDescriptor>();
    leaf->SetUID(UniqueIdentifier::FromWords(2, 0, 0, 1));
    leaf->SetDefaultValue(std::make_unique<DoubleValue>(1.0));
    auto inner = std::make_shared<ParametersType>(CString(L"Inner"), UniqueIdentifier::FromWords(2, 0, 0, 2), 1,
                                                  std::vector{leaf});
    auto list = std::make_shared<ParameterDescriptor>();
    list->SetUID(UniqueIdentifier::FromWords(2, 0, 0, 3));
    list->SetDefaultValue(std::make_unique<CollectionValue>());
    auto outer = std::make_shared<ParametersType>(CString(L"Outer"), UniqueIdentifier::FromWords(2, 0, 0, 4), 1,
                                                  std::vector{list});
    const int count = 20000;  // long enough that a walk of the tree for each item would show
    Parameters set(outer);
    {
        CollectionValue items;
        for (int i = 0; i < count; ++i) items.Add(std::make_unique<AggregateValue>(Parameters(inner)));
        set.SetValue(list, items);
    }
    CollectionValue& items = *set.GetValue(*list)->AsCollection();
    auto item = [&items](int i) -> const Parameters& { return items.GetAt(i)->AsAggregate()->GetValue(); };
    auto place = [&leaf, &list](int i) { return ParameterFullId{{list->GetUID(), i}, {leaf->GetUID(), -1}}; };
    for (int i = 0; i < count; ++i) ASSERT_EQ(LocateParameter(set, item(i), leaf->GetUID()), place(i)) << i;

    const Parameters* third = &item(3);
    ASSERT_TRUE(items.RemoveAt(0));
    EXPECT_EQ(&item(2), third);
    EXPECT_EQ(LocateParameter(set, *third, leaf->GetUID()), place(2));
    EXPECT_EQ(LocateParameter(set, item(count - 2), leaf->GetUID()), place(count - 2));

    Parameters other(outer);
    {
        CollectionValue few;
        few.Add(std::make_unique<AggregateValue>(Parameters(inner)));
        other.SetValue(list, few);
    }
    const Parameters& only = other.GetValue(*list)->AsCollection()->GetAt(0)->AsAggregate()->GetValue();
    EXPECT_EQ(LocateParameter(other, only, leaf->GetUID()), place(0));
    EXPECT_TRUE(LocateParameter(set, only, leaf->GetUID()).empty());
    EXPECT_EQ(LocateParameter(set, *third, leaf->GetUID()), place(2));
    EXPECT_EQ(LocateParameter(set, set, leaf->GetUID()), (ParameterFullId{{leaf->GetUID(), -1}}));
    EXPECT_TRUE(LocateParameter(set, item(5), UniqueIdentifier::Null).empty());
}

TEST(CommandRegisterHandler, KeepsRegistrationOrderAndRefusesATakenNumber) {
    CommandRegisterHandler& commands = CommandRegisterHandler::Instance();
    commands.Clear();
    auto run = [](CKvw32Doc*, int) {};
    EXPECT_TRUE(commands.Register2(35, run, nullptr, L"Drill", L"Drills", L"MwDrill", false));
    EXPECT_TRUE(commands.Register(20, run, nullptr, L"Write", nullptr, false));
    EXPECT_FALSE(commands.Register(35, run, nullptr, L"Other", nullptr, false));
    EXPECT_FALSE(commands.Register(36, nullptr, nullptr, L"No action", nullptr, false));
    auto all = commands.GetCommands();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Name, CString(L"MwDrill"));
    EXPECT_EQ(all[1].LocalId, 20);
    EXPECT_EQ(commands.GetInfoByLocalId(35)->Caption, CString(L"Drill"));
    EXPECT_FALSE(commands.GetInfoByLocalId(44));
    commands.Clear();
}

// Two plug-ins edit the creation lists in turn; the host keeps only entries
// of registered commands and says which it left out.
TEST(CreateMachiningsLists, EntriesOfUnregisteredCommandsAreLeftOutAndReported) {
    struct Lists : Extension::IPluginCallbackExtension {
        explicit Lists(std::function<void(Extension::CreateMachiningsLists&)> edit) : edit_(std::move(edit)) {}
        void CreateTools() override {}
        void ModifyCreateMachiningsList(Extension::CreateMachiningsLists& lists) override { edit_(lists); }
        std::function<void(Extension::CreateMachiningsLists&)> edit_;
    };
    using Id = CamCommandId::CamCommandId;
    CommandRegisterHandler& commands = CommandRegisterHandler::Instance();
    commands.Clear();
    auto run = [](CKvw32Doc*, int) {};
    commands.Register(35, run, nullptr, L"Drill", nullptr, false);
    commands.Register(23, run, nullptr, L"Profile", nullptr, false);
    Lists first([](auto& lists) { lists[StrategyType::HoleMaking] = {Id(42), Id(35)}; });
    Lists second([](auto& lists) { lists[StrategyType::Milling] = {Id(23), Id(24)}; });

    std::vector<std::wstring> lines;
    auto previous = Kavri::Diagnostics::SetSink([&](int, std::wstring_view t) { lines.emplace_back(t); });
    Extension::CreateMachiningsLists lists = Extension::CollectCreateMachiningsLists();
    Kavri::Diagnostics::SetSink(previous);
    commands.Clear();

    EXPECT_EQ(lists[StrategyType::HoleMaking], std::vector<Id>{Id(35)});
    EXPECT_EQ(lists[StrategyType::Milling], std::vector<Id>{Id(23)});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(L"family 1 names command 24, which no plug-in registered"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L"family 3 names command 42, which no plug-in registered"), std::wstring::npos);
}

TEST(CommandHelper, MachiningsStartOnlyWithADocumentACreatorAndAnOfferedStrategy) {
    struct OneStrategyFactory : IStrategyFactory {
        IStrategy* CreateStrategy(const UniqueIdentifier&) override { return nullptr; }
        void GetSupportedStrategies(IAddOnlyContainer<UniqueIdentifier>& out) override {
            out.Add(UniqueIdentifier::FromWords(7, 7, 7, 7));
        }
    };
    struct OneModule : IModule {
        OneStrategyFactory factory;
        IStrategyFactory* GetStrategyFactory() override { return &factory; }
        UI::IStrategyUISource* GetStrategyUISource() override { return nullptr; }
    } module;
    const UniqueIdentifier offered = UniqueIdentifier::FromWords(7, 7, 7, 7);
    CKvw32Doc* document = reinterpret_cast<CKvw32Doc*>(&module);
    int started = 0;

    EXPECT_TRUE(Modules::Instance().Register(&module));
    EXPECT_FALSE(Modules::Instance().Register(&module));
    EXPECT_FALSE(UI::CommandHelper::CanStartMachiningCommand(document, offered)) << "no creator installed";
    UI::CommandHelper::SetMachiningStarter([&](CKvw32Doc&, const UniqueIdentifier&) { return ++started > 0; });
    EXPECT_TRUE(UI::CommandHelper::CanStartMachiningCommand(document, offered));
    EXPECT_FALSE(UI::CommandHelper::CanStartMachiningCommand(nullptr, offered));
    EXPECT_FALSE(UI::CommandHelper::StartMachiningCommand(document, UniqueIdentifier::Null));
    EXPECT_TRUE(UI::CommandHelper::StartMachiningCommand(document, offered));
    EXPECT_EQ(started, 1);
    UI::CommandHelper::SetMachiningStarter(nullptr);
    EXPECT_TRUE(Modules::Instance().Unregister(&module));
}

TEST(Diagnostics, StackTraceEntriesCarryTheTextAndTheFrames) {
    std::vector<std::wstring> entries;
    auto previous = Kavri::Diagnostics::SetSink([&](int, std::wstring_view t) { entries.emplace_back(t); });
    KVLog_WriteStackTraceV(7, 0, 32, L"%ls catch(...)", L"Thing::Do");
    KVLog_WriteW(3, L"plain text and more", 10);
    Kavri::Diagnostics::SetSink(previous);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rfind(L"Thing::Do catch(...)\n", 0), 0u);
    EXPECT_NE(entries[0].find(L"  at "), std::wstring::npos);
    EXPECT_EQ(entries[1], L"plain text");
}

TEST(PreferredToolInfo, CopiesAreDeep) {
    PreferredToolInfo info(UniqueIdentifier::FromWords(1, 2, 3, 4));
    info.SetInitializedParameter(UniqueIdentifier::FromWords(5, 0, 0, 0), IntValue(3));
    PreferredToolInfo copy = info;
    copy.InitializedParameters.begin()->second->AsInt()->SetValue(9);
    EXPECT_EQ(info.InitializedParameters.begin()->second->AsInt()->GetValue(), 3);
}

TEST(ModulePath, FolderOfTheLibraryHoldingAnAddress) {
    CString folder = ModulePath::Get(reinterpret_cast<const void*>(&ModulePath::Get));
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.GetAt(folder.GetLength() - 1), L'/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.str()) / "libkv_host.so"));
    EXPECT_TRUE(ModulePath::Get(nullptr).IsEmpty());
}
}  // namespace

}  // namespace KAVRI_UNIT_ID
