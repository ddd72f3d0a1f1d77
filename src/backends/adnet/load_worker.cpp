/*
 * Holds answers until the run's clock reaches their due time, then moves them to the main-thread
 * queue, earliest first. With a thread, advance_to sets the clock, wakes run and blocks until run
 * has emptied out the due entries; without one, advance_to does the moving itself. Both paths pick
 * entries through next_due and release the mutex while posting.
 */
#include "backends/adnet/load_worker.h"

#include <algorithm>

namespace adnet {

namespace {
/// Frame times add up in steps; 12 steps of 1/60 s count as 0.2 s.
constexpr double clock_epsilon = 1e-6;
} // namespace

LoadWorker::LoadWorker(std::shared_ptr<platform::MainThreadQueue> queue) : queue_(std::move(queue)) {
#ifdef ADNET_LOAD_THREAD
    thread_ = std::thread([this] { run(); });
#endif
}

LoadWorker::~LoadWorker() {
    {
        // Setting the flag under the mutex keeps the thread from missing the wake between its
        // check of stopping_ and its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    handed_.notify_all();
#ifdef ADNET_LOAD_THREAD
    thread_.join();
#endif
}

void LoadWorker::post_at(double due, std::function<void()> answer) {
    std::lock_guard lock(mutex_);
    // No wake is needed, since advance_to looks for due entries on each call.
    entries_.push_back({due, next_seq_++, std::move(answer)});
}

std::vector<LoadWorker::Entry>::iterator LoadWorker::next_due() {
    auto first = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    return first != entries_.end() && first->due <= clock_ + clock_epsilon ? first : entries_.end();
}

void LoadWorker::advance_to(double now) {
    std::unique_lock lock(mutex_);
    // The clock never runs backwards: after 2.0, a call with 1.5 leaves it at 2.0.
    clock_ = std::max(clock_, now);
    if (next_due() == entries_.end()) return;
#ifndef ADNET_LOAD_THREAD
    // Searches afresh each round, because the erase, or a post_at while the mutex is free, can
    // invalidate iterators.
    for (auto due = next_due(); due != entries_.end(); due = next_due()) {
        std::function<void()> answer = std::move(due->answer);
        entries_.erase(due);
        lock.unlock();
        queue_->post(std::move(answer));
        lock.lock();
    }
    return;
#endif
    wake_.notify_all();
    // An entry leaves entries_ before it reaches the queue, so in_flight_ must be zero too, or
    // this could return too early.
    handed_.wait(lock, [this] { return stopping_ || (in_flight_ == 0 && next_due() == entries_.end()); });
}

void LoadWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto due = next_due();
        if (due == entries_.end()) {
            handed_.notify_all();
            // Needs no predicate: the loop checks the stop flag and the due entries again after
            // any wake, even a spurious one.
            wake_.wait(lock);
            continue;
        }
        std::function<void()> answer = std::move(due->answer);
        entries_.erase(due);
        ++in_flight_;
        lock.unlock();
        queue_->post(std::move(answer));
        lock.lock();
        --in_flight_;
    }
}

} // namespace adnet
