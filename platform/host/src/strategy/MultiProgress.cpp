#include "kavri/host/MultiProgress.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kavri::Cam {

MultiProgress::MultiProgress(IProgress& target, int globalCount) : target_(target) { SetGlobalCount(globalCount); }

MultiProgress::MultiProgress(std::shared_ptr<IProgress> target, int globalCount)
    : holder_(target ? std::move(target) : throw std::invalid_argument("MultiProgress needs a progress to report to")),
      target_(*holder_) {
    SetGlobalCount(globalCount);
}

void MultiProgress::SetGlobalCount(int count) {
    const std::lock_guard lock(mutex_);
    count_ = std::max(count, 0);
    index_ = std::min(index_, count_);
}

void MultiProgress::IncGlobalIndex(int steps) {
    double fraction = 0.0;
    {
        const std::lock_guard lock(mutex_);
        // Without steps there is no bar of our own to move.
        if (count_ == 0) return;
        // Widened so that no sum of steps overflows.
        index_ = static_cast<int>(std::clamp<long long>(static_cast<long long>(index_) + steps, 0, count_));
        fraction = GlobalFraction(0.0);
    }
    target_.Update(std::nullopt, std::nullopt, fraction);
}

int MultiProgress::GetGlobalCount() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

int MultiProgress::GetGlobalIndex() const {
    const std::lock_guard lock(mutex_);
    return index_;
}

double MultiProgress::GlobalFraction(double local) const {
    if (count_ == 0) return local;
    const double fraction = (index_ + local) / count_;
    return std::min(fraction, 1.0);
}

void MultiProgress::Update(const std::optional<CString>& operation, const std::optional<CString>& detail,
                           std::optional<double> fraction) {
    std::optional<double> global;
    if (fraction) {
        // A run that reports nonsense (not a number) counts as not started.
        const double local = std::isnan(*fraction) ? 0.0 : std::clamp(*fraction, 0.0, 1.0);
        const std::lock_guard lock(mutex_);
        global = GlobalFraction(local);
    }
    target_.Update(operation, detail, global);
}

bool MultiProgress::IsCanceled() const { return target_.IsCanceled(); }

}  // namespace Kavri::Cam
