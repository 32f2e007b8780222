#include "engine/strategies/turning/TurningStockBefore.h"

#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTolerances.h"
#include "engine/framework/StrategyTable.h"
#include "engine/strategies/turning/CutOffConverter.h"
#include "engine/strategies/turning/FaceConverter.h"
#include "engine/strategies/turning/GrooveConverter.h"
#include "engine/strategies/turning/ProfileConverter.h"
#include "engine/strategies/turning/RoughConverter.h"
#include "engine/strategies/turning/ThreadingConverter.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/kernel/mwTurningBore.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW::Turning {

namespace {

using Conversion = bool (*)(ToolPathTaskContext&, mwGeoLib&, CString&);

// Facing and parting off give no reason for a refusal.
template <bool (*Convert)(ToolPathTaskContext&, mwGeoLib&)>
bool WithoutReason(ToolPathTaskContext& context, mwGeoLib& geo, CString&) {
    return Convert(context, geo);
}

// The conversion of a turning strategy; none for the others.
Conversion TurningConversionOf(const UniqueIdentifier& strategy) {
    if (strategy == StrategyIds::TurningRough) return Conversion(&RoughConverter::ConvertOptions);
    if (strategy == StrategyIds::TurningProfile) return Conversion(&ProfileConverter::ConvertOptions);
    if (strategy == StrategyIds::TurningGroove) return Conversion(&GrooveConverter::ConvertOptions);
    if (strategy == StrategyIds::TurningThreading) return Conversion(&ThreadingConverter::ConvertOptions);
    if (strategy == StrategyIds::TurningFace) return &WithoutReason<&FaceConverter::ConvertOptions>;
    if (strategy == StrategyIds::TurningCutOff) return &WithoutReason<&CutOffConverter::ConvertOptions>;
    return nullptr;
}

// The last turning machining of the document before this one that works on
// the same stock in the same coordinate system; null when there is none.
Machining* TurningMachiningBefore(ToolPathTaskContext& context) {
    Machining* machining = context.GetMachining();
    CKvw32Doc* document = machining ? machining->GetDocument() : nullptr;
    Stock* stock = context.GetStock();
    if (!document || !stock) return nullptr;
    MCS* mcs = context.GetMCS();
    Machining* before = nullptr;
    for (const auto& other : document->GetMachinings()) {
        if (other.get() == machining) return before;
        if (!TurningConversionOf(other->GetStrategyId())) continue;
        ToolPathTaskContext its(*other);
        if (its.GetStock() == stock && its.GetMCS() == mcs) before = other.get();
    }
    return nullptr;  // not one of the document's machinings
}

// The stock's spun outline in the machine frame, at the tolerance given or
// a fixed one.
mwCurvArray StockOutline(ToolPathTaskContext& context, const std::optional<DoubleValue>& given = std::nullopt) {
    Stock* stock = context.GetStock();
    if (!stock) return {};
    mwGeoLib scratch;
    TurningConverter turning(context, scratch);
    const DoubleValue tolerance = given ? *given
                                        : ConverterFunctions::GetToleranceValue(ToleranceType::Turning,
                                                                                GeometryQuality(3), ToleranceDegree(0));
    if (!turning.SetStockContainment(stock->GetPKBodyInfos(), ConverterFunctions::GetLcs(context.GetMCS()),
                                     DoubleValue(0.0, KVUnits::Meter), tolerance, std::nullopt))
        return {};
    return scratch.GetStock2dContainment();
}

mwCurvArray StockAfter(Machining& machining);

mwCurvArray StockBefore(ToolPathTaskContext& context, const std::optional<DoubleValue>& tolerance = std::nullopt) {
    Machining* before = TurningMachiningBefore(context);
    return before ? StockAfter(*before) : StockOutline(context, tolerance);
}

// What a machining's turning work was worked out from: for it and each
// turning machining before it on its stock, down to the first, the
// machining, its parameters, its tool and the tool's parameters; and the
// stock and coordinate system they work on.
class WorkedFrom {
public:
    explicit WorkedFrom(Machining& machining) {
        ToolPathTaskContext context(machining);
        bar_ = context.GetStock();
        mcs_ = context.GetMCS();
        for (Machining* m = &machining; m;) {
            Link& link = chain_.emplace_back();
            link.machining = m;
            link.parameters = std::make_unique<AggregateValue>(m->GetParameters());
            link.tool = ToolOf(*m);
            link.toolParameters = link.tool ? std::make_unique<AggregateValue>(link.tool->GetParameters()) : nullptr;
            ToolPathTaskContext its(*m);
            m = TurningMachiningBefore(its);
        }
    }

