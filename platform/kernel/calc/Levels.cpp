#include "calc/Levels.h"

#include <cmath>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace kvmw::calc {
namespace {

constexpr double kSame = 1e-8;
// Levels above this count are taken for a mistake in the step.
constexpr double kMaxLevels = 100000;

void RequireOrder(double top, double bottom) {
    if (!std::isfinite(top) || !std::isfinite(bottom))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"The start height ({0} mm) and the end height ({1} mm) must be finite numbers",
                                {top, bottom});
    if (bottom > top + kSame)
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"The end height {0} mm lies above the start height {1} mm; give an end height at or "
                                L"below the start height",
                                {bottom, top});
}

}  // namespace

std::vector<double> LevelHeights(double top, double bottom, double step) {
    RequireOrder(top, bottom);
    if (top - bottom < kSame) return {bottom};
    if (!(step > 0) || !std::isfinite(step))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"The depth step is {0} mm; give a depth step greater than 0 mm", {step});
    const double count = std::ceil((top - bottom) / step - 1e-9);
    if (count > kMaxLevels)
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"The depth step of {0} mm gives more than {1} levels between {2} mm and {3} mm; give "
                                L"a larger depth step",
                                {step, kMaxLevels, top, bottom});
    const int n = std::max(1, static_cast<int>(count));
    std::vector<double> out;
    for (int i = n - 1; i >= 0; --i) out.push_back(std::min(top, bottom + i * step));
    return out;
}

std::vector<double> LevelHeightsByCount(double top, double bottom, int count) {
    RequireOrder(top, bottom);
    if (count < 1)
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                L"The number of depth steps is {0}; give at least 1", {count});
    if (top - bottom < kSame) return {bottom};
    return LevelHeights(top, bottom, (top - bottom) / count);
}

}  // namespace kvmw::calc
