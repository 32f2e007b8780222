#pragma once
// The host's validity checker: validators state their expectations on a
// machining's parameters through it; it collects the failed ones as messages,
// attributes them to the parameters they concern, and keeps the verdict.
//
// A failed expectation is recorded at the checker's current assertion level;
// only a failure at error level makes the verdict false. A failure that
// concerns a parameter not in use (IsParameterUsed) is dropped: a value that
// does not take part in the machining cannot be wrong.
//
// The parameters a message concerns are the checker's asserted parameters:
// every parameter whose text a check composed (getMessage) or that a
// ForceAssertedParameter scope names, while the outermost check scope is open.

#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/ParameterFullId.h"
#include "kavri/host/Units.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace Kavri::Cam {
class Machining;
}

namespace Kavri::Cam::Auxiliary {

enum class AssertionLevel : int32_t { Information = 0, Warning = 1, Error = 2 };

// Which operand of a comparison a text stands for.
enum ParameterSide : int32_t { LeftSide = 0, RightSide = 1 };

// One parameter of a parameter set that a failed check concerns.
struct AssertedParameter {
    explicit AssertedParameter(const BaseParameterAccessor& accessor) : parameter(accessor) {}
    // Identity of the parameter: the same parameter of the same set.
    bool SameParameterAs(const AssertedParameter& other) const;

    BaseParameterAccessor parameter;
};

using AssertedParameterPtr = std::shared_ptr<AssertedParameter>;

struct ValidityMessage {
    AssertionLevel level;
    CString text;
    CString secondText;
    ParameterFullId path;                     // the parameters path in force
    std::vector<UniqueIdentifier> parameters;  // the asserted parameters, in order
};

// The messages a form shows on one control, each with its level.
class ErrorData {
public:
    struct Entry {
        AssertionLevel level;
        CString text;
    };
    // A text already held keeps its first entry, raised to the higher level.
    void Add(AssertionLevel level, const CString& text);
    const std::vector<Entry>& GetEntries() const { return entries_; }
    bool IsEmpty() const { return entries_.empty(); }
    // An error-level message blocks the machining.
    bool IsBlockingError() const;
    // The texts one a line, in the order they came; `prefix` (the checker's
    // prefix for composed texts) is dropped where a text starts with it.
    CString ToString(const CString& prefix) const;

private:
    std::vector<Entry> entries_;
};

class BaseValidityChecker {
public:
    // Open while one check runs; the asserted parameters are forgotten when the
    // outermost scope closes.
    class CheckScope {
    public:
        explicit CheckScope(BaseValidityChecker& checker);
        ~CheckScope();
        CheckScope(const CheckScope&) = delete;
        CheckScope& operator=(const CheckScope&) = delete;

    private:
        BaseValidityChecker& checker_;
    };

    // Keeps a parameter asserted, and a check scope open, until it ends.
    class ParametersHolder {
    public:
        ParametersHolder(BaseValidityChecker* checker, std::vector<AssertedParameterPtr> added);
        ParametersHolder(ParametersHolder&& other) noexcept;
        ParametersHolder& operator=(ParametersHolder&&) = delete;
        ~ParametersHolder();

    private:
        BaseValidityChecker* checker_;
        std::vector<AssertedParameterPtr> added_;
    };

    // Puts the parameters path back as it was when the holder was made.
    class ParametersPathHolder {
    public:
        ParametersPathHolder(BaseValidityChecker* checker, ParameterFullId saved)
            : checker_(checker), saved_(std::move(saved)) {}
        ParametersPathHolder(ParametersPathHolder&& other) noexcept;
        ParametersPathHolder& operator=(ParametersPathHolder&&) = delete;
        ~ParametersPathHolder();

    private:
        BaseValidityChecker* checker_;
        ParameterFullId saved_;
    };

    // Puts the assertion level back as it was.
    class AssertLevelHolder {
    public:
        AssertLevelHolder(BaseValidityChecker* checker, AssertionLevel saved) : checker_(checker), saved_(saved) {}
        AssertLevelHolder(AssertLevelHolder&& other) noexcept;
        AssertLevelHolder& operator=(AssertLevelHolder&&) = delete;
        ~AssertLevelHolder();

    private:
        BaseValidityChecker* checker_;
        AssertionLevel saved_;
    };

    // Puts the right-side-unit mode back as it was.
    class RightSideUnitHolder {
    public:
        RightSideUnitHolder(BaseValidityChecker* checker, bool saved) : checker_(checker), saved_(saved) {}
        RightSideUnitHolder(RightSideUnitHolder&& other) noexcept;
        RightSideUnitHolder& operator=(RightSideUnitHolder&&) = delete;
        ~RightSideUnitHolder();

    private:
        BaseValidityChecker* checker_;
        bool saved_;
    };

    BaseValidityChecker() = default;
    virtual ~BaseValidityChecker() = default;
    BaseValidityChecker(const BaseValidityChecker&) = delete;
    BaseValidityChecker& operator=(const BaseValidityChecker&) = delete;

