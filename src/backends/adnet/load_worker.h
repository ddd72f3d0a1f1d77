#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/main_thread_queue.h"

// A page served without cross-origin isolation has no threads: there the main thread hands the
// answers over itself in advance_to, in the same order and at the same clock.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define ADNET_LOAD_THREAD 1
#endif

namespace adnet {

/// The network's own thread: it holds answers back for the load latency, then hands them to the
/// main-thread queue. It never runs an answer itself, so it shares nothing with the game.
/// Latency counts the run's own clock, which the main thread hands over once a frame, so a
/// headless run with its fixed frame steps gets its answers in the same frames every time.
class LoadWorker {
  public:
    /// Answers go to `queue` once the run's clock reaches their time.
    explicit LoadWorker(std::shared_ptr<platform::MainThreadQueue> queue);
    /// Stops the thread; answers still waiting are dropped with it.
    ~LoadWorker();
    LoadWorker(const LoadWorker&) = delete;
    LoadWorker& operator=(const LoadWorker&) = delete;

    /// Posts `answer` to the queue once the run's clock reaches `due` seconds.
    void post_at(double due, std::function<void()> answer);
    /// The run's clock is now `now`: returns once every answer due by then is in the queue, in
    /// the order of their times (ties in the order they were posted).
    void advance_to(double now);

  private:
    /// One held-back answer.
    struct Entry {
        /// When it is due, on the run's clock.
        double due;
        /// Order of arrival, so equal delays keep their order.
        unsigned long long seq;
        /// What goes to the queue.
        std::function<void()> answer;
    };
    /// The earliest entry due by the clock, or the end of the entries (mutex held).
    std::vector<Entry>::iterator next_due();
    /// The thread's loop.
    void run();

    /// Where due answers go.
    std::shared_ptr<platform::MainThreadQueue> queue_;
    /// Guards everything below.
    std::mutex mutex_;
    /// Wakes the thread for a new clock or the stop.
    std::condition_variable wake_;
    /// Tells the main thread the due answers are in the queue.
    std::condition_variable handed_;
    /// Held-back answers.
    std::vector<Entry> entries_;
    /// The run's clock as the main thread last gave it.
    double clock_ = 0.0;
    /// Answers taken out of the entries and not yet in the queue.
    int in_flight_ = 0;
    /// Next arrival number.
    unsigned long long next_seq_ = 0;
    /// Set when the worker is going away.
    bool stopping_ = false;
#ifdef ADNET_LOAD_THREAD
    /// The thread (started last, so everything above exists when it runs).
    std::thread thread_;
#endif
};

} // namespace adnet
