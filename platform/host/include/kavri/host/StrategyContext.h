#pragma once
// One generation request of the host: which machining, whether the user has
// cancelled, where log and progress go, how work is run asynchronously, and
// what the strategy reports back.

#include "kavri/host/Async.h"
#include "kavri/host/Log.h"
#include "kavri/win/CString.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Kavri::Cam {

class Machining;

class IProgress {
public:
    virtual ~IProgress() = default;
    // Each part is optional: an operation text, a detail text, a fraction from 0 to 1.
    virtual void Update(const std::optional<CString>& operation, const std::optional<CString>& detail,
                        std::optional<double> fraction) = 0;
    virtual bool IsCanceled() const = 0;
};

class StrategyContext : public std::enable_shared_from_this<StrategyContext> {
    struct Token {};

public:
    using Step = std::function<void(std::shared_ptr<StrategyContext>)>;
    using ProgressListener = std::function<void(const std::optional<CString>& operation,
                                                const std::optional<CString>& detail, std::optional<double> fraction)>;

    // Contexts are shared between the steps of a request, so they only exist
    // inside a shared pointer. The machining may be null; a null log discards.
    static std::shared_ptr<StrategyContext> Create(Machining* machining, IAsyncRunner& runner,
                                                   std::shared_ptr<ILog> log = nullptr);
    StrategyContext(Token, Machining* machining, IAsyncRunner& runner, std::shared_ptr<ILog> log);

    Machining* GetMachining() const { return machining_; }
    ILog& GetLog() const { return *log_; }
    IProgress& GetProgress() { return progress_; }
    // Any thread may set or replace the listener, the listener itself included;
    // it is called without any lock of the context held.
    void SetProgressListener(ProgressListener listener);

    bool IsCanceled() const { return canceled_.load(); }
    void Cancel() { canceled_.store(true); }

    // Runs the step on a worker thread, then on the main thread; each step gets
    // a shared reference that keeps the context alive while it runs.
    bool RunAsync(Step step);
    bool RunAsyncInMainThread(Step step);

    // Reported by the calculation: whether it ended with an empty path, and
    // whether a new path is on its way. Unset until the strategy says so.
    void SetEmptyToolPath(bool empty) { emptyToolPath_.store(empty ? 1 : 0); }
    std::optional<bool> GetEmptyToolPath() const;
    void SetResult(bool result) { result_.store(result); }
    bool GetResult() const { return result_.load(); }

    // A silent request asks nobody: questions a calculation would put to the
    // user are answered for it and told in the log instead.
    void SetSilent(bool silent) { silent_.store(silent); }
    bool GetSilent() const { return silent_.load(); }

private:
    class Progress : public IProgress {
    public:
        explicit Progress(const StrategyContext& owner) : owner_(owner) {}
        void Update(const std::optional<CString>& operation, const std::optional<CString>& detail,
                    std::optional<double> fraction) override;
        bool IsCanceled() const override { return owner_.IsCanceled(); }
        void SetListener(ProgressListener listener);

    private:
        const StrategyContext& owner_;
        std::mutex mutex_;
        std::shared_ptr<const ProgressListener> listener_;
    };

    Machining* machining_;
    IAsyncRunner& runner_;
    std::shared_ptr<ILog> log_;
    Progress progress_{*this};
    std::atomic<bool> canceled_{false};
    std::atomic<int> emptyToolPath_{-1};
    std::atomic<bool> result_{false};
    std::atomic<bool> silent_{false};
};

}  // namespace Kavri::Cam
