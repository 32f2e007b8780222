#pragma once
// A long loop over a known number of items, watched: every few thousand
// items it asks whether to stop and tells the percent done.

#include <algorithm>
#include <cstddef>

#include "kavri/geometry/ReadProgress.h"

namespace kvgeom {

class WatchedSteps {
 public:
  WatchedSteps(const Kavri::Geometry::ReadProgress& progress, const char* phase, std::size_t total)
      : progress_(progress), phase_(phase), total_(std::max<std::size_t>(total, 1)) {}

  // One more item is done; false once the loop is to stop.
  bool Step() {
    if (stopped_) return false;
    if (++done_ % kEvery != 0) return true;
    if (progress_.stop && progress_.stop()) return !(stopped_ = true);
    const int percent = static_cast<int>(std::min(done_, total_) * 100 / total_);
    if (percent != shown_ && progress_.report) progress_.report(phase_, shown_ = percent);
    return true;
  }
  bool Stopped() const { return stopped_; }

 private:
  static constexpr std::size_t kEvery = 4096;
  const Kavri::Geometry::ReadProgress& progress_;
  const char* phase_;
  std::size_t total_;
  std::size_t done_ = 0;
  int shown_ = -1;
  bool stopped_ = false;
};

}  // namespace kvgeom
