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

Prefs::Prefs(PrefsBackend& backend) : backend_(backend) { try_load(); }

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend)
    : owned_backend_(std::move(backend)), backend_(*owned_backend_) {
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

    // Every key cached before the read was written by this run, so it is dirty and wins.
    size_t kept = 0;
    cache_.reserve(cache_.size() + stored->size());
    for (auto& [key, value] : *stored) {
        auto [it, inserted] = cache_.try_emplace(key, Entry{value, false});
        if (inserted) continue;
        ++kept;
        if (same_value(it->second.value, value) && it->second.dirty) {
            it->second.dirty = false;
            --dirty_count_;
        }
    }
    if (load_failed_)
        log_info("prefs: the saved progress could be read at last; loaded " + std::to_string(stored->size()) +
                 " saved keys, this run's changes win for " + std::to_string(kept) + " of them");
    return true;
}

int32_t Prefs::get_int(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.value.kind != PrefValue::Kind::Int) return 0;
    return it->second.value.i;
}

float Prefs::get_float(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.value.kind != PrefValue::Kind::Float) return 0.0f;
    return it->second.value.f;
}

std::optional<PrefValue> Prefs::find(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second.value;
}

void Prefs::set_int(std::string_view key, int32_t value) { set(key, PrefValue::of_int(value)); }

void Prefs::set_float(std::string_view key, float value) { set(key, PrefValue::of_float(value)); }

void Prefs::set(std::string_view key, const PrefValue& value) {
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

std::vector<std::pair<std::string, PrefValue>> Prefs::entries() const {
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
