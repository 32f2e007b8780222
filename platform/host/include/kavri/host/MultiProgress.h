#pragma once
// A progress that shares one bar between several runs: the caller says how
// many steps the whole work has (SetGlobalCount) and moves on by whole steps
// (IncGlobalIndex); each run reports its own fraction from 0 to 1, which
// fills the current step. Texts and cancellation pass through to the target.

#include "kavri/host/StrategyContext.h"

#include <memory>
#include <mutex>

namespace Kavri::Cam {

class MultiProgress : public IProgress {
public:
    // Over a progress the caller keeps alive for as long as this one is used.
    explicit MultiProgress(IProgress& target, int globalCount = 0);
    // Over a shared progress (a holder that owns nothing is fine).
    explicit MultiProgress(std::shared_ptr<IProgress> target, int globalCount = 0);

    // The number of steps; a negative count counts as 0. With no steps a
    // run's fraction is the whole bar's.
    void SetGlobalCount(int count);
    // Moves on by `steps` (the index stays within 0 and the count) and shows
    // the bar at the start of the new step; nothing without steps.
    void IncGlobalIndex(int steps);
    int GetGlobalCount() const;
    int GetGlobalIndex() const;

    // A run's fraction, kept within 0 and 1, becomes its share of the
    // current step.
    void Update(const std::optional<CString>& operation, const std::optional<CString>& detail,
                std::optional<double> fraction) override;
    bool IsCanceled() const override;

private:
    double GlobalFraction(double local) const;

    std::shared_ptr<IProgress> holder_;
    IProgress& target_;
    mutable std::mutex mutex_;
    int count_ = 0;
    int index_ = 0;
};

}  // namespace Kavri::Cam
