#pragma once
// The cutting-regimes page of the turning forms: the calculation data
// (processing diameter, cutting speed, feed per revolution), the base regime
// (spindle direction, spindle speed and feed rate, each with a button that
// derives it) and the additional feeds (rapid feed rate; plunge and process
// feeds kept as a value or as a percentage of the feed rate; the rapid feed
// accelerated or given); rough also the transfer feed.
//
// One template over the turning strategy S; what the strategies do
// differently is in TurningRegimesTraits<S>.

#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/framework/VariantValue.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"
#include "ui/framework/StrategyForm.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

// Where the spindle direction comes from: the tool's turning direction
// (shown only), the model unless the user fixes it, or the thread cutter's
// orientation and the thread (shown only).
enum class SpindleDirectionRule { FromTool, FromSource, FromThreadCutter };

// What the strategies do differently; a strategy's traits override these.
struct TurningRegimesDefaults {
    using Fits = TurningMachiningFitsParametersAccessor;
    static constexpr SpindleDirectionRule kDirection = SpindleDirectionRule::FromSource;
    // An edited processing diameter changes what the model gives elsewhere.
    static constexpr bool kDiameterEditUpdatesModel = false;
    static constexpr bool kTransferFeed = false;
    // Threading: the feed per revolution may come from the thread, and the
    // feed rate always follows the spindle speed and the feed per revolution.
    static constexpr bool kFeedFollowsRevolution = false;
};

template <class S>
struct TurningRegimesTraits;
template <>
struct TurningRegimesTraits<CutOffStrategy> : TurningRegimesDefaults {
    using DefaultGetter = CutOffDefaultGetter;
    static constexpr SpindleDirectionRule kDirection = SpindleDirectionRule::FromTool;
};
template <>
struct TurningRegimesTraits<FaceStrategy> : TurningRegimesDefaults {
    using DefaultGetter = FaceDefaultGetter;
};
template <>
struct TurningRegimesTraits<GrooveStrategy> : TurningRegimesDefaults {
    using DefaultGetter = GrooveDefaultGetter;
};
template <>
struct TurningRegimesTraits<ProfileStrategy> : TurningRegimesDefaults {
    using DefaultGetter = TurningDefaultGetter<ProfileStrategy>;
};
template <>
struct TurningRegimesTraits<RoughStrategy> : TurningRegimesDefaults {
    using DefaultGetter = TurningDefaultGetter<RoughStrategy>;
    using Fits = RoughMachiningFitsParametersAccessor;
    static constexpr bool kDiameterEditUpdatesModel = true;
    static constexpr bool kTransferFeed = true;
};
template <>
struct TurningRegimesTraits<ThreadingStrategy> : TurningRegimesDefaults {
    using DefaultGetter = ThreadingDefaultGetter;
    static constexpr SpindleDirectionRule kDirection = SpindleDirectionRule::FromThreadCutter;
    static constexpr bool kFeedFollowsRevolution = true;
};

// The spindle direction a thread cutter turns with (0 clockwise, 1
// counter-clockwise), or `current` where the cutter leaves it open. Without
// a thread cutter (no tool, or a tool of another kind) 1.
struct ThreadCutterDirectionInput {
    bool threadCutter = false;
    int toolDirection = 0;       // the tool geometry's direction
    double orientationDeg = 0;   // the cutter's orientation angle
    bool insideThread = false;   // the threading strategy type Inside
    int threadDirection = 0;
    int cuttingDirection = 0;
};
int ThreadCutterSpindleDirection(const ThreadCutterDirectionInput& in, int current);

template <class S>
class TurningMachiningRegimesTab : public UI::TStrategyFormTab<S> {
public:
    using UI::TStrategyFormTab<S>::TStrategyFormTab;

    void BuildUI(Cam::UI::StrategyFormBuilder&& builder) override;
    void UpdateDialog() override;
    void UpdateModel() override { UpdateDialog(); }

    // The buttons' handlers: n from the cutting speed and the processing
    // diameter, F from n and the feed per revolution.
    void CalculateSpindleSpeed();
    void CalculateFeedRate();

    // One feed row: a value and a percentage of the feed rate, a toggle each.
    struct FeedRow {
        kvpf::GridControl* grid = nullptr;
        kvpf::NumericInputControl* value = nullptr;
        kvpf::NumericInputControl* percent = nullptr;
        kvpf::StaticTextControl* valueToggle = nullptr;
        kvpf::StaticTextControl* percentToggle = nullptr;
    };

