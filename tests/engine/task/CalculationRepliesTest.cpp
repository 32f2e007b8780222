// The engine's handling of the worker's messages: progress to the progress
// target and the strategy log, errors to the diagnostics log or back into a
// kernel exception; and how kernel exceptions reach the strategy log.
#include "engine/task/CalculationReplies.h"
#include "engine/framework/ReportMwException.h"
#include "engine/task/ipc/InterProcessData.h"
#include "TaskTestSupport.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using Ipc::CInterProcessDataContainer;
using KavriTest::ProgressUpdate;

// Progress items by name; the counts are unsigned items, the percentage a
// long item and the rest int items, as the worker sends them.
using ProgressItems = std::vector<std::pair<std::wstring, long long>>;

std::unique_ptr<CInterProcessDataContainer> ProgressMessage(const ProgressItems& items) {
    auto m = std::make_unique<CInterProcessDataContainer>();
    for (const auto& [name, value] : items) {
        if (name == L"ProgressPercent")
            m->SetLong(name.c_str(), static_cast<std::int32_t>(value), true);
        else if (name == L"ProgressTotalObjectCount" || name == L"ProgressCurrentObjectNumber")
            m->SetUInt(name.c_str(), static_cast<std::uint32_t>(value), true);
        else
            m->SetInt(name.c_str(), static_cast<std::int32_t>(value), true);
    }
    return m;
}

TEST(CalculationProgress, ItemsBecomeOperationDetailAndFraction) {
    KavriTest::Catalogue catalogue({{L"KavriCAM:Progress.Operation.3", L"Linking"},
                                    {L"KavriCAM:Progress.Object.7", L"Curve"}});
    struct Case {
        const char* what;
        ProgressItems items;
        std::vector<ProgressUpdate> updates;
    } cases[] = {
        {"fraction only", {{L"ProgressPercent", 40}, {L"ProgressOperationId", 0}}, {{std::nullopt, std::nullopt, 0.4}}},
        {"operation, object, counts and percentage",
         {{L"ProgressPercent", 10},
          {L"ProgressOperationId", 3},
          {L"ProgressObjectId", 7},
          {L"ProgressOperationPercentage", 50},
          {L"ProgressTotalObjectCount", 5},
          {L"ProgressCurrentObjectNumber", 2}},
         {{CString(L"Linking: Curve"), std::nullopt, std::nullopt},
          {std::nullopt, CString(L"2 / 5 (50 %)"), std::nullopt},
          {std::nullopt, std::nullopt, 0.1}}},
        {"percentage without counts",
         {{L"ProgressOperationId", 3}, {L"ProgressOperationPercentage", 20}, {L"ProgressTotalObjectCount", 0}},
         {{CString(L"Linking"), std::nullopt, std::nullopt}, {std::nullopt, CString(L" (20 %)"), std::nullopt}}},
        {"no operation percentage",
         {{L"ProgressOperationId", 3}, {L"ProgressOperationPercentage", -1}}, {{CString(L"Linking"), std::nullopt, std::nullopt}}},
        {"untranslated operation", {{L"ProgressOperationId", -2}}, {{CString(L"KavriCAM:Progress.Operation.-2"), std::nullopt, std::nullopt}}},
        {"no progress items", {}, {}},
    };
    for (const auto& c : cases) {
        KavriTest::RecordingProgress progress;
        MemoryLog log;
        CalculationProgress relay(progress, log);
        relay.Handle(*ProgressMessage(c.items));
        EXPECT_EQ(progress.Updates(), c.updates) << c.what;
    }
}

TEST(CalculationProgress, TheLogGetsEachOperationOnceWhileItLasts) {
    KavriTest::RecordingProgress progress;
    MemoryLog log;
    CalculationProgress relay(progress, log);
    for (int operation : {3, 3, 4, 0, 4, 3}) 
        relay.Handle(*ProgressMessage({{L"ProgressOperationId", operation}, {L"ProgressObjectId", 7}}));
    const std::vector<MemoryLog::Entry> expected = {{300, L"KavriCAM:Progress.Operation.3"},
                                                    {300, L"KavriCAM:Progress.Operation.4"},
                                                    {300, L"KavriCAM:Progress.Operation.3"}};
    EXPECT_EQ(log.Entries(), expected);
}