    // Whether the machining and those before it stand as they did.
    bool Holds(Machining& machining) const {
        ToolPathTaskContext context(machining);
        if (context.GetStock() != bar_ || context.GetMCS() != mcs_) return false;
        Machining* m = &machining;
        for (const Link& link : chain_) {
            if (m != link.machining) return false;
            const Tool* tool = ToolOf(*m);
            if (tool != link.tool || !link.parameters->IsEqualTo(AggregateValue(m->GetParameters()))) return false;
            if (tool && !link.toolParameters->IsEqualTo(AggregateValue(tool->GetParameters()))) return false;
            ToolPathTaskContext its(*m);
            m = TurningMachiningBefore(its);
        }
        return m == nullptr;
    }

private:
    struct Link {
        const Machining* machining = nullptr;
        std::unique_ptr<AggregateValue> parameters, toolParameters;
        const Tool* tool = nullptr;
    };
    static const Tool* ToolOf(const Machining& machining) { return machining.GetTool().GetReferencedTool(); }

    std::vector<Link> chain_;
    const Stock* bar_ = nullptr;
    const MCS* mcs_ = nullptr;
};

// What was last worked out for each machining, while the machining and those
// before it stand as they did. Each machining's checks and calculation ask
// for the stock of every turning machining before it, and each of those for
// its conversion; worked out afresh each time, a job of n machinings would
// compute its paths n times over.
template <class Value>
class WorkedMemo {
public:
    std::optional<Value> Find(Machining& machining) {
        std::lock_guard lock(mutex_);
        const auto found = worked_.find(&machining);
        if (found == worked_.end() || !found->second.first.Holds(machining)) return std::nullopt;
        return found->second.second;
    }
    void Keep(Machining& machining, Value value) {
        WorkedFrom from(machining);
        std::lock_guard lock(mutex_);
        worked_.insert_or_assign(&machining, std::pair{std::move(from), std::move(value)});
    }

private:
    std::mutex mutex_;
    std::map<const Machining*, std::pair<WorkedFrom, Value>> worked_;
};

WorkedMemo<mwCurvArray>& StocksAfter() {
    static WorkedMemo<mwCurvArray> memo;
    return memo;
}

WorkedMemo<std::shared_ptr<const CheckedConversion>>& Conversions() {
    static WorkedMemo<std::shared_ptr<const CheckedConversion>> memo;
    return memo;
}

// Whether the machining's own checks let it be machined: generate refuses
// it otherwise, and it cuts nothing.
bool PassesItsChecks(Machining& machining) {
    const IStrategy* strategy = machining.GetStrategy();
    if (!strategy) return false;
    ParametersValidationContext checks(machining.GetParameters(), &machining);
    try {
        return strategy->ValidateParameters(checks) && checks.GetErrors().empty();
    } catch (const std::exception&) {
        return false;
    }
}

// The stock the machining leaves: its path, as its conversion hands it
// over, run through what the machinings before it leave. A machining its
// checks refuse leaves the stock as it was for the machinings after it.
mwCurvArray WorkOutStockAfter(Machining& machining) {
    ToolPathTaskContext context(machining);
    if (!PassesItsChecks(machining)) return StockBefore(context);
    std::shared_ptr<const CheckedConversion> conversion;
    try {
        conversion = ConvertForChecks(machining);
    } catch (const std::exception&) {
        conversion = nullptr;
    }
    // A machining that cannot be converted cuts nothing.
    if (!conversion || !conversion->converted) return StockBefore(context);
    const mwGeoLib& geo = conversion->geo;
    // The conversions that take the stock before them have it at hand.
    const mwCurvArray before =
        geo.GetRemainingStock2d().IsEmpty() ? StockBefore(context) : geo.GetRemainingStock2d();
    return cadcam::TurningStockAfter(geo, before);
}

mwCurvArray StockAfter(Machining& machining) {
    if (std::optional<mwCurvArray> known = StocksAfter().Find(machining)) return *std::move(known);
    mwCurvArray stock = WorkOutStockAfter(machining);
    StocksAfter().Keep(machining, stock);
    return stock;
}

}  // namespace

std::shared_ptr<const CheckedConversion> ConvertForChecks(Machining& machining) {
    if (std::optional<std::shared_ptr<const CheckedConversion>> known = Conversions().Find(machining)) return *known;
    auto conversion = std::make_shared<CheckedConversion>();
    ToolPathTaskContext context(machining);
    const Conversion convert = TurningConversionOf(machining.GetStrategyId());
    conversion->converted = convert && convert(context, conversion->geo, conversion->reason);
    Conversions().Keep(machining, conversion);
    return conversion;
}

void SetStockBefore(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    Machining* before = TurningMachiningBefore(context);
    if (!before) return;
    const mwCurvArray stock = StockAfter(*before);
    if (!stock.IsEmpty()) geoLib.SetRemainingStock2d(stock);
}

void SetStockAsItStands(ToolPathTaskContext& context, mwGeoLib& geoLib, const std::optional<DoubleValue>& tolerance) {
    const mwCurvArray stock = StockBefore(context, tolerance);
    if (!stock.IsEmpty()) geoLib.SetRemainingStock2d(stock);
}

}  // namespace Kavri::Cam::MW::Turning