    kvpf::NumericInputControl* GetProcessingDiameterInput() const { return processingDiameterInput; }
    kvpf::NumericInputControl* GetCuttingSpeedInput() const { return cuttingSpeedInput; }
    kvpf::NumericInputControl* GetTurnFeedInput() const { return turnFeedInput; }
    kvpf::SelectControl* GetSpindleDirectionSelect() const { return spindleDirectionSelect; }
    kvpf::NumericInputControl* GetSpindleSpeedInput() const { return spindleSpeedInput; }
    kvpf::NumericInputControl* GetFeedRateInput() const { return feedRateInput; }
    kvpf::NumericInputControl* GetRapidFeedRateInput() const { return rapidFeedRateInput; }
    const FeedRow& GetPlungeRow() const { return plunge; }
    const FeedRow& GetProcessRow() const { return process; }
    kvpf::GridControl* GetRapidGrid() const { return rapidGrid; }
    kvpf::StaticTextControl* GetAcceleratedToggle() const { return acceleratedToggle; }
    kvpf::StaticTextControl* GetRapidValueToggle() const { return rapidValueToggle; }
    kvpf::NumericInputControl* GetRapidFeedInput() const { return rapidFeedInput; }
    kvpf::NumericInputControl* GetTransferFeedInput() const { return transferFeedInput; }

private:
    using Traits = TurningRegimesTraits<S>;
    using Members = typename Traits::Fits;
    using RegimesHolder = AggregateParameterAccessorT<Members>;
    enum class Row { Plunge, Process };

    RegimesHolder Regimes() const;
    FeedRow& RowOf(Row row) { return row == Row::Plunge ? plunge : process; }
    // What the strategy's default-value getter gives for a member of the
    // regime group (possibly nothing).
    template <class P, class C>
    VariantValue DefaultOf(P C::*member) const;

    void BuildFeedRow(Cam::UI::StrategyFormBuilder& builder, Row row, const wchar_t* gridName);
    void ShowSpindleSpeedCut();
    void BuildRapidRow(Cam::UI::StrategyFormBuilder& builder);
    kvpf::StaticTextControl* AddToggle(kvpf::GridCell cell, const wchar_t* name, const wchar_t* hintKey);
    // A lock change of one of the six toggles: `mode` is what the toggle
    // stands for, `other` the toggle it excludes; `chosen`/`unchosen` the
    // inputs it enables and disables (either may be null).
    void OnModeToggle(kvpf::StaticTextControl* toggle, kvpf::StaticTextControl* other,
                      IntParameterAccessor Members::*modeParameter, int mode, kvpf::NumericInputControl* chosen,
                      kvpf::NumericInputControl* unchosen);
    void OnPercentEdited(Row row, double percent);
    void OnValueEdited(Row row, double value);
    void OnFeedRateChanged(double feedRate);
    // Brings a row's derived number into step with the feed rate F (in the
    // row's value unit). Nothing for a feed rate that is no divisor.
    void FollowFeedRate(Row row, double feedRate);
    void UpdateSpindleButton();
    double ShownProcessingDiameter();
    // Threading: the feed rate from the spindle speed and the effective feed
    // per revolution, the shown rapid feed, the plunge and process rows.
    void RecalculateFeeds();
    void SetDirectionFromThreadCutter();

    kvpf::NumericInputControl* processingDiameterInput = nullptr;
    kvpf::NumericInputControl* cuttingSpeedInput = nullptr;
    kvpf::NumericInputControl* turnFeedInput = nullptr;
    kvpf::SelectControl* spindleDirectionSelect = nullptr;
    kvpf::NumericInputControl* spindleSpeedInput = nullptr;
    kvpf::NumericInputControl* feedRateInput = nullptr;
    kvpf::NumericInputControl* rapidFeedRateInput = nullptr;
    FeedRow plunge;
    FeedRow process;
    kvpf::GridControl* rapidGrid = nullptr;
    kvpf::StaticTextControl* acceleratedToggle = nullptr;
    kvpf::StaticTextControl* rapidValueToggle = nullptr;
    kvpf::NumericInputControl* rapidFeedInput = nullptr;
    kvpf::NumericInputControl* transferFeedInput = nullptr;
    bool updating_ = false;
};

using CutOffMachiningRegimesTab = TurningMachiningRegimesTab<CutOffStrategy>;
using FaceMachiningRegimesTab = TurningMachiningRegimesTab<FaceStrategy>;
using GrooveMachiningRegimesTab = TurningMachiningRegimesTab<GrooveStrategy>;
using ProfileMachiningRegimesTab = TurningMachiningRegimesTab<ProfileStrategy>;
using RoughMachiningRegimesTab = TurningMachiningRegimesTab<RoughStrategy>;
using ThreadingMachiningRegimesTab = TurningMachiningRegimesTab<ThreadingStrategy>;

extern template class TurningMachiningRegimesTab<CutOffStrategy>;
extern template class TurningMachiningRegimesTab<FaceStrategy>;
extern template class TurningMachiningRegimesTab<GrooveStrategy>;
extern template class TurningMachiningRegimesTab<ProfileStrategy>;
extern template class TurningMachiningRegimesTab<RoughStrategy>;
extern template class TurningMachiningRegimesTab<ThreadingStrategy>;

}  // namespace Kavri::Cam::MW::Turning
