#include "engine/framework/ValueBounds.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/ParametersType.h"
#include "kavri/host/Tool.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>

namespace Kavri::Cam::MW {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;

namespace {

enum class Bounded { None, Count, Allowance, Step, DepthStep, Reach, StockOffset, Feed };

// The kind of a value by its parameter: counts are the whole numbers that are
// no entry of a list (a colour and an angle are neither); the part
// allowances by name; a step is a length named so.
Bounded KindOf(const ParameterDescriptor& descriptor) {
    const BaseValue* def = descriptor.GetDefaultValue();
    if (!def) return Bounded::None;
    const std::wstring_view name = descriptor.GetSystemName().GetString();
    if (def->GetKind() == ValueKind::Int) {
        if (descriptor.GetEnumValues() || name.find(L"Color") != name.npos || name.find(L"Angle") != name.npos)
            return Bounded::None;
        return Bounded::Count;
    }
    if (def->GetKind() != ValueKind::Double) return Bounded::None;
    const auto* number = static_cast<const DoubleValue*>(def);
    if (number->HasUnit() && number->GetUnitType() == kvtypes::UnitType::LinearSpeed) return Bounded::Feed;
    if (!number->HasUnit() || number->GetUnitType() != kvtypes::UnitType::Length) return Bounded::None;
    if (name == L"GlobalOffset" || name == L"RadialOffset" || name == L"AxialOffset") return Bounded::Allowance;
    if (name == L"DepthStep") return Bounded::DepthStep;
    if (name == L"LimitsOffset") return Bounded::StockOffset;
    // The lengths that widen (or narrow) the machined area or the room kept round the tool.
    for (const wchar_t* reach : {L"StockAllowedExpansion", L"GoingBeyondStock", L"BorderExpansion", L"BoundaryOffset",
                                 L"HolderClearance"})
        if (name == reach) return Bounded::Reach;
    if (name.find(L"Step") != name.npos) return Bounded::Step;
    return Bounded::None;
}

CString Shown(double value) { return FormatString(L"%.6g", value); }

// What the part and tool allow, worked out once and only when a value needs it.
class Limits {
public:
    explicit Limits(Machining& machining) : machining_(machining) {}

    // The largest side of the part's box in the machining's frame (the
    // stock's without a part); nothing without either.
    std::optional<double> PartSize() {
        if (!box_) box_ = WorkOutBox();
        if (!*box_) return std::nullopt;
        const auto& [x, y, z] = **box_;
        return std::max({x, y, z});
    }
    // Half the narrower of the part's sides across the machining's Z axis.
    std::optional<double> PartHalfWidth() {
        if (!PartSize()) return std::nullopt;
        const auto& [x, y, z] = **box_;
        return std::min(x, y) / 2;
    }
    std::optional<double> ToolRadius() {
        if (!radius_) {
            bool found = false;
            const double diameter = InMillimetres(CF::GetMillingToolDiameter(&machining_, found));
            radius_ = found && diameter > 0 ? std::optional(diameter / 2) : std::nullopt;
        }
        return *radius_;
    }
    // The length of the milling tool's flutes, when it has flutes of a length.
    std::optional<double> CuttingLength() {
        if (!ToolRadius()) return std::nullopt;
        Tool* tool = ToolOf(machining_);
        Parameters& set = tool->GetParameters();
        if (!set.GetType()) return std::nullopt;
        for (const auto& descriptor : set.GetType()->GetDescriptors()) {
            if (descriptor->GetSystemName().GetString() != std::wstring_view(L"CuttingLength")) continue;
            const double mm = InMillimetres(DoubleParameterAccessor(&set, descriptor).GetValue());
            return mm > 0 && std::isfinite(mm) ? std::optional(mm) : std::nullopt;
        }
        return std::nullopt;
    }

