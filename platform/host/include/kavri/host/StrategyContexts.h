#pragma once
// The records through which the host asks a strategy something about one
// machining: validating a parameter set, exchanging technology values,
// recomputing a value taken from the model, and collecting machining flags.

#include "kavri/host/ParameterFullId.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/RealParameter.h"
#include "kavri/host/Values.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kavri::Cam {

class Machining;

// One problem of a parameter set, attached to the parameter it concerns
// (Null when it concerns none in particular).
struct ParametersError {
    ParametersError(CString message, const UniqueIdentifier& parameterId, ParameterFullId path = {})
        : Message(std::move(message)), ParameterId(parameterId), Path(std::move(path)) {}

    CString Message;
    UniqueIdentifier ParameterId;
    // Where the failing value is, from the validated set down to the parameter
    // (one group type may sit in several places); empty when not known.
    ParameterFullId Path;
};

// The path from `root` down to the parameter `id` of `set`, a set nested in
// `root`'s stored groups and list items (or `root` itself); empty when `set`
// is not part of `root`'s tree.
ParameterFullId LocateParameter(const Parameters& root, const Parameters& set, const UniqueIdentifier& id);

class ParametersValidationContext {
public:
    // `owner` is the machining that holds the validated set, or null.
    ParametersValidationContext(Parameters& parameters, Machining* owner)
        : parameters_(parameters), owner_(owner) {}

    Parameters& GetParameters() const { return parameters_; }
    Machining* GetOwnerMachining() const { return owner_; }
    void AddError(const ParametersError& error) { errors_.push_back(error); }
    const std::vector<ParametersError>& GetErrors() const { return errors_; }

private:
    Parameters& parameters_;
    Machining* owner_;
    std::vector<ParametersError> errors_;
};

// A technology value shown beside its unit text.
struct StrategyDataRealParameter {
    StrategyDataRealParameter(const kvaux::RealParameter& parameter, CString unitText)
        : Parameter(parameter), UnitText(std::move(unitText)) {}

    kvaux::RealParameter Parameter;
    CString UnitText;
};

// Which values a StrategyDataContext asks for.
namespace StrategyDataFlags {
inline constexpr uint32_t Turning = 1;
inline constexpr uint32_t SpindleSpeed = 2;
inline constexpr uint32_t FeedRate = 4;
inline constexpr uint32_t RapidFeedRate = 8;
inline constexpr uint32_t CutterCompensation = 16;
inline constexpr uint32_t ToolPointContact = 32;
}  // namespace StrategyDataFlags

class StrategyDataContext {
public:
    double TiltAngle = 0.0;  // radians
    bool FixTracePoint = false;
    std::optional<StrategyDataRealParameter> SpindleSpeed;
    std::optional<StrategyDataRealParameter> FeedRate;
    std::optional<StrategyDataRealParameter> RapidFeedRate;
    uint8_t CompensationType = 0;
    uint8_t CompensationSide = 0;
    double CompensationOffset = 0.0;  // metres
    bool UserToolPointContact = false;
    Kavri::Cam::Machining* Machining = nullptr;
    uint32_t Flags = 0;

    bool Asks(uint32_t flags) const { return (Flags & flags) != 0; }
};

// The host's request to recompute values taken from the model.
class StrategyRegenerateContext {
public:
    explicit StrategyRegenerateContext(Kavri::Cam::Machining* machining) : machining_(machining) {}
    Kavri::Cam::Machining* GetMachining() const { return machining_; }

private:
    Kavri::Cam::Machining* machining_;
};

// What a value taken from source was worked out from; a strategy's handler
// names it when it is not the model. Strategy: the strategy's own rule puts
// another choice in place of one it does not offer.
enum class ValueSource { Model, Tool, PartAllowance, Fixture, Strategy };

// Which value to recompute: the parameter set being regenerated, the path from
// it to the parameter (nested groups and list items) and the value to fill.
class ValueFromSourceRegenerateContext {
public:
    ValueFromSourceRegenerateContext(Parameters* parameters, ParameterFullId path, BaseValue* value)
        : parameters_(parameters), path_(std::move(path)), value_(value) {}

    Parameters* GetParameters() const { return parameters_; }
    BaseValue* GetValue() const { return value_; }
    const ParameterFullId& GetPath() const { return path_; }
    // The last element of the path; Null for an empty path.
    const UniqueIdentifier& GetParameterId() const;
    // The set that holds the parameter: the regenerated set walked along the
    // path's nested groups and list items; null when the path leads nowhere.
    Parameters* GetCurParameters() const;
    // The parameter's descriptor in that set's type, or null.
    const ParameterDescriptor* GetParameterDescriptor() const;

    // What the handler worked the value out from (the model unless it says otherwise).
    ValueSource GetSource() const { return source_; }
    void SetSource(ValueSource source) { source_ = source; }

private:
    Parameters* parameters_;
    ParameterFullId path_;
    BaseValue* value_;
    ValueSource source_ = ValueSource::Model;
};

struct MachiningFlagsContext {
    Kavri::Cam::Machining* Machining = nullptr;
    uint32_t Flags = 0;
};

namespace MachiningFlags {
inline constexpr uint32_t CollisionControlOff = 256;
}  // namespace MachiningFlags

}  // namespace Kavri::Cam
