#include "platform/main_thread_queue.h"

namespace platform {

void MainThreadQueue::post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(callback));
}

void MainThreadQueue::drain(const std::function<void(const std::function<void()>&)>& run) {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(waiting_);
    }
    // Outside the lock: a callback may post again (a close that starts a reload) without deadlock,
    // and what it posts runs in the next frame, as an SDK's answer would.
    for (const auto& callback : batch) run(callback);
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace platform
