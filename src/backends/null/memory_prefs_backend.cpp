/*
 * Keeps preferences in a map in memory; writes and clears are refused until a load has succeeded,
 * and a refusal leaves the values untouched.
 */
#include "backends/null/memory_prefs_backend.h"

namespace engine {

MemoryPrefsBackend::MemoryPrefsBackend(std::map<std::string, PrefValue> initial) : values_(std::move(initial)) {}

std::optional<std::map<std::string, PrefValue>> MemoryPrefsBackend::load_all() {
    ++load_attempts_;
    if (fail_loads_) return std::nullopt;
    loaded_ = true;
    return values_;
}

bool MemoryPrefsBackend::write_batch(const std::vector<std::pair<std::string, PrefValue>>& changes) {
    ++write_attempts_;
    // The attempt is already counted here, so a refused batch raises write_attempts_ but leaves
    // last_batch_ and batches_written_ alone.
    if (fail_writes_ || !loaded_) return false;
    for (const auto& [key, value] : changes) values_[key] = value;
    last_batch_ = changes;
    ++batches_written_;
    return true;
}

bool MemoryPrefsBackend::clear_all() {
    if (fail_writes_ || !loaded_) return false;
    values_.clear();
    return true;
}

} // namespace engine