    // Records a failed expectation (see the header comment); answers the
    // checker so that checks chain.
    BaseValidityChecker& ExpectTrue(bool condition, const CString& message, const CString& secondMessage = CString());

    // The verdict so far: false once an error-level expectation failed.
    bool IsValid() const { return valid_; }
    // The machining checked: comparisons read a parameter taken from source
    // as its strategy works it out (null: as the parameter holds it).
    void SetMachining(Machining* machining) { machining_ = machining; }
    Machining* GetMachining() const { return machining_; }
    const std::vector<ValidityMessage>& GetMessages() const { return messages_; }

    AssertionLevel GetAssertionLevel() const { return level_; }
    void SetAssertionLevel(AssertionLevel level) { level_ = level; }
    AssertLevelHolder WithAssertionLevel(AssertionLevel level);
    AssertLevelHolder Info() { return WithAssertionLevel(AssertionLevel::Information); }
    AssertLevelHolder Warning() { return WithAssertionLevel(AssertionLevel::Warning); }

    // Put in front of every text a comparison composes by itself.
    const CString& PrefixForAutoMessages() const { return prefix_; }
    void SetPrefixForAutoMessages(CString prefix) { prefix_ = std::move(prefix); }

    // Wording modes of composed texts: name the required relation (" > ")
    // rather than the one that holds (" ≤ "); append the other parameter's
    // value; also tell the relation from the right-hand parameter.
    bool IsRequirementWording() const { return requirementWording_; }
    void SetRequirementWording(bool on) { requirementWording_ = on; }
    bool IsValuesInMessages() const { return valuesInMessages_; }
    void SetValuesInMessages(bool on) { valuesInMessages_ = on; }
    bool IsMirroredMessage() const { return mirroredMessage_; }
    void SetMirroredMessage(bool on) { mirroredMessage_ = on; }
    // Sets the checker up for messages shown beside a form's controls:
    // composed texts name the required relation (" ≥ ": the relation
    // mode), without the other operand's value and with no prefix.
    void InitializeForUiForms();
    // Compare in the right operand's unit instead of the left one's.
    bool IsRightSideForUnit() const { return rightSideForUnit_; }
    RightSideUnitHolder WithRightSideForUnit(bool on);

    int32_t GetNestingDepth() const { return depth_; }
    const std::vector<AssertedParameterPtr>& GetAssertedParameters() const { return asserted_; }
    std::vector<UniqueIdentifier> getAssertedParametersUids() const;
    // Asserts the parameter until the holder ends.
    ParametersHolder ForceAssertedParameter(const BaseParameterAccessor& parameter);

    // The path of nested groups and list items under which messages are filed.
    const ParameterFullId& GetParametersPath() const { return path_; }
    void ParametersPath(const ParameterFullId& path) { path_ = path; }
    ParametersPathHolder WithParametersPath(std::initializer_list<const BaseParameterAccessor*> accessors);
    ParametersPathHolder PushParametersPath(const BaseParameterAccessor& group);
    ParametersPathHolder PushParametersPath(const CollectionParameterAccessor& list, int index);

    // Texts of comparison operands: a parameter's name (which also asserts the
    // parameter), or a number in `unit` followed by the unit's symbol.
    CString getMessage(const BaseParameterAccessor& parameter, const kvtypes::Unit* unit, ParameterSide side);
    CString getMessage(const DoubleValue& value, const kvtypes::Unit* unit, ParameterSide side);
    CString getMessage(const double& value, const kvtypes::Unit* unit, ParameterSide side);
    // The unit a parameter is shown and compared in: millimetre, degree,
    // second, millimetre per minute or revolution per minute by the kind of
    // quantity; null for a number without unit.
    const kvtypes::Unit* getUnit(const DoubleParameterAccessor& parameter) const;
    // The relation seen from the other operand (" > " becomes " < ").
    static CString inverseMathOperation(const CString& relation);

protected:
    // Called for each message recorded; the current assertion level tells its weight.
    virtual void OnMessage(const CString& message);
    // Whether a parameter takes part in the machining; by default every one does.
    virtual bool IsParameterUsed(const BaseParameterAccessor& parameter);

private:
    void AssertParameter(const BaseParameterAccessor& parameter, std::vector<AssertedParameterPtr>* added);
    void RemoveAsserted(const AssertedParameter& parameter);
    void OpenScope() { ++depth_; }
    void CloseScope();
    bool AllAssertedInUse();

    AssertionLevel level_ = AssertionLevel::Error;
    CString prefix_;
    int32_t depth_ = 0;
    std::vector<AssertedParameterPtr> asserted_;
    bool requirementWording_ = true;
    bool valuesInMessages_ = false;
    bool mirroredMessage_ = false;
    bool rightSideForUnit_ = false;
    bool valid_ = true;
    ParameterFullId path_;
    std::vector<ValidityMessage> messages_;
    Machining* machining_ = nullptr;
};

// A number for a message: four decimals, trailing zeros and point removed.
CString FormatMessageNumber(double value);

}  // namespace Kavri::Cam::Auxiliary
