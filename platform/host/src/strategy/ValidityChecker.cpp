#include "kavri/host/ValidityChecker.h"

#include <algorithm>

namespace Kavri::Cam::Auxiliary {
namespace {
const kvtypes::Unit* DisplayUnit(kvtypes::UnitType type) {
    switch (type) {
        case kvtypes::UnitType::Length: return KVUnits::Millimeter;
        case kvtypes::UnitType::Angle: return KVUnits::Degree;
        case kvtypes::UnitType::Time: return KVUnits::Second;
        case kvtypes::UnitType::LinearSpeed: return KVUnits::MillimeterPerMinute;
        case kvtypes::UnitType::AngularSpeed: return KVUnits::RevolutionsPerMinute;
        case kvtypes::UnitType::Mass: return KVUnits::Kilogram;
    }
    return nullptr;
}

CString WithUnit(double number, const kvtypes::Unit* unit) {
    CString text = FormatMessageNumber(number);
    if (unit) text += CString(L" ") + CString(unit->GetSymbol());
    return text;
}
}  // namespace

CString FormatMessageNumber(double value) {
    CString text = FormatString(L"%.4f", value);
    std::wstring s = text.str();
    if (s.find(L'.') != std::wstring::npos) {
        while (!s.empty() && s.back() == L'0') s.pop_back();
        if (!s.empty() && s.back() == L'.') s.pop_back();
    }
    return CString(s);
}

void ErrorData::Add(AssertionLevel level, const CString& text) {
    for (Entry& entry : entries_)
        if (entry.text == text) {
            if (static_cast<int>(level) > static_cast<int>(entry.level)) entry.level = level;
            return;
        }
    entries_.push_back({level, text});
}

bool ErrorData::IsBlockingError() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.level == AssertionLevel::Error; });
}

CString ErrorData::ToString(const CString& prefix) const {
    std::wstring text;
    for (const Entry& entry : entries_) {
        std::wstring line = entry.text.str();
        if (!prefix.IsEmpty() && line.starts_with(prefix.str())) line.erase(0, prefix.str().size());
        if (!text.empty()) text += L'\n';
        text += line;
    }
    return CString(text);
}

void BaseValidityChecker::InitializeForUiForms() {
    requirementWording_ = true;
    valuesInMessages_ = false;
    mirroredMessage_ = false;
    prefix_ = CString();
}

bool AssertedParameter::SameParameterAs(const AssertedParameter& other) const {
    return parameter.GetParameters() == other.parameter.GetParameters() &&
           parameter.GetParameterDescriptor() == other.parameter.GetParameterDescriptor();
}

BaseValidityChecker::CheckScope::CheckScope(BaseValidityChecker& checker) : checker_(checker) { checker_.OpenScope(); }

BaseValidityChecker::CheckScope::~CheckScope() { checker_.CloseScope(); }

BaseValidityChecker::ParametersHolder::ParametersHolder(BaseValidityChecker* checker,
                                                        std::vector<AssertedParameterPtr> added)
    : checker_(checker), added_(std::move(added)) {}

BaseValidityChecker::ParametersHolder::ParametersHolder(ParametersHolder&& other) noexcept
    : checker_(std::exchange(other.checker_, nullptr)), added_(std::move(other.added_)) {}

BaseValidityChecker::ParametersHolder::~ParametersHolder() {
    if (!checker_) return;
    for (const AssertedParameterPtr& entry : added_) checker_->RemoveAsserted(*entry);
    checker_->CloseScope();
}

BaseValidityChecker::ParametersPathHolder::ParametersPathHolder(ParametersPathHolder&& other) noexcept
    : checker_(std::exchange(other.checker_, nullptr)), saved_(std::move(other.saved_)) {}

BaseValidityChecker::ParametersPathHolder::~ParametersPathHolder() {
    if (checker_) checker_->ParametersPath(saved_);
}

BaseValidityChecker::AssertLevelHolder::AssertLevelHolder(AssertLevelHolder&& other) noexcept
    : checker_(std::exchange(other.checker_, nullptr)), saved_(other.saved_) {}

BaseValidityChecker::AssertLevelHolder::~AssertLevelHolder() {
    if (checker_) checker_->SetAssertionLevel(saved_);
}

BaseValidityChecker::RightSideUnitHolder::RightSideUnitHolder(RightSideUnitHolder&& other) noexcept
    : checker_(std::exchange(other.checker_, nullptr)), saved_(other.saved_) {}

BaseValidityChecker::RightSideUnitHolder::~RightSideUnitHolder() {
    if (checker_) checker_->rightSideForUnit_ = saved_;
}

BaseValidityChecker& BaseValidityChecker::ExpectTrue(bool condition, const CString& message,
                                                     const CString& secondMessage) {
    if (condition || !AllAssertedInUse()) return *this;
    messages_.push_back({level_, message, secondMessage, path_, getAssertedParametersUids()});
    if (level_ == AssertionLevel::Error) valid_ = false;
    OnMessage(message);
    return *this;
}

