#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Callbacks that SDK threads hand to the main thread. Any thread may post; the main thread
/// drains once a frame, so game state is only ever touched there.
class MainThreadQueue {
  public:
    /// Queues a callback for the next drain; safe from any thread.
    void post(std::function<void()> callback);
    /// Runs what was queued before this call, oldest first; callbacks posted meanwhile wait for
    /// the next drain. `run` wraps each call (the frame runs each one in its own guard).
    void drain(const std::function<void(const std::function<void()>&)>& run);
    /// Number of callbacks waiting.
    size_t pending() const;

  private:
    /// Guards `waiting_`.
    mutable std::mutex mutex_;
    /// Posted and not yet run.
    std::vector<std::function<void()>> waiting_;
};

} // namespace platform
