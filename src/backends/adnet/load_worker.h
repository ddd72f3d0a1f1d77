#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/main_thread_queue.h"

namespace adnet {

/// The network's own thread: it holds answers back for the load latency, then hands them to the
/// main-thread queue. It never runs an answer itself, so it shares nothing with the game.
class LoadWorker {
public:
    /// Answers go to `queue` once their delay is over.
    explicit LoadWorker(std::shared_ptr<platform::MainThreadQueue> queue);
    /// Stops the thread; answers still waiting are dropped with it.
    ~LoadWorker();
    LoadWorker(const LoadWorker&) = delete;
    LoadWorker& operator=(const LoadWorker&) = delete;

    /// Posts `answer` to the queue after `seconds` of real time.
    void post_after(double seconds, std::function<void()> answer);

private:
    /// One held-back answer.
    struct Entry {
        /// When it is due.
        std::chrono::steady_clock::time_point due;
        /// Order of arrival, so equal delays keep their order.
        unsigned long long seq;
        /// What goes to the queue.
        std::function<void()> answer;
    };
    /// The thread's loop.
    void run();

    /// Where due answers go.
    std::shared_ptr<platform::MainThreadQueue> queue_;
    /// Guards everything below.
    std::mutex mutex_;
    /// Wakes the thread for a new entry or the stop.
    std::condition_variable wake_;
    /// Held-back answers.
    std::vector<Entry> entries_;
    /// Next arrival number.
    unsigned long long next_seq_ = 0;
    /// Set when the worker is going away.
    bool stopping_ = false;
    /// The thread (started last, so everything above exists when it runs).
    std::thread thread_;
};

} // namespace adnet
