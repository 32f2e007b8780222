#pragma once
// Speeds and feeds given as a value or as a percentage of a reference, and
// feeds that may follow the rapid traverse (or the bottom feed) instead.
//
// Choice by lock: each choice is a lockable control, and in one group exactly
// one is locked, the chosen one. The user chooses by locking a control; a
// lock click on the locked one does not unlock it. Writes of the markups
// themselves run with the controls' events suppressed.

#include "engine/parameters/AggregateParameterAccessorT.h"
#include "engine/parameters/shared/AngularSpeedOrPercentageParametersAccessor.h"
#include "engine/parameters/shared/SpeedOrPercentageParametersAccessor.h"
#include "kavri/forms/StrategyFormBuilder.h"

#include <functional>
#include <memory>

namespace Kavri::Cam::MW {

// A grid of a percentage input and a total input bound to one
// value-or-percentage group T (members Total, Percentage, IsTotal).
template <class T>
class ValueOrPercentageMarkup {
public:
    // A fresh holder of the group for every read or write.
    using AccessorGetter = std::function<AggregateParameterAccessorT<T>()>;

    ValueOrPercentageMarkup(AccessorGetter accessorGetter, Cam::UI::StrategyFormBuilder& builder, std::function<void()> onChanged);
    virtual ~ValueOrPercentageMarkup() = default;
    ValueOrPercentageMarkup(const ValueOrPercentageMarkup&) = delete;
    ValueOrPercentageMarkup& operator=(const ValueOrPercentageMarkup&) = delete;

    // Locks and auxiliary values from the parameters.
    virtual void UpdateLocks();
    // Writes a total found elsewhere without changing the chosen mode.
    void SetValue(const DoubleValue& value);
    // Chooses the mode and marks the other value as derived (taken from source).
    void SetIsTotal(bool total);

    kvpf::GridControl* GetGrid() const { return grid_; }
    kvpf::NumericInputControl* GetPercentageInput() const { return percentage_; }
    kvpf::NumericInputControl* GetTotalInput() const { return total_; }
    // True while a further choice (rapid, bottom feed) is chosen: neither input is.
    bool otherModeSelected = false;

protected:
    kvpf::GridControl* grid_ = nullptr;
    kvpf::NumericInputControl* percentage_ = nullptr;
    kvpf::NumericInputControl* total_ = nullptr;
    std::function<void()> onChanged_;
    AccessorGetter accessorGetter_;

private:
    void OnLockChanged(kvpf::NumericInputControl* input, kvpf::CheckState state);
};

extern template class ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>;
extern template class ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>;

// The linear speed whose percentage hint switches between the percentage
// input's ".Hint" and ".AltHint" texts.
class VPMarkupWithAltHint : public ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor> {
public:
    VPMarkupWithAltHint(AccessorGetter accessorGetter, Cam::UI::StrategyFormBuilder& builder, std::function<void()> onChanged,
                        std::function<bool()> useAltHint);
    void UpdateLocks() override;

private:
    std::function<bool()> useAltHint_;
    CString hintKeyBase_;
};

using BoolGetter = std::function<BoolParameterAccessor()>;

// A value-or-percentage grid with a row of two further choices: the rapid
// traverse and the bottom feed.
class FeedRateModeLabels {
public:
    FeedRateModeLabels(std::unique_ptr<VPMarkupWithAltHint> markup, BoolGetter rapidGetter, BoolGetter bottomGetter);
    void UpdateLocks();
    // Choosing one of the two clears the other.
    void SetRapid(bool on);
    void SetBottom(bool on);

    VPMarkupWithAltHint& GetMarkup() const { return *markup_; }
    kvpf::StaticTextControl* GetRapidText() const { return rapid_; }
    kvpf::StaticTextControl* GetBottomText() const { return bottom_; }

private:
    std::unique_ptr<VPMarkupWithAltHint> markup_;
    kvpf::StaticTextControl* rapid_ = nullptr;
    kvpf::StaticTextControl* bottom_ = nullptr;
    BoolGetter rapidGetter_;
    BoolGetter bottomGetter_;
};
using CompoundRetractMarkup = FeedRateModeLabels;

// A value-or-percentage grid whose row ends with the choice of the rapid traverse.
class RapidModeLabel {
public:
    RapidModeLabel(std::unique_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> markup,
                   BoolGetter rapidGetter);
    void UpdateLocks();
    void SetRapid(bool on);

    ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>& GetMarkup() const { return *markup_; }
    kvpf::StaticTextControl* GetRapidText() const { return rapid_; }

private:
    std::unique_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> markup_;
    kvpf::StaticTextControl* rapid_ = nullptr;
    BoolGetter rapidGetter_;
};
using MillLeadOutMarkup = RapidModeLabel;

// A grid offering the rapid traverse or a feed-rate input.
class RapidOrFeedRateMarkup {
public:
    // `labelColumn`: the column of the rapid text (0 or 1); the input takes the other.
    RapidOrFeedRateMarkup(BoolGetter rapidModeGetter, const DoubleParameterAccessor& feed,
                          std::function<DoubleValue()> feedValue, Cam::UI::StrategyFormBuilder& builder,
                          std::function<void()> onChanged, int labelColumn);
    // Without the rapid choice the feed is chosen and the rapid text hidden.
    void SetRapidAvailable(bool available);
    void SetVisible(bool visible);
    void SetRapidMode(bool on);
    void UpdateLocks();

    kvpf::GridControl* GetGrid() const { return grid_; }
    kvpf::StaticTextControl* GetRapidText() const { return rapid_; }
    kvpf::NumericInputControl* GetFeedInput() const { return feed_; }

private:
    BoolGetter rapidModeGetter_;
    std::function<void()> onChanged_;
    kvpf::GridControl* grid_ = nullptr;
    kvpf::StaticTextControl* rapid_ = nullptr;
    kvpf::NumericInputControl* feed_ = nullptr;
};

}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::UI {

// A markup that follows the header page: it subscribes to the form's page
// changes and is told whether its page is the one shown.
struct PageActivation {
    // Active when the newly selected page is the markup's.
    static void FollowPage(Cam::UI::BaseStrategyForm& form, std::function<int()> markupPage,
                           std::function<void(bool)> setActive);
    // Active when the newly selected page is the markup's and the page
    // captured now is still the header's current one.
    static void FollowPageCaptured(Cam::UI::BaseStrategyForm& form, std::function<int()> markupPage,
                                   std::function<void(bool)> setActive);
    // For events without a page: active while the page captured now is current.
    static bool IsCapturedPageCurrent(const Cam::UI::BaseStrategyForm& form, int capturedPage);
};

}  // namespace Kavri::Cam::MW::UI
