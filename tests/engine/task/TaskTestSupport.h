#pragma once
// Helpers of the task tests: a progress target that records, the
// diagnostics log captured, translation catalogues written on the fly, and
// kernel objects that compute real paths.

#include "kavri/host/Async.h"
#include "kavri/host/Log.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"
#include "KernelFixtures.h"
#include "kavri/kernel/mwTools.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace KavriTest {

using namespace Kavri::Cam;

struct ProgressUpdate {
    std::optional<CString> operation;
    std::optional<CString> detail;
    std::optional<double> fraction;
    friend bool operator==(const ProgressUpdate&, const ProgressUpdate&) = default;
};

// Records every update; `onUpdate` runs on the calculating thread.
class RecordingProgress : public IProgress {
public:
    void Update(const std::optional<CString>& operation, const std::optional<CString>& detail,
                std::optional<double> fraction) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            updates_.push_back({operation, detail, fraction});
        }
        if (onUpdate) onUpdate();
    }
    bool IsCanceled() const override { return canceled.load(); }
    std::vector<ProgressUpdate> Updates() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return updates_;
    }

    std::atomic<bool> canceled{false};
    std::function<void()> onUpdate;

private:
    mutable std::mutex mutex_;
    std::vector<ProgressUpdate> updates_;
};

// Captures the diagnostics log while it lives.
class CapturedDiagnostics {
public:
    CapturedDiagnostics() {
        previous_ = Kavri::Diagnostics::SetSink([this](int level, std::wstring_view text) {
            std::lock_guard<std::mutex> lock(mutex_);
            entries_.push_back({level, CString(text)});
        });
    }
    ~CapturedDiagnostics() { Kavri::Diagnostics::SetSink(previous_); }
    std::vector<MemoryLog::Entry> Entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    bool Mention(const std::wstring& text) const {
        for (const auto& e : Entries())
            if (e.text.str().find(text) != std::wstring::npos) return true;
        return false;
    }

private:
    Kavri::Diagnostics::Sink previous_;
    mutable std::mutex mutex_;
    std::vector<MemoryLog::Entry> entries_;
};

// A translation catalogue of the engine's domain in a language of its own,
// active while it lives.
class Catalogue {
public:
    explicit Catalogue(std::initializer_list<std::pair<std::wstring, std::wstring>> entries) {
        folder_ = std::filesystem::temp_directory_path() / ("kavri-task-i18n-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "tt");
        std::ofstream out(folder_ / "tt" / "kavricam-mw.tsv");
        for (const auto& [key, text] : entries) out << CString(key).ToUtf8() << '\t' << CString(text).ToUtf8() << '\n';
        out.close();
        Kavri::I18n::ClearDomains();
        Kavri::I18n::SetLanguage("tt");
        Kavri::I18n::AddDomain(L"kavricam-mw", folder_);
    }
    ~Catalogue() {
        Kavri::I18n::ClearDomains();
        Kavri::I18n::SetLanguage("en");
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

// A strategy context with a log that keeps its entries.
struct ContextFixture {
    ManualAsyncRunner runner;
    std::shared_ptr<MemoryLog> log = std::make_shared<MemoryLog>();
    std::shared_ptr<StrategyContext> context = StrategyContext::Create(nullptr, runner, log);

    bool LogMentions(int level, const std::wstring& text) const {
        for (const auto& e : log->Entries())
            if (e.level == level && e.text.str().find(text) != std::wstring::npos) return true;
        return false;
    }
};

inline mwCurve Line(cadcam::mwPoint3d a, cadcam::mwPoint3d b) {
    return mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create(a, b));
}

// A full circle about centre in the XY plane, starting and ending at start.
inline mwCurve Circle(cadcam::mwPoint3d start, cadcam::mwPoint3d center) {
    return mwGeos2Nurbs::Convert(
        geoDef::mwTArcCircleFactory<double>::Create(start, start, center, {0, 0, 1}, (start - center).Length(), 1));
}

// Follows the drive curves at the given depth, the spindle turning.
inline mwGeoLib FollowCurves(const mwCurvArray& curves, double depth) {
    mwGeoLib geo = KernelTests::FollowCurves(curves, depth);
    geo.GetMachParam().SetSpindleSpeed(12000);
    return geo;
}

// A line from the origin and a full circle of radius 10 about (20, 0, 0).
inline mwGeoLib LineAndCircle() {
    mwCurvArray curves;
    curves.AddCurve(Line({0, 0, 0}, {10, 0, 0}));
    curves.AddCurve(Circle({10, 0, 0}, {20, 0, 0}));
    return FollowCurves(curves, 2);
}

// Many separate short lines: a calculation that reports progress for a while.
inline mwGeoLib ManyCurves(int count) {
    mwCurvArray curves;
    for (int i = 0; i < count; ++i) curves.AddCurve(Line({i * 3.0, 0, 0}, {i * 3.0, 1, 0}));
    return FollowCurves(curves, 1);
}

}  // namespace KavriTest
