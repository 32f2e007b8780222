#pragma once
// The host's asynchronous runner: background work on a pool of worker
// threads, and work handed back to the main thread through its queue.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Kavri::Cam {

using AsyncJob = std::function<void()>;

class IAsyncRunner {
public:
    virtual ~IAsyncRunner() = default;
    // Queues the job for a worker thread; false when the runner no longer takes work.
    virtual bool RunAsync(AsyncJob job) = 0;
    // Queues the job for the main thread; false when the runner no longer takes work.
    virtual bool RunAsyncInMainThread(AsyncJob job) = 0;
};

// The main thread's queue: any thread posts, the main thread runs the jobs in
// the order they were posted. A job that throws is reported to the diagnostic
// log and the queue goes on.
class MainThreadQueue {
public:
    void Post(AsyncJob job);
    // Runs the jobs queued at the time of the call; answers how many ran.
    size_t RunPending();
    // Waits up to `timeout` for a job and runs it; false when none came.
    bool WaitAndRunOne(std::chrono::milliseconds timeout);
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<AsyncJob> jobs_;
};

// Background jobs on a fixed pool of threads; main-thread jobs go to the
// given queue. The destructor finishes the queued background jobs first.
class ThreadPoolRunner : public IAsyncRunner {
public:
    explicit ThreadPoolRunner(MainThreadQueue& mainQueue, unsigned threads = 2);
    ~ThreadPoolRunner() override;
    ThreadPoolRunner(const ThreadPoolRunner&) = delete;
    ThreadPoolRunner& operator=(const ThreadPoolRunner&) = delete;

    bool RunAsync(AsyncJob job) override;
    bool RunAsyncInMainThread(AsyncJob job) override;
    // Blocks until no background job is queued or running.
    void WaitIdle();

private:
    void WorkerLoop();

    MainThreadQueue& mainQueue_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<AsyncJob> jobs_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Runs nothing on its own: the caller decides when the next background or
// main-thread job runs, on the calling thread. Gives tests a fixed order.
class ManualAsyncRunner : public IAsyncRunner {
public:
    bool RunAsync(AsyncJob job) override;
    bool RunAsyncInMainThread(AsyncJob job) override;

    size_t PendingBackground() const { return background_.size(); }
    size_t PendingMain() const { return main_.size(); }
    // Runs the oldest queued job of that kind; false when there is none.
    bool RunNextBackground();
    bool RunNextMain();
    // Runs background jobs, then main-thread jobs, until both queues are empty.
    void RunAll();

private:
    std::deque<AsyncJob> background_;
    std::deque<AsyncJob> main_;
};

}  // namespace Kavri::Cam