    // Half the thinnest the turned stock is across its section about the
    // machining's Z axis: half its wall (outer less inner radius) or half its
    // length, mm; nothing without a stock.
    std::optional<double> StockHalfThickness() {
        const DirectGeometryAccessor geometries(&machining_.GetGeometrySet());
        Stock* stock = geometries.GetStock(true);
        if (!stock) return std::nullopt;
        MCS* mcs = geometries.GetMCS(true);
        const double outer = InMillimetres(Algorithms::GetMaxRadiusOnZAxis(*stock, mcs));
        const double inner = InMillimetres(Algorithms::GetMinRadiusOnZAxis(*stock, mcs));
        const PK_BOX_s box = CF::GetBoundBox(CollectSequence(stock->GetPKBodyInfos()), mcs);
        const double length = (box.coord[5] - box.coord[2]) * 1000.0;
        const double half = std::min(outer - inner, length) / 2;
        if (!(half > 0) || !std::isfinite(half)) return std::nullopt;
        return half;
    }

private:
    using Sides = std::tuple<double, double, double>;  // mm along X, Y and Z of the machining's frame

    std::optional<Sides> WorkOutBox() const {
        const DirectGeometryAccessor geometries(&machining_.GetGeometrySet());
        std::vector<PKBodyInfo> bodies;
        if (Part* part = geometries.GetPart(true)) bodies = CollectSequence(part->GetPKBodyInfos());
        if (bodies.empty())
            if (Stock* stock = geometries.GetStock(true)) bodies = CollectSequence(stock->GetPKBodyInfos());
        if (bodies.empty()) return std::nullopt;
        const PK_BOX_s box = CF::GetBoundBox(bodies, geometries.GetMCS(true));
        const Sides sides{(box.coord[3] - box.coord[0]) * 1000.0, (box.coord[4] - box.coord[1]) * 1000.0,
                          (box.coord[5] - box.coord[2]) * 1000.0};
        const double side = std::max({std::get<0>(sides), std::get<1>(sides), std::get<2>(sides)});
        if (!(side > 0) || !std::isfinite(side)) return std::nullopt;
        return sides;
    }

    Machining& machining_;
    std::optional<std::optional<Sides>> box_;
    std::optional<std::optional<double>> radius_;
};

class BoundsCheck {
public:
    BoundsCheck(BaseValidityChecker& checker, Machining& machining, ParameterUsageChecker& usage)
        : checker_(checker), limits_(machining), usage_(usage) {}

    // The members of a group the machining does not use are out of use too.
    void Walk(Parameters& set) {
        if (!set.GetType()) return;
        for (const auto& descriptor : set.GetType()->GetDescriptors()) {
            BaseParameterAccessor parameter(&set, descriptor);
            BaseValue* stored = set.GetValue(*descriptor);
            if (!stored) continue;  // the type's default keeps every limit
            if (AggregateValue* group = stored->AsAggregate()) {
                if (!usage_(parameter)) continue;
                auto path = checker_.PushParametersPath(parameter);
                Walk(group->GetValue());
                continue;
            }
            switch (KindOf(*descriptor)) {
            case Bounded::Count: Count(IntParameterAccessor(&set, descriptor)); break;
            case Bounded::Allowance: Allowance(DoubleParameterAccessor(&set, descriptor)); break;
            case Bounded::Step: Step(DoubleParameterAccessor(&set, descriptor)); break;
            case Bounded::DepthStep: DepthStep(DoubleParameterAccessor(&set, descriptor)); break;
            case Bounded::Reach: Reach(DoubleParameterAccessor(&set, descriptor)); break;
            case Bounded::StockOffset: StockOffset(DoubleParameterAccessor(&set, descriptor)); break;
            case Bounded::Feed: Feed(DoubleParameterAccessor(&set, descriptor)); break;
            case Bounded::None: break;
            }
        }
    }

private:
    void Refuse(const BaseParameterAccessor& parameter, const CString& text) {
        auto asserted = checker_.ForceAssertedParameter(parameter);
        const size_t before = checker_.GetMessages().size();
        checker_.ExpectTrue(false, text);
        if (checker_.GetMessages().size() > before) refused_ = true;
    }

