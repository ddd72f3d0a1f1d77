#include "engine/app/prefs.h"

#include <algorithm>
#include <bit>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Floats compare by their bits: -0 must overwrite 0, and a NaN stored twice is not a change.
bool same_value(const PrefValue& a, const PrefValue& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == PrefValue::Kind::Int) return a.i == b.i;
    return std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
}
} // namespace

Prefs::Prefs(PrefsBackend& backend, double launch_wait_seconds)
    : backend_(backend), launch_wait_(launch_wait_seconds) {
    try_load();
}

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend, double launch_wait_seconds)
    : owned_backend_(std::move(backend)), backend_(*owned_backend_), launch_wait_(launch_wait_seconds) {
    try_load();
}

bool Prefs::try_load() {
    auto stored = backend_.load_all();
    if (!stored) {
        load_failed_ = true;
        return false;
    }
    loaded_ = true;
    // A reset asked for before the read forgets what the read found.
    if (clear_pending_) stored->clear();

    // A key cached before the read was computed from reads that found nothing: the saved value is
    // the player's progress and wins; only keys the store does not hold keep this run's value.
    size_t replaced = 0;
    cache_.reserve(cache_.size() + stored->size());
    for (auto& [key, value] : *stored) {
        auto [it, inserted] = cache_.try_emplace(key, Entry{value, false});
        if (inserted) continue;
        Entry& entry = it->second;
        if (!same_value(entry.value, value)) ++replaced;
        entry.value = value;
        if (entry.dirty) {
            entry.dirty = false;
            --dirty_count_;
        }
    }
    if (gave_up_) {
        ++revision_;
        log_info("prefs: the saved progress could be read at last; " + std::to_string(stored->size()) +
                 " saved keys are back and replace this run's values for " + std::to_string(replaced) +
                 " of them; " + std::to_string(dirty_count_) + " keys only this run has are saved");
    } else if (load_failed_) {
        log_info("prefs: the saved progress could be read after waiting for the store");
    }
    return true;
}

void Prefs::await_first_read() {
    if (loaded_ || gave_up_) return;
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - created_).count();
    if (waited < launch_wait_) {
        backend_.set_lock_wait(launch_wait_ - waited);
        try_load();
        backend_.set_lock_wait(0.0);
        if (loaded_) return;
    }
    gave_up_ = true;
    notice_due_ = true;
    log_warning("prefs: the saved progress cannot be read; this run plays on in memory, and once the store can "
                "be read its saved keys win over this run's");
}

bool Prefs::take_unread_notice() {
    const bool due = notice_due_;
    notice_due_ = false;
    return due;
}

int32_t Prefs::get_int(std::string_view key) {
    await_first_read();
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.value.kind != PrefValue::Kind::Int) return 0;
    return it->second.value.i;
}

float Prefs::get_float(std::string_view key) {
    await_first_read();
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.value.kind != PrefValue::Kind::Float) return 0.0f;
    return it->second.value.f;
}

std::optional<PrefValue> Prefs::find(std::string_view key) {
    await_first_read();
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second.value;
}

void Prefs::set_int(std::string_view key, int32_t value) { set(key, PrefValue::of_int(value)); }

void Prefs::set_float(std::string_view key, float value) { set(key, PrefValue::of_float(value)); }

void Prefs::set(std::string_view key, const PrefValue& value) {
    await_first_read();
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        cache_.emplace(std::string(key), Entry{value, true});
        ++dirty_count_;
        return;
    }
    Entry& entry = it->second;
    if (same_value(entry.value, value)) return;
    entry.value = value;
    if (!entry.dirty) {
        entry.dirty = true;
        ++dirty_count_;
    }
}

bool Prefs::flush() {
    if (!loaded_ && !try_load()) return false;
    if (clear_pending_) {
        // New values must not land before the old ones are gone, or the clear would take them too.
        if (!backend_.clear_all()) return false;
        clear_pending_ = false;
    }
    if (dirty_count_ == 0) return true;

    std::vector<std::pair<std::string, PrefValue>> batch;
    batch.reserve(dirty_count_);
    for (const auto& [key, entry] : cache_)
        if (entry.dirty) batch.emplace_back(key, entry.value);
    if (!backend_.write_batch(batch)) return false;

    for (auto& [key, entry] : cache_) entry.dirty = false;
    dirty_count_ = 0;
    return true;
}

bool Prefs::flush_if_due(double now_seconds) {
    // A clock that jumps back (a new clock source) restarts the interval rather than stalling it.
    if (!clock_started_ || now_seconds < last_flush_time_) {
        clock_started_ = true;
        last_flush_time_ = now_seconds;
        return false;
    }
    if ((loaded_ && !has_dirty()) || now_seconds - last_flush_time_ < flush_interval - time_epsilon) return false;
    last_flush_time_ = now_seconds;
    return flush();
}

void Prefs::flush_pending() {
    if (loaded_ && has_dirty()) flush();
}

std::vector<std::pair<std::string, PrefValue>> Prefs::entries() {
    await_first_read();
    std::vector<std::pair<std::string, PrefValue>> out;
    out.reserve(cache_.size());
    for (const auto& [key, entry] : cache_) out.emplace_back(key, entry.value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool Prefs::reset() {
    cache_.clear();
    dirty_count_ = 0;
    clear_pending_ = true;
    return flush();
}

} // namespace engine
