#pragma once
// How far the preparation of a calculation (the strategy's checks and the
// conversion of its input) has come through a long list such as a machining's
// holes, told as one step with its percent, and whether the request has been
// cancelled meanwhile: a preparation of many items shows that it works and
// stops promptly.

#include "kavri/geometry/ReadProgress.h"

#include <cstddef>
#include <memory>
#include <stdexcept>

namespace Kavri::Cam {
class StrategyContext;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {

class ToolPathTaskContext;

// Thrown from a preparation that finds its request cancelled.
struct PreparationCanceled : std::runtime_error {
    PreparationCanceled() : std::runtime_error("the preparation of the calculation was cancelled") {}
};

// The step of one generation request; it keeps the request's context alive.
class PreparationWatch {
public:
    explicit PreparationWatch(std::shared_ptr<StrategyContext> request) : request_(std::move(request)) {}

    // The step is `fraction` done: each whole percent is told once.
    void Tell(double fraction);
    bool IsCanceled() const;
    // Throws PreparationCanceled once the request is cancelled.
    void ThrowIfCanceled() const;
    // The step is over: the progress no longer names it, so that what comes
    // next (the calculation) is not shown under its name. Nothing when the
    // step told nothing or the request was cancelled.
    void End();
    // The request gives no tool path, for this reason: an error of its log,
    // which the user reads.
    void Refuse(const wchar_t* reason) const;

private:
    std::shared_ptr<StrategyContext> request_;
    int percent_ = -1;
};

// The progress a long geometry operation of the preparation (faceting or
// measuring a large body) is given: its percent fills the share [from, to] of
// the step, and it stops once the request is cancelled. Nothing is told or
// asked without a watch in the context. The caller throws with
// ThrowIfCanceled after the operation, whose result is then incomplete.
Kavri::Geometry::ReadProgress PreparationShare(const ToolPathTaskContext& context, double from, double to);
// Throws PreparationCanceled once the context's request is cancelled.
void ThrowIfPreparationCanceled(const ToolPathTaskContext& context);

// One pass of the preparation through `total` items, counted into the share
// [from, to] of the step. Without a watch in the context (a check outside a
// generation) it tells and asks nothing.
class PreparationPass {
public:
    PreparationPass(const ToolPathTaskContext& context, std::size_t total, double from, double to);

    // One more item is done; throws PreparationCanceled once the request is
    // cancelled.
    void Step();

private:
    PreparationWatch* watch_;
    std::size_t total_;
    std::size_t done_ = 0;
    double from_;
    double to_;
};

}  // namespace Kavri::Cam::MW
