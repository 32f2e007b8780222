#include "engine/framework/BaseMwStrategy.h"
#include "engine/framework/ValueBounds.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/GenerationValidityChecker.h"
#include "engine/framework/PreparationProgress.h"
#include "engine/framework/ToolPathPipeline.h"
#include "engine/framework/ValueFromSourceContext.h"
#include "engine/parameters/TranslateKey.h"
#include "engine/framework/ReportMwException.h"
#include "engine/task/ipc/ToolpathData.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwException.h"
#include "kavri/win/MemoryUse.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

namespace Kavri::Cam::MW {
namespace {
// Leading arguments of every stack-trace entry the strategies write.
constexpr int kTraceLevel = 7;
constexpr int kTraceSkip = 0;
constexpr int kTraceFrames = 32;

// Routes the validator's messages into the host's validation of a parameter
// set: each error becomes one parameter error; information and warnings are dropped.
class MachiningParametersValidityChecker : public Auxiliary::BaseValidityChecker {
public:
    MachiningParametersValidityChecker(ParameterUsageChecker* usageChecker,
                                       ParametersValidationContext* validationContext)
        : usageChecker_(usageChecker), validationContext_(validationContext) {}

protected:
    void OnMessage(const CString& message) override {
        if (GetAssertionLevel() != Auxiliary::AssertionLevel::Error) return;
        const auto& asserted = GetAssertedParameters();
        if (asserted.empty()) {
            validationContext_->AddError(ParametersError(message, UniqueIdentifier::Null));
            return;
        }
        const BaseParameterAccessor& parameter = asserted.front()->parameter;
        const UniqueIdentifier& id = parameter.GetParameterUID();
        // The place of the value read, not only its identifier: one group type
        // can sit in several places of the tree.
        ParameterFullId path;
        if (const Parameters* set = parameter.GetParameters())
            path = LocateParameter(validationContext_->GetParameters(), *set, id);
        validationContext_->AddError(ParametersError(message, id, std::move(path)));
    }

    bool IsParameterUsed(const BaseParameterAccessor& parameter) override { return (*usageChecker_)(parameter); }

private:
    ParameterUsageChecker* usageChecker_;
    ParametersValidationContext* validationContext_;
};

// The text of the exception being handled, for a message saying why a check failed.
CString CurrentExceptionText() {
    try {
        throw;
    } catch (const misc::mwException& e) {
        return CString(e.GetCompleteErrorMessage());
    } catch (const std::exception& e) {
        return CString(e.what());
    } catch (...) {
        return Kavri::I18n::Translate(L"KavriCAM:MW.BaseMwStrategy.Error.UnknownFailure");
    }
}

// A check that threw is a failed check, never an exception reaching the host:
// the diagnostic log gets the reason with the stack at the error level, and
// the answer is the message for the user.
CString CheckFailure(const wchar_t* operation) {
    const CString reason = CurrentExceptionText();
    KVLog_WriteStackTraceV(LogLevel::Error, kTraceSkip, kTraceFrames, L"BaseMwStrategy::%ls failed: %ls", operation,
                           reason.GetString());
    return Kavri::I18n::Translate(L"KavriCAM:MW.BaseMwStrategy.Error.CheckFailed") + CString(L" ") + reason;
}

bool RunValidator(const IValidator& validator, ParameterUsageChecker& usage, Auxiliary::BaseValidityChecker& checker) {
    // Both run, in this order, so that every message reaches its destination.
    bool common = validator.CommonValidate(checker);
    // A value past the limits every strategy keeps is refused before the
    // strategy's own checks, some of which work with it (convert, calculate)
    // and would not end either.
    if (Machining* machining = validator.GetContext().GetMachining())
        if (!ExpectValuesWithinBounds(checker, *machining, usage)) return false;
    bool own = validator.Validate(checker);
    return common && own;
}

void ReportMissingPipeline(StrategyContext& context) {
    context.GetLog().Write(LogLevel::Error,
                           Kavri::I18n::Translate(L"KavriCAM:MW.BaseMwStrategy.Error.CalculationUnavailable"));
}

// Thrown from the completion of a path whose request is cancelled.
struct CompletionCanceled {};

// The step that makes the computed records the machining's tool path and
// completes it, told as one step ("Completing the tool path") through the
// path's edit watch, and stopped once the request is cancelled. A path too
// short for the watch to be looked at tells nothing. Writing the records is
// the first half; the completion's edits, whose number of passes over the
// stages is the strategy's, fill the second half ever more slowly, so that
// the percent keeps moving while they last.
class CompletionWatch {
public:
    CompletionWatch(StrategyContext& request, std::size_t records)
        : request_(request), records_(std::max<std::size_t>(records, 1)) {}