std::unique_ptr<CInterProcessDataContainer> ErrorReply(const wchar_t* type, const wchar_t* message) {
    auto m = std::make_unique<CInterProcessDataContainer>();
    m->SetBool(L"Error", true, true);
    if (type) m->SetString(L"ErrorType", type, true);
    if (message) m->SetString(L"ErrorMessage", message, true);
    return m;
}

TEST(CalculationErrors, FailuresOtherThanTheKernelsEndTheCalculation) {
    struct Case {
        const wchar_t* type;
        const wchar_t* message;
        const wchar_t* logged;
    } cases[] = {
        {L"System", nullptr, L"Caught exception while Calculating CAM Machining: Type=System; Message=Unknown message"},
        {nullptr, nullptr, L"Caught exception while Calculating CAM Machining: Type=...; Message=Unknown message"},
        {L"Other", L"bad", L"Caught exception while Calculating CAM Machining: Type=Other; Message=bad"},
    };
    for (const auto& c : cases) {
        KavriTest::CapturedDiagnostics diagnostics;
        EXPECT_TRUE(HandleErrorReply(*ErrorReply(c.type, c.message)));
        const std::vector<MemoryLog::Entry> expected = {{3, c.logged}};
        EXPECT_EQ(diagnostics.Entries(), expected);
    }
    CInterProcessDataContainer noError;
    noError.SetBool(L"Error", false, true);
    EXPECT_FALSE(HandleErrorReply(noError));
    EXPECT_FALSE(HandleErrorReply(CInterProcessDataContainer()));
}

// The message of the kernel exception a kernel error reply raises.
std::wstring RaisedMessage(const CInterProcessDataContainer& reply) {
    try {
        HandleErrorReply(reply);
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), 0);
        return e.GetErrorMessage();
    }
    ADD_FAILURE() << "no kernel exception";
    return {};
}

TEST(CalculationErrors, KernelErrorsComeBackAsOneKernelException) {
    KavriTest::CapturedDiagnostics diagnostics;
    KavriTest::Catalogue catalogue({{L"KavriCAM.MW:exceptions.4294967291", L"Übersetzt {0}."}});
    misc::mwExceptionStack stack = {{7, L"Tool {0} is too long ({1} mm). ", {misc::mwExceptionArgument(L"T1"), 12.5}},
                                    {-5, L"untranslated", {misc::mwExceptionArgument(3)}}};
    auto reply = ErrorReply(L"MW", L"plain text");
    const std::vector<std::uint8_t> bytes = misc::EncodeExceptionStack(stack);
    reply->SetByteArray(L"ErrorStack", const_cast<std::uint8_t*>(bytes.data()), bytes.size(), true, true);
    EXPECT_EQ(RaisedMessage(*reply), L"Tool T1 is too long (12.5 mm). Übersetzt 3.");
    EXPECT_TRUE(diagnostics.Mention(L"Type=MW; Message=plain text"));

    // An empty, missing or unreadable stack leaves the plain message.
    const std::vector<std::uint8_t> empty = misc::EncodeExceptionStack({});
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 10);
    for (const auto* stackBytes : {&empty, &cut, static_cast<const std::vector<std::uint8_t>*>(nullptr)}) {
        auto plain = ErrorReply(L"MW", L"plain text");
        if (stackBytes)
            plain->SetByteArray(L"ErrorStack", const_cast<std::uint8_t*>(stackBytes->data()), stackBytes->size(), true,
                                true);
        EXPECT_EQ(RaisedMessage(*plain), L"plain text");
    }
}

TEST(ReportMwException, TranslationByTheSignedCodeReplacesTheMessage) {
    KavriTest::Catalogue catalogue({{L"KavriCAM.MW:exceptions.-5", L"Translated minus five"}});
    struct Case {
        int code;
        const wchar_t* logged;
    } cases[] = {{-5, L"Translated minus five"}, {0, L"kernel says no"}, {6, L"kernel says no"}};
    for (const auto& c : cases) {
        KavriTest::ContextFixture f;
        ReportMwException(misc::mwException(c.code, misc::mwstring(L"kernel says no")), *f.context);
        const std::vector<MemoryLog::Entry> expected = {{500, c.logged}};
        EXPECT_EQ(f.log->Entries(), expected) << c.code;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
