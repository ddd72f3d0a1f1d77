#include "backends/adnet/load_worker.h"

#include <algorithm>

namespace adnet {

LoadWorker::LoadWorker(std::shared_ptr<platform::MainThreadQueue> queue)
    : queue_(std::move(queue)), thread_([this] { run(); }) {}

LoadWorker::~LoadWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void LoadWorker::post_after(double seconds, std::function<void()> answer) {
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(mutex_);
        entries_.push_back({due, next_seq_++, std::move(answer)});
    }
    wake_.notify_all();
}

void LoadWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (entries_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (first->due > std::chrono::steady_clock::now()) {
            // A copy: the wait lets go of the lock, and a post meanwhile may move the entries.
            const auto due = first->due;
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> answer = std::move(first->answer);
        entries_.erase(first);
        lock.unlock();
        queue_->post(std::move(answer));
        lock.lock();
    }
}

} // namespace adnet
