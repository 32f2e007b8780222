#include "engine/framework/PreparationProgress.h"

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/parameters/TranslateKey.h"

#include "kavri/host/StrategyContext.h"

#include <algorithm>
#include <optional>

namespace Kavri::Cam::MW {

void PreparationWatch::Tell(double fraction) {
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    if (percent == percent_) return;
    // The step is named with its first percent, in one line.
    std::optional<CString> name;
    if (percent_ < 0) name = TranslateKey(L"KavriCAM:Progress.Preparation");
    percent_ = percent;
    request_->GetProgress().Update(name, std::nullopt, percent / 100.0);
}

bool PreparationWatch::IsCanceled() const { return request_->IsCanceled(); }

void PreparationWatch::ThrowIfCanceled() const {
    if (IsCanceled()) throw PreparationCanceled();
}

void PreparationWatch::End() {
    if (percent_ < 0 || request_->IsCanceled()) return;
    request_->GetProgress().Update(CString(), std::nullopt, 0.0);
    percent_ = -1;
}

void PreparationWatch::Refuse(const wchar_t* reason) const { request_->GetLog().Write(LogLevel::Error, CString(reason)); }

Kavri::Geometry::ReadProgress PreparationShare(const ToolPathTaskContext& context, double from, double to) {
    PreparationWatch* watch = context.GetPreparation();
    if (!watch) return {};
    watch->Tell(from);
    return {[watch, from, to](const char*, int percent) { watch->Tell(from + (to - from) * percent / 100.0); },
            [watch] { return watch->IsCanceled(); }};
}

void ThrowIfPreparationCanceled(const ToolPathTaskContext& context) {
    if (const PreparationWatch* watch = context.GetPreparation()) watch->ThrowIfCanceled();
}

PreparationPass::PreparationPass(const ToolPathTaskContext& context, std::size_t total, double from, double to)
    : watch_(context.GetPreparation()), total_(total), from_(from), to_(to) {
    if (watch_) watch_->Tell(from_);
}

void PreparationPass::Step() {
    if (!watch_) return;
    watch_->ThrowIfCanceled();
    ++done_;
    if (total_) watch_->Tell(from_ + (to_ - from_) * static_cast<double>(std::min(done_, total_)) / static_cast<double>(total_));
}

}  // namespace Kavri::Cam::MW