    ToolPath::EditWatch Watch() {
        return [this](std::size_t edited) {
            if (request_.IsCanceled()) throw CompletionCanceled();
            Tell(Fraction(edited));
        };
    }
    // The records are written: the edits that follow count from here.
    void Written(std::size_t edited) { written_ = edited; }
    void End() {
        if (percent_ >= 0) Tell(1.0);
    }

private:
    double Fraction(std::size_t edited) const {
        if (!written_) return 0.5 * std::min(1.0, static_cast<double>(edited) / static_cast<double>(records_));
        const double edits = static_cast<double>(edited - std::min(edited, *written_));
        return 0.5 + 0.49 * edits / (edits + 4.0 * static_cast<double>(records_));
    }
    void Tell(double fraction) {
        const int percent = static_cast<int>(fraction * 100.0);
        if (percent == percent_) return;
        // The step is named with its first percent, in one line.
        std::optional<CString> name;
        if (percent_ < 0) name = TranslateKey(L"KavriCAM:Progress.Completion");
        percent_ = percent;
        request_.GetProgress().Update(name, std::nullopt, percent / 100.0);
    }

    StrategyContext& request_;
    std::size_t records_;
    std::optional<std::size_t> written_;
    int percent_ = -1;
};

// On the main thread: the computed records become the machining's tool path,
// then the task and the strategy complete it. Cancelled meanwhile, the
// machining keeps the tool path it had, and the request has no result.
void WriteToolPath(const BaseMwStrategy* strategy, const std::shared_ptr<IToolPathTask>& task,
                   const std::shared_ptr<Convert::ToolpathData>& result, const std::shared_ptr<StrategyContext>& context) {
    Machining& machining = *context->GetMachining();
    std::shared_ptr<ToolPath> kept;
    try {
        IToolPathPipeline* pipeline = GetToolPathPipeline();
        if (!pipeline) {
            ReportMissingPipeline(*context);
            return;
        }
        if (context->IsCanceled()) throw CompletionCanceled();
        if (ToolPath* old = machining.GetToolPath()) kept = std::make_shared<ToolPath>(std::move(*old));
        CompletionWatch watch(*context, result->Records.size());
        // The watch lives here: the path never keeps it beyond this step.
        struct WatchRemoval {
            Machining& machining;
            ~WatchRemoval() {
                if (ToolPath* path = machining.GetToolPath()) path->SetEditWatch(nullptr);
            }
        } removal{machining};
        std::size_t edited = 0;
        pipeline->WriteToolPath(*result, machining, [&edited, look = watch.Watch()](std::size_t count) {
            edited = count;
            look(count);
        });
        watch.Written(edited);
        task->CompleteToolPath(*context, *strategy);
        watch.End();
    } catch (const CompletionCanceled&) {
        // None before: none now, rather than the path half completed.
        machining.SetToolPath(std::move(kept));
        context->SetResult(false);
    } catch (...) {
        KVLog_WriteStackTraceV(kTraceLevel, kTraceSkip, kTraceFrames,
                               L"BaseMwStrategy::GenerateToolPath=>RunAsync=>RunAsyncInMainThread catch(...)");
    }
}

// On a worker thread: the calculation, then the writing handed to the main thread.
void Calculate(const BaseMwStrategy* strategy, const std::shared_ptr<IToolPathTask>& task,
               const std::shared_ptr<StrategyContext>& context) {
    std::shared_ptr<Convert::ToolpathData> result;
    if (IToolPathPipeline* pipeline = GetToolPathPipeline())
        result = pipeline->Calculate(*task, *context);
    else
        ReportMissingPipeline(*context);

    context->SetEmptyToolPath(result && result->Records.empty());
    if (result && !result->Records.empty() && !context->IsCanceled()) {
        context->SetResult(true);
        context->RunAsyncInMainThread([strategy, task, result](std::shared_ptr<StrategyContext> mainContext) {
            WriteToolPath(strategy, task, result, mainContext);
        });
    }
}

// A member of the pair "NameValue" and "NamePercent" is used as that
// percentage of the tool's diameter while the pair is in percentage mode
// ("IsNamePercent" on, or "NameParams" 0): the percentage of a length given
// this way, or nothing.
std::optional<double> ToolDiameterPercent(const Parameters& set, const ParameterDescriptor& descriptor) {
    const std::wstring name = descriptor.GetSystemName().str();
    const std::wstring suffix = L"Value";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::wstring base = name.substr(0, name.size() - suffix.size());
    const ParametersType& type = *set.GetType();
    const auto held = [&set](const std::shared_ptr<ParameterDescriptor>& member) -> const BaseValue* {
        if (!member) return nullptr;
        const BaseValue* value = set.GetValue(*member);
        return value ? value : member->GetDefaultValue();
    };
    const BaseValue* percent = held(type.FindDescriptorByName(CString((base + L"Percent").c_str())));
    if (!percent || !percent->AsDouble()) return std::nullopt;
    bool inPercent = false;
    if (const BaseValue* is = held(type.FindDescriptorByName(CString((L"Is" + base + L"Percent").c_str())));
        is && is->AsBool())
        inPercent = is->AsBool()->GetValue();
    else if (const BaseValue* mode = held(type.FindDescriptorByName(CString((base + L"Params").c_str())));
             mode && mode->AsInt())
        inPercent = mode->AsInt()->GetValue() == 0;
    if (!inPercent) return std::nullopt;
    return percent->AsDouble()->GetValue();
}

// A movement level follows the machining's safety zone only where the
// machining has one: without a zone its switch counts as off.
bool TakeNoZoneToFollow(ValueFromSourceContext& context) {
    const ParameterDescriptor* descriptor = context.GetParameterDescriptor();
    BoolValue* flag = context.GetValue() ? context.GetValue()->AsBool() : nullptr;
    if (!descriptor || !flag || !flag->GetValue() || descriptor->GetSystemName() != CString(L"SafetyZoneUse")) return false;
    Machining* machining = context.GetMachining();
    if (!machining || DirectGeometryAccessor(&machining->GetGeometrySet()).GetSafetyZone(true)) return false;
    flag->SetValue(false);
    context.SetSource(ValueSource::Model);
    return true;
}

// Every strategy's safe gap taken from source is the one its fixture asks
// for, where the machining has a fixture and does not leave it out: named
// here once rather than by each strategy's handler.
void NameFixtureSource(ValueFromSourceContext& context) {
    const ParameterDescriptor* descriptor = context.GetParameterDescriptor();
    if (!descriptor || descriptor->GetSystemName() != CString(L"SafeGap")) return;
    Machining* machining = context.GetMachining();
    if (!machining || !DirectGeometryAccessor(&machining->GetGeometrySet()).GetFixture(true)) return;
    if (const Parameters* set = context.GetCurParameters(); set && set->GetType())
        if (const auto useFixture = set->GetType()->FindDescriptorByName(CString(L"UseFixture"))) {
            const BaseValue* value = set->GetValue(*useFixture);
            if (!value) value = useFixture->GetDefaultValue();
            if (value && value->AsBool() && !value->AsBool()->GetValue()) return;
        }
    context.SetSource(ValueSource::Fixture);
}
}  // namespace

StrategyInfo BaseMwStrategy::GetInfoForMachining(const Machining&) const { return GetInfo(); }

void BaseMwStrategy::RegisterParameters(Parameters& parameters) const {
    parameters.SetType(GetParametersType(), false);
}

bool BaseMwStrategy::ValidateParameters(ParametersValidationContext& context) const {
    Machining* machining = context.GetOwnerMachining();
    if (!machining) return false;
    try {
        std::unique_ptr<IValidator> validator = CreateValidator(ToolPathTaskContext(*machining));
        if (!validator) return true;
        std::unique_ptr<ParameterUsageChecker> usageChecker = validator->CreateUsageChecker();
        if (!usageChecker) return true;
        MachiningParametersValidityChecker checker(usageChecker.get(), &context);
        checker.SetMachining(machining);
        return RunValidator(*validator, *usageChecker, checker);
    } catch (...) {
        context.AddError(ParametersError(CheckFailure(L"ValidateParameters"), UniqueIdentifier::Null));
        return false;
    }
}

bool BaseMwStrategy::GenerateToolPath(StrategyContext& context) const {
    if (!context.GetMachining()) return false;
    if (!CheckGenerationValidity(context)) return false;
    if (context.IsCanceled()) return false;
    std::shared_ptr<IToolPathTask> task = createTask(context);
    if (!task) return false;
    if (context.IsCanceled()) return false;
    // The strategy is reached by plain pointer: the host keeps it alive with its machining.
    const BaseMwStrategy* strategy = this;
    context.RunAsync([strategy, task](std::shared_ptr<StrategyContext> workerContext) {
        Calculate(strategy, task, workerContext);
    });
    return true;
}

bool BaseMwStrategy::RegenerateValueFromSource(StrategyRegenerateContext& strategyContext,
                                               ValueFromSourceRegenerateContext& valueContext) const {
    std::shared_ptr<const ParametersType> own = GetParametersType();
    if (!own) return false;
    const Parameters* regenerated = valueContext.GetParameters();
    if (!regenerated || !regenerated->GetType()) return false;
    const ParametersType& type = *regenerated->GetType();
    // Only the strategy's own top-level set of the current version.
    if (type.GetUID() != own->GetUID() || type.GetVersion() != own->GetVersion()) return false;
    ValueFromSourceContext context(strategyContext, valueContext);
    if (!handleFromSourceParameterValue(context)) return false;
    NameFixtureSource(context);
    return true;
}

bool BaseMwStrategy::handleFromSourceParameterValue(ValueFromSourceContext&) const { return false; }

bool BaseMwStrategy::ResolveDerivedValue(Machining& machining, const ParameterFullId& path, BaseValue& value,
                                         ValueSource& source) const {
    StrategyRegenerateContext strategyContext(&machining);
    ValueFromSourceRegenerateContext valueContext(&machining.GetParameters(), path, &value);
    ValueFromSourceContext context(strategyContext, valueContext);
    if (!handleDerivedValue(context)) return false;
    source = valueContext.GetSource();
    return true;
}

bool BaseMwStrategy::handleDerivedValue(ValueFromSourceContext& context) const {
    if (TakeNoZoneToFollow(context)) return true;
    const ParameterDescriptor* descriptor = context.GetParameterDescriptor();
    const Parameters* set = context.GetCurParameters();
    DoubleValue* number = context.GetValue() ? context.GetValue()->AsDouble() : nullptr;
    if (!descriptor || !set || !number) return false;
    const std::optional<double> percent = ToolDiameterPercent(*set, *descriptor);
    if (!percent) return false;
    const DoubleValue diameter = ConverterFunctions::GetMillingToolDiameter(context.GetMachining());
    const kvtypes::Unit* unit = number->HasUnit() ? number->GetUnit() : KVUnits::Millimeter.GetUnit();
    number->SetValueAs(diameter.GetValueAs(unit) * *percent / 100.0, unit);
    context.SetSource(ValueSource::Tool);
    return true;
}

CString BaseMwStrategy::fakeFeedrateUnit() const { return CString(); }

StrategyInfo BaseMwStrategy::CreateStrategyInfo() { return StrategyInfo(); }

std::shared_ptr<IToolPathTask> BaseMwStrategy::createTask(StrategyContext& context) const {
    Machining* machining = context.GetMachining();
    if (!machining) return nullptr;
    ToolPathTaskContext task(*machining);
    const auto watch = std::make_shared<PreparationWatch>(context.shared_from_this());
    task.SetPreparation(watch);
    // The calculation that follows names its own step.
    struct EndStep {
        PreparationWatch& watch;
        ~EndStep() { watch.End(); }
    } endStep{*watch};
    try {
        return CreateTask(std::move(task));
    } catch (const PreparationCanceled&) {
        // The request was cancelled: the caller tells it.
    } catch (const misc::mwException& exception) {
        ReportMwException(exception, context);
    } catch (const std::bad_alloc&) {
        // A large part or mesh, not a faulty one.
        context.GetLog().Write(LogLevel::Error,
                               CString(Kavri::Win::MemoryRanOutText("while the calculation was prepared") +
                                       "; give the program more memory, or use a coarser mesh of the part"));
    } catch (...) {
        KVLog_WriteStackTraceV(kTraceLevel, kTraceSkip, kTraceFrames, L"BaseMwStrategy::createTask catch(...)");
    }
    return nullptr;
}

bool BaseMwStrategy::CheckGenerationValidity(StrategyContext& context) const {
    Machining* machining = context.GetMachining();
    if (!machining) return false;
    try {
        ToolPathTaskContext checked(*machining);
        // A request cancelled before it starts asks for the checks alone:
        // they run to their end, untold.
        if (!context.IsCanceled()) checked.SetPreparation(std::make_shared<PreparationWatch>(context.shared_from_this()));
        std::unique_ptr<IValidator> validator = CreateValidator(std::move(checked));
        if (!validator) return false;
        std::unique_ptr<ParameterUsageChecker> usageChecker = validator->CreateUsageChecker();
        if (!usageChecker) return false;
        GenerationValidityChecker checker(&context, usageChecker.get());
        checker.SetMachining(machining);
        return RunValidator(*validator, *usageChecker, checker);
    } catch (const PreparationCanceled&) {
        return false;
    } catch (...) {
        context.GetLog().Write(LogLevel::Error, CheckFailure(L"CheckGenerationValidity"));
        return false;
    }
}

}  // namespace Kavri::Cam::MW