    void Count(const IntParameterAccessor& parameter) {
        const int value = parameter.GetValue();
        if (value <= kMostCount) return;
        Refuse(parameter, FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.CountTooLarge",
                                                        L"%ls is %d, more than %d, the most a machining takes: a "
                                                        L"calculation of so many would not end. Give at most %d.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), value, kMostCount, kMostCount));
    }

    void Allowance(const DoubleParameterAccessor& parameter) {
        const DoubleValue value = parameter.GetValue();
        if (value.IsFromSource()) return;
        const double mm = InMillimetres(value);
        if (!std::isfinite(mm)) return;  // the document reader refuses these
        if (mm < 0) {
            // Only the tool's radius and the part bound how far an allowance reaches into the part.
            // At the whole radius the tool's centre runs on the part's contour: nothing of the tool is left.
            if (const std::optional<double> radius = limits_.ToolRadius(); radius && -mm > *radius - 1e-8)
                return Refuse(parameter,
                              FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.AllowanceBelowToolRadius",
                                                            L"%ls is %ls mm: a negative allowance reaches into the "
                                                            L"part by less than the tool's radius, %ls mm. Give an "
                                                            L"allowance above -%ls mm.")
                                               .GetString(),
                                           NameOf(parameter).GetString(), Shown(mm).GetString(),
                                           Shown(*radius).GetString(), Shown(*radius).GetString()));
        }
        const std::optional<double> size = limits_.PartSize();
        if (size && std::fabs(mm) > *size + 1e-8)
            Refuse(parameter, FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.AllowanceBeyondPart",
                                                            L"%ls is %ls mm, more than the part's size, %ls mm: no "
                                                            L"path keeps such an allowance. Give one no larger "
                                                            L"than %ls mm.")
                                               .GetString(),
                                           NameOf(parameter).GetString(), Shown(mm).GetString(),
                                           Shown(*size).GetString(), Shown(*size).GetString()));
    }

    // A step the strategy's own checks leave to it when 0 or less (some take
    // 0 for "from the tool"); a positive one makes at most kMostSteps over
    // the part's size.
    void Step(const DoubleParameterAccessor& parameter) {
        const DoubleValue value = parameter.GetValue();
        if (value.IsFromSource()) return;
        const double mm = InMillimetres(value);
        if (!(mm > 0) || !std::isfinite(mm)) return;
        const std::optional<double> size = limits_.PartSize();
        if (!size) return;
        const double finest = *size / kMostSteps;
        if (mm >= finest * (1 - 1e-9)) return;
        Refuse(parameter, FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.StepTooFine",
                                                        L"%ls is %ls mm: over the part's size, %ls mm, that makes "
                                                        L"more than %ls steps, work that would not end. Give at "
                                                        L"least %ls mm.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), Shown(mm).GetString(), Shown(*size).GetString(),
                                       Shown(kMostSteps).GetString(), Shown(finest).GetString()));
    }

    // A milling layer's depth: the flutes cut it whole, and over the part's
    // size it makes at most kMostLayers layers (each layer's area is worked
    // out against the layers above it, so their time grows faster than
    // their number). A step the strategy's own checks leave to it as above.
    void DepthStep(const DoubleParameterAccessor& parameter) {
        const DoubleValue value = parameter.GetValue();
        if (value.IsFromSource()) return;
        const double mm = InMillimetres(value);
        if (!(mm > 0) || !std::isfinite(mm) || !limits_.ToolRadius()) return;
        if (const std::optional<double> flutes = limits_.CuttingLength(); flutes && mm > *flutes + 1e-8)
            return Refuse(parameter,
                          FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.DepthStepBeyondFlutes",
                                                        L"%ls is %ls mm, deeper than the tool's cutting length, %ls "
                                                        L"mm: a layer so deep cuts with the shank. Give at most %ls mm.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), Shown(mm).GetString(), Shown(*flutes).GetString(),
                                       Shown(*flutes).GetString()));
        const std::optional<double> size = limits_.PartSize();
        if (!size) return;
        const double finest = *size / kMostLayers;
        if (mm >= finest * (1 - 1e-9)) return;
        Refuse(parameter, FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.DepthStepTooFine",
                                                        L"%ls is %ls mm: over the part's size, %ls mm, that makes "
                                                        L"more than %ls layers, a calculation that would not end. Give "
                                                        L"at least %ls mm.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), Shown(mm).GetString(), Shown(*size).GetString(),
                                       Shown(kMostLayers).GetString(), Shown(finest).GetString()));
    }

    // An area grown by more than the part's size is machining in the air
    // round it, and a clearance of that much keeps the tool off everything;
    // shrunk by that much, there is no area left.
    void Reach(const DoubleParameterAccessor& parameter) {
        const DoubleValue value = parameter.GetValue();
        if (value.IsFromSource()) return;
        const double mm = InMillimetres(value);
        const std::optional<double> size = limits_.PartSize();
        if (!std::isfinite(mm) || !size) return;
        // Narrowed by half the part's width less the mill's radius, no room is left for the tool.
        const double narrowest = std::max(0.0, *limits_.PartHalfWidth() - limits_.ToolRadius().value_or(0.0));
        if (mm < 0 && -mm > narrowest + 1e-8)
            return Refuse(parameter,
                          FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.ReachBeyondHalfWidth",
                                                        L"%ls is %ls mm: narrowed by more than half the part's "
                                                        L"width less the tool's radius, %ls mm, the machined area "
                                                        L"has no room for the tool. Give at least -%ls mm.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), Shown(mm).GetString(), Shown(narrowest).GetString(),
                                       Shown(narrowest).GetString()));
        if (std::fabs(mm) <= *size + 1e-8) return;
        Refuse(parameter, FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.ReachBeyondPart",
                                                        L"%ls is %ls mm, more than the part's size, %ls mm: the "
                                                        L"machined area would lie far off the part, or be none. Give "
                                                        L"a value between -%ls and %ls mm.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), Shown(mm).GetString(), Shown(*size).GetString(),
                                       Shown(*size).GetString(), Shown(*size).GetString()));
    }

    // The offset of a turned stock that bounds the machined area: narrowed by
    // half its wall or its length, nothing of it is left to cut (its inner
    // and outer sides meet); grown, as any area, by the part's size at most.
    void StockOffset(const DoubleParameterAccessor& parameter) {
        const DoubleValue value = parameter.GetValue();
        if (value.IsFromSource() || !usage_(parameter)) return;
        const double mm = InMillimetres(value);
        if (!std::isfinite(mm)) return;
        if (mm >= 0) return Reach(parameter);
        const std::optional<double> half = limits_.StockHalfThickness();
        if (!half || -mm < *half - 1e-8) return;
        Refuse(parameter, FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.StockOffsetBeyondHalfThickness",
                                                        L"%ls is %ls mm: narrowed by half the stock's wall or length "
                                                        L"about the turning axis, %ls mm, or more, nothing of the stock "
                                                        L"is left to cut. Give more than -%ls mm.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), Shown(mm).GetString(), Shown(*half).GetString(),
                                       Shown(*half).GetString()));
    }

    // A feed above 0 that moves the tool less than kSlowestFeed a minute
    // would take years over any path (the strategies' own checks refuse one
    // of 0 or less).
    void Feed(const DoubleParameterAccessor& parameter) {
        const DoubleValue value = parameter.GetValue();
        if (value.IsFromSource() || !value.HasUnit()) return;
        const double perMinute = value.GetValueAs(KVUnits::MillimeterPerMinute.GetUnit());
        if (!(perMinute > 1e-8) || !std::isfinite(perMinute) || perMinute >= kSlowestFeed) return;
        Refuse(parameter, FormatString(TranslatedFormat(L"KavriCAM:MW.ValueBounds.FeedTooSlow",
                                                        L"%ls is %ls mm/min, slower than %ls mm/min: no machining "
                                                        L"would end at that speed. Give at least %ls mm/min.")
                                           .GetString(),
                                       NameOf(parameter).GetString(), Shown(perMinute).GetString(),
                                       Shown(kSlowestFeed).GetString(), Shown(kSlowestFeed).GetString()));
    }

    static CString NameOf(const BaseParameterAccessor& parameter) {
        return parameter.GetParameterDescriptor()->GetName();
    }

public:
    bool Refused() const { return refused_; }

private:
    BaseValidityChecker& checker_;
    bool refused_ = false;
    Limits limits_;
    ParameterUsageChecker& usage_;
};

}  // namespace

std::optional<double> PartSizeOf(Machining& machining) { return Limits(machining).PartSize(); }

bool ExpectValuesWithinBounds(BaseValidityChecker& checker, Machining& machining, ParameterUsageChecker& usage) {
    BoundsCheck check(checker, machining, usage);
    check.Walk(machining.GetParameters());
    return !check.Refused();
}

}  // namespace Kavri::Cam::MW
