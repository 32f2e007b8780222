// The form's error marks: the strategy's validator runs against the edited
// machining on a checker that files each message under the parameters it
// names, the form adds its own range and digit checks, and each bound
// control shows the messages filed under its parameter.

#include "ui/framework/FormValidity.h"

#include "engine/framework/BaseMwStrategy.h"
#include "kavri/host/Text.h"
#include "kavri/host/ValidityChecker.h"
#include "ui/framework/StrategyForm.h"

#include <map>

namespace Kavri::Cam::MW::UI {
namespace {

using Auxiliary::AssertionLevel;
using Auxiliary::ErrorData;

class UiValidityChecker : public Auxiliary::BaseValidityChecker {
public:
    explicit UiValidityChecker(ParameterUsageChecker* usage) : usage_(usage) {}

    std::map<ParameterFullId, ErrorData> errors;
    // The control the form's own checks examine now (null outside them).
    Cam::UI::ControlIterator* current = nullptr;

    void Report(const CString& message) { OnMessage(message); }

    // value >= limit (or <= with `atMost`), within 1e-8 in the compared unit.
    void CheckLimit(const DoubleValue& value, const DoubleValue& limit, const CString& message, bool atMost) {
        CheckScope scope(*this);
        const kvtypes::Unit* unit = IsRightSideForUnit() ? limit.GetUnit() : value.GetUnit();
        const double v = value.GetValueAs(unit);
        const double l = limit.GetValueAs(unit);
        const CString relation = IsRequirementWording() ? CString(atMost ? L" \u2264 " : L" \u2265 ")
                                                        : CString(atMost ? L" > " : L" < ");
        const CString automatic =
            PrefixForAutoMessages() + getMessage(v, nullptr, Auxiliary::LeftSide) + relation +
            getMessage(limit, unit, Auxiliary::RightSide);
        ExpectTrue(atMost ? v - l < 1e-8 : v - l > -1e-8, message, automatic);
    }

protected:
    void OnMessage(const CString& message) override {
        const AssertionLevel level = GetAssertionLevel();
        const std::vector<UniqueIdentifier> asserted = getAssertedParametersUids();
        if (!asserted.empty()) {
            ParameterFullId path = GetParametersPath();
            for (const UniqueIdentifier& id : asserted) {
                path.push_back({id, -1});
                errors[path].Add(level, message);
                path.pop_back();
            }
            // A message on an item of a list shows on the list as a whole too.
            if (!path.empty() && path.back().index >= 0) {
                ParameterFullId whole = path;
                whole.back().index = -1;
                errors[whole].Add(level, message);
            }
        }
        if (current) errors[current->GetFullParameterId()].Add(level, message);
    }

    bool IsParameterUsed(const BaseParameterAccessor& parameter) override { return (*usage_)(parameter); }

private:
    ParameterUsageChecker* usage_;
};

CString LabelOf(const kvpf::BaseControl& control) {
    return control.GetLabel().IsEmpty() ? control.GetName() : control.GetLabel();
}

// The default limits of a numeric input, when it still has them.
void CheckRange(UiValidityChecker& checker, Cam::UI::ControlIterator& it, const kvpf::NumericInputControl& input,
                const kvpf::RangeWithUnit& defaults) {
    const kvpf::RangeWithUnit& range = input.GetRange();
    checker.current = &it;
    const DoubleValue value = input.GetAuxParameter();
    if (range.min && range.min == defaults.min) {
        const DoubleValue limit(*range.min, range.unit);
        checker.CheckLimit(value, limit,
                           checker.PrefixForAutoMessages() + LabelOf(input) + L" \u2265 " +
                               checker.getMessage(limit, range.unit, Auxiliary::RightSide),
                           false);
    }
    if (range.max && range.max == defaults.max) {
        const DoubleValue limit(*range.max, range.unit);
        checker.CheckLimit(value, limit,
                           checker.PrefixForAutoMessages() + LabelOf(input) + L" \u2264 " +
                               checker.getMessage(limit, range.unit, Auxiliary::RightSide),
                           true);
    }
    checker.current = nullptr;
}

void CheckDigits(UiValidityChecker& checker, Cam::UI::ControlIterator& it, const kvpf::NumericInputControl& input) {
    // Only a number of the input's own: the text is then what was typed.
    if (!input.HasOwnValue() || !MayExceedRelativeAccuracy(input.GetText())) return;
    checker.current = &it;
    {
        auto warning = checker.Warning();
        checker.Report(Kavri::I18n::Translate(
            L"KavriCAM:MW.UI.StrategyForm.UiValidityChecker.Error.RelativeAccuracyRealNumberMayBeExceeded"));
    }
    checker.current = nullptr;
}

void ShowErrors(UiValidityChecker& checker, Cam::UI::ControlIterator& it) {
    const ParameterFullId id = it.GetFullParameterId();
    auto found = checker.errors.find(id);
    if (found == checker.errors.end()) found = checker.errors.find(ParameterFullId{{id.back().id, -1}});
    if (found == checker.errors.end()) return;
    it->SetErrorText(found->second.ToString(checker.PrefixForAutoMessages()));
    Cam::UI::StrategyFormBuilder::MarkControlInBlockingError(it.GetControl(), found->second.IsBlockingError());
}
}  // namespace

bool MayExceedRelativeAccuracy(const CString& typed) {
    std::wstring text = typed.str();
    if (text.size() <= 14) return false;
    const std::wstring trim = L" -.,";
    const size_t first = text.find_first_not_of(trim);
    if (first == std::wstring::npos) return false;
    text = text.substr(first, text.find_last_not_of(trim) - first + 1);
    text.erase(text.find_last_not_of(L'0') + 1);
    text.erase(0, text.find_first_not_of(L'0'));
    const size_t separator = text.find_first_of(L".,");
    const size_t sep = separator != std::wstring::npos && separator > 0 ? 1 : 0;
    return text.size() - sep > 14;
}

void StrategyForm::resetErrors() {
    ForeachControl([](Cam::UI::ControlIterator& it) {
        if (it.GetControl()) {
            it->SetErrorText(CString());
            Cam::UI::StrategyFormBuilder::MarkControlInBlockingError(it.GetControl(), false);
        }
        return true;
    });
}

void StrategyForm::updateErrors(bool reset, kvpf::BaseControl*) {
    if (reset) resetErrors();
    Machining* machining = GetCtx() ? GetCtx()->GetMachining() : nullptr;
    const auto* strategy = machining ? dynamic_cast<const BaseMwStrategy*>(machining->GetStrategy()) : nullptr;
    if (!strategy) return;
    std::unique_ptr<IValidator> validator = strategy->CreateValidator(ToolPathTaskContext(*machining));
    if (!validator) return;
    std::unique_ptr<ParameterUsageChecker> usage = validator->CreateUsageChecker();
    if (!usage) return;
    UiValidityChecker checker(usage.get());
    checker.InitializeForUiForms();
    if (validator->Validate(checker)) return;
    ForeachControl([&](Cam::UI::ControlIterator& it) {
        if (it.GetFullParameterId().empty()) return true;
        if (auto* input = dynamic_cast<kvpf::NumericInputControl*>(it.GetControl())) {
            if (!input->GetRange().IsEmpty()) CheckRange(checker, it, *input, GetDefaultRangeFor(input));
            CheckDigits(checker, it, *input);
        }
        ShowErrors(checker, it);
        return true;
    });
}

}  // namespace Kavri::Cam::MW::UI
