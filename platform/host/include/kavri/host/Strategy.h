#pragma once
// The host's strategy interfaces: a strategy computes the tool path of a
// machining and answers the host's questions about its parameters; a strategy
// factory makes strategies by identifier and lists the ones it offers.

#include "kavri/host/ParameterFullId.h"
#include "kavri/host/ParametersType.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/host/Values.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace CamCommandId {
// Command number of a host command; a strategy's start command carries the
// strategy's number.
enum CamCommandId : int32_t {};
}  // namespace CamCommandId

namespace Kavri::Cam {

class GeometrySet;
class Machining;
class Parameters;
class Tool;
class StrategyContext;
class ParametersValidationContext;
class StrategyDataContext;
class StrategyRegenerateContext;
class ValueFromSourceRegenerateContext;
struct MachiningFlagsContext;
enum class ValueSource;

// The family a strategy belongs to.
enum class StrategyType : uint32_t { Undefined = 0, Milling = 1, Turning = 2, HoleMaking = 3 };

// A container the host hands out to be filled; it can only grow.
template <class T>
class IAddOnlyContainer {
public:
    virtual ~IAddOnlyContainer() = default;
    virtual void Add(const T& item) = 0;
};

template <class T>
class VectorAddOnlyContainer : public IAddOnlyContainer<T> {
public:
    void Add(const T& item) override { items_.push_back(item); }
    const std::vector<T>& Items() const { return items_; }

private:
    std::vector<T> items_;
};

// One tool kind a strategy accepts, optionally with preset tool parameters and
// a test of a tool of that kind.
struct PreferredToolInfo {
    PreferredToolInfo() = default;
    explicit PreferredToolInfo(const UniqueIdentifier& toolLogic) : ToolLogic(toolLogic) {}
    PreferredToolInfo(const PreferredToolInfo& other);
    PreferredToolInfo& operator=(const PreferredToolInfo& other);
    PreferredToolInfo(PreferredToolInfo&&) noexcept = default;
    PreferredToolInfo& operator=(PreferredToolInfo&&) noexcept = default;

    // Stores a copy of the value under the tool parameter's identifier.
    void SetInitializedParameter(const UniqueIdentifier& parameter, const BaseValue& value);

    UniqueIdentifier ToolLogic;
    std::map<UniqueIdentifier, std::shared_ptr<BaseValue>> InitializedParameters;
    std::set<UniqueIdentifier> ParameterIds;
    std::function<bool(const Tool*)> Filter;
};

// How a strategy describes itself to the host.
struct StrategyInfo {
    std::vector<PreferredToolInfo> PreferredTools;
    UniqueIdentifier Uid;
    CString Name;
    CString Description;
    CString IconPath;
    uint32_t Category = 0;  // a StrategyType value

    // Appends one entry per tool logic, in the order given.
    void AddPreferredTools(const UniqueIdentifier* toolLogics, size_t count);
};

// What settling the values a document writes came to: the parameters it set
// to follow them, or the written value the others contradict and what to
// change.
struct WrittenValuesSettlement {
    std::vector<ParameterFullId> settled;
    std::optional<ParameterFullId> contradicted;
    std::string message;
};

class IStrategy {
public:
    virtual ~IStrategy() = default;

    virtual UniqueIdentifier GetUID() const = 0;
    virtual StrategyInfo GetInfo() const = 0;
    virtual StrategyInfo GetInfoForMachining(const Machining& machining) const = 0;
    // Gives a machining's parameter set the strategy's parameter type.
    virtual void RegisterParameters(Parameters& parameters) const = 0;
    virtual bool ValidateParameters(ParametersValidationContext& context) const = 0;
    // Gives a machining's geometry set the geometry type the strategy works on.
    virtual void RegisterGeometries(GeometrySet& geometrySet) const = 0;
    // Starts computing the machining's tool path; true when the work was handed
    // to the asynchronous runner (which does not promise a path).
    virtual bool GenerateToolPath(StrategyContext& context) const = 0;
    virtual bool GetData(StrategyDataContext& data) const = 0;
    virtual bool SetData(StrategyDataContext& data) const = 0;
    virtual bool RegenerateValueFromSource(StrategyRegenerateContext& strategyContext,
                                           ValueFromSourceRegenerateContext& valueContext) const = 0;
    virtual void CollectMachiningFlags(MachiningFlagsContext& flags) const = 0;
    // The unit text a parameter's number is shown with where it is not the
    // value's own unit (a tap's feed is a length per turn), its length named
    // as `length` ("in/rev"); empty otherwise. The number held counts that
    // length in millimetres: shown in another length it is converted as one.
    virtual CString GetValueUnitText(Machining& machining, const ParameterFullId& path,
                                     const kvtypes::Unit* length) const;
    // The value a parameter not taken from source is used with where the
    // strategy works it out from others (a length given as a share of the
    // tool's diameter, a depth the layers reach): fills `value` and names
    // what it came from; false leaves the held value.
    virtual bool ResolveDerivedValue(Machining& machining, const ParameterFullId& path, BaseValue& value,
                                     ValueSource& source) const;
    // Settles the values a document writes (`written`) that the strategy's
    // form keeps from one another, as the form does when they are typed: a
    // number of layers gives the step over the depth the strategy measures.
    // Values that contradict one another, or the model, are answered as a
    // contradiction. Nothing settled by default.
    virtual WrittenValuesSettlement SettleWrittenValues(Machining& machining,
                                                        const std::vector<ParameterFullId>& written) const;
    virtual CamCommandId::CamCommandId GetCommandId() const = 0;
    virtual std::shared_ptr<const ParametersType> GetParametersType() const = 0;
};

class IStrategyFactory {
public:
    virtual ~IStrategyFactory() = default;
    // A new strategy owned by the caller, or null for an identifier the factory
    // does not know.
    virtual IStrategy* CreateStrategy(const UniqueIdentifier& id) = 0;
    // Appends the identifiers of the strategies the factory makes.
    virtual void GetSupportedStrategies(IAddOnlyContainer<UniqueIdentifier>& out) = 0;
};

}  // namespace Kavri::Cam
