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

namespace Kavri::Cam::MW::Turning {

namespace {

using Conversion = bool (*)(ToolPathTaskContext&, mwGeoLib&);

// The conversion of a turning strategy; none for the others.
Conversion TurningConversionOf(const UniqueIdentifier& strategy) {
    if (strategy == StrategyIds::TurningRough) return &RoughConverter::ConvertOptions;
    if (strategy == StrategyIds::TurningProfile) return &ProfileConverter::ConvertOptions;
    if (strategy == StrategyIds::TurningGroove) return &GrooveConverter::ConvertOptions;
    if (strategy == StrategyIds::TurningThreading) return &ThreadingConverter::ConvertOptions;
    if (strategy == StrategyIds::TurningFace) return &FaceConverter::ConvertOptions;
    if (strategy == StrategyIds::TurningCutOff) return &CutOffConverter::ConvertOptions;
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

// The stock a machining leaves, as worked out last, and what it was worked
// out from: its parameters, its tool's, its stock and the machining before
// it. Each
// machining's check and calculation ask for the stock of every turning
// machining before it; worked out afresh each time, a job of n machinings
// would compute its paths n times over.
struct WorkedStock {
    std::unique_ptr<AggregateValue> parameters, toolParameters;
    const Tool* tool = nullptr;
    const Machining* before = nullptr;
    const Stock* bar = nullptr;
    mwCurvArray stock;
};

class StockMemo {
public:
    // The stock last worked out for the machining, when nothing it came
    // from has changed since, down to the first turning machining.
    std::optional<mwCurvArray> Find(Machining& machining) {
        std::lock_guard lock(mutex_);
        return Fresh(machining) ? std::optional(worked_.at(&machining).stock) : std::nullopt;
    }
    void Keep(Machining& machining, const mwCurvArray& stock) {
        std::lock_guard lock(mutex_);
        WorkedStock& entry = worked_[&machining];
        entry.parameters = std::make_unique<AggregateValue>(machining.GetParameters());
        entry.tool = ToolOf(machining);
        entry.toolParameters = entry.tool ? std::make_unique<AggregateValue>(entry.tool->GetParameters()) : nullptr;
        ToolPathTaskContext context(machining);
        entry.before = TurningMachiningBefore(context);
        entry.bar = context.GetStock();
        entry.stock = stock;
    }

private:
    static const Tool* ToolOf(const Machining& machining) { return machining.GetTool().GetReferencedTool(); }

    bool Fresh(Machining& machining) const {
        const auto found = worked_.find(&machining);
        if (found == worked_.end()) return false;
        const WorkedStock& entry = found->second;
        const Tool* tool = ToolOf(machining);
        if (tool != entry.tool || !entry.parameters->IsEqualTo(AggregateValue(machining.GetParameters()))) return false;
        if (tool && !entry.toolParameters->IsEqualTo(AggregateValue(tool->GetParameters()))) return false;
        ToolPathTaskContext context(machining);
        if (context.GetStock() != entry.bar) return false;
        Machining* before = TurningMachiningBefore(context);
        return before == entry.before && (!before || Fresh(*before));
    }

    std::mutex mutex_;
    std::map<const Machining*, WorkedStock> worked_;
};

StockMemo& Memo() {
    static StockMemo memo;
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
    const Conversion convert = TurningConversionOf(machining.GetStrategyId());
    mwGeoLib geo;
    bool converted = false;
    try {
        converted = convert && convert(context, geo);
    } catch (const std::exception&) {
        converted = false;
    }
    // A machining that cannot be converted cuts nothing.
    if (!converted) return StockBefore(context);
    // The conversions that take the stock before them have it at hand.
    const mwCurvArray before =
        geo.GetRemainingStock2d().IsEmpty() ? StockBefore(context) : geo.GetRemainingStock2d();
    return cadcam::TurningStockAfter(geo, before);
}

mwCurvArray StockAfter(Machining& machining) {
    if (std::optional<mwCurvArray> known = Memo().Find(machining)) return *std::move(known);
    mwCurvArray stock = WorkOutStockAfter(machining);
    Memo().Keep(machining, stock);
    return stock;
}

}  // namespace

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