BaseValidityChecker::AssertLevelHolder BaseValidityChecker::WithAssertionLevel(AssertionLevel level) {
    AssertLevelHolder holder(this, level_);
    level_ = level;
    return holder;
}

BaseValidityChecker::RightSideUnitHolder BaseValidityChecker::WithRightSideForUnit(bool on) {
    RightSideUnitHolder holder(this, rightSideForUnit_);
    rightSideForUnit_ = on;
    return holder;
}

std::vector<UniqueIdentifier> BaseValidityChecker::getAssertedParametersUids() const {
    std::vector<UniqueIdentifier> ids;
    ids.reserve(asserted_.size());
    for (const AssertedParameterPtr& entry : asserted_) ids.push_back(entry->parameter.GetParameterUID());
    return ids;
}

BaseValidityChecker::ParametersHolder BaseValidityChecker::ForceAssertedParameter(
    const BaseParameterAccessor& parameter) {
    OpenScope();
    std::vector<AssertedParameterPtr> added;
    AssertParameter(parameter, &added);
    return ParametersHolder(this, std::move(added));
}

BaseValidityChecker::ParametersPathHolder BaseValidityChecker::WithParametersPath(
    std::initializer_list<const BaseParameterAccessor*> accessors) {
    ParametersPathHolder holder(this, path_);
    ParameterFullId path;
    for (const BaseParameterAccessor* accessor : accessors)
        if (accessor) path.push_back({accessor->GetParameterUID(), -1});
    path_ = std::move(path);
    return holder;
}

BaseValidityChecker::ParametersPathHolder BaseValidityChecker::PushParametersPath(const BaseParameterAccessor& group) {
    ParametersPathHolder holder(this, path_);
    path_.push_back({group.GetParameterUID(), -1});
    return holder;
}

BaseValidityChecker::ParametersPathHolder BaseValidityChecker::PushParametersPath(const CollectionParameterAccessor& list,
                                                                                  int index) {
    ParametersPathHolder holder(this, path_);
    path_.push_back({list.GetParameterUID(), index});
    return holder;
}

CString BaseValidityChecker::getMessage(const BaseParameterAccessor& parameter, const kvtypes::Unit*, ParameterSide) {
    AssertParameter(parameter, nullptr);
    const auto& descriptor = parameter.GetParameterDescriptor();
    if (!descriptor) return CString(L"?");
    return descriptor->GetName().IsEmpty() ? descriptor->GetSystemName() : descriptor->GetName();
}

CString BaseValidityChecker::getMessage(const DoubleValue& value, const kvtypes::Unit* unit, ParameterSide) {
    if (unit) return WithUnit(value.GetValueAs(unit), unit);
    return WithUnit(value.GetValue(), value.GetUnit());
}

CString BaseValidityChecker::getMessage(const double& value, const kvtypes::Unit* unit, ParameterSide) {
    return WithUnit(value, unit);
}

const kvtypes::Unit* BaseValidityChecker::getUnit(const DoubleParameterAccessor& parameter) const {
    const BaseValue* value = parameter.GetValueOrDefault();
    const DoubleValue* number = value ? value->AsDouble() : nullptr;
    if (!number || !number->HasUnit()) return nullptr;
    return DisplayUnit(number->GetUnitType());
}

CString BaseValidityChecker::inverseMathOperation(const CString& relation) {
    static const std::pair<const wchar_t*, const wchar_t*> kInverse[] = {
        {L" > ", L" < "}, {L" < ", L" > "}, {L" \u2265 ", L" \u2264 "}, {L" \u2264 ", L" \u2265 "}};
    for (const auto& [from, to] : kInverse)
        if (relation == from) return CString(to);
    return relation;
}

void BaseValidityChecker::OnMessage(const CString&) {}

bool BaseValidityChecker::IsParameterUsed(const BaseParameterAccessor&) { return true; }

void BaseValidityChecker::AssertParameter(const BaseParameterAccessor& parameter,
                                          std::vector<AssertedParameterPtr>* added) {
    if (!parameter.GetParameterDescriptor()) return;
    auto entry = std::make_shared<AssertedParameter>(parameter);
    for (const AssertedParameterPtr& existing : asserted_)
        if (existing->SameParameterAs(*entry)) return;
    asserted_.push_back(entry);
    if (added) added->push_back(entry);
}

void BaseValidityChecker::RemoveAsserted(const AssertedParameter& parameter) {
    std::erase_if(asserted_, [&](const AssertedParameterPtr& e) { return e->SameParameterAs(parameter); });
}

void BaseValidityChecker::CloseScope() {
    if (depth_ > 0) --depth_;
    if (depth_ == 0) asserted_.clear();
}

bool BaseValidityChecker::AllAssertedInUse() {
    // A copy: the hook may run checks of its own on this checker.
    std::vector<AssertedParameterPtr> asserted = asserted_;
    return std::all_of(asserted.begin(), asserted.end(),
                       [this](const AssertedParameterPtr& e) { return IsParameterUsed(e->parameter); });
}

}  // namespace Kavri::Cam::Auxiliary
