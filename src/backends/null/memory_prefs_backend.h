#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/prefs_backend.h"

namespace engine {

/// A store that lives only as long as the process: for headless runs and for tests, which can
/// also make it refuse reads or writes to see how the game copes with a failing disk.
class MemoryPrefsBackend final : public PrefsBackend {
  public:
    /// Starts empty.
    MemoryPrefsBackend() = default;
    /// Starts holding these values, as if a previous session had written them.
    explicit MemoryPrefsBackend(std::map<std::string, PrefValue> initial);

    /// Every held key, or nothing while reads are set to fail.
    std::optional<std::map<std::string, PrefValue>> load_all() override;
    /// Applies the batch whole, or nothing while writes are set to fail or before a load succeeded.
    bool write_batch(const std::vector<std::pair<std::string, PrefValue>>& changes) override;
    /// Forgets every key, unless writes are set to fail or no load has succeeded.
    bool clear_all() override;

    /// While true, write_batch and clear_all fail and change nothing.
    void set_fail_writes(bool fail) { fail_writes_ = fail; }
    /// While true, load_all finds the store unreadable.
    void set_fail_loads(bool fail) { fail_loads_ = fail; }
    /// Batches that were applied.
    size_t batches_written() const { return batches_written_; }
    /// Calls to load_all, failed ones included.
    size_t load_attempts() const { return load_attempts_; }
    /// Calls to write_batch, failed ones included.
    size_t write_attempts() const { return write_attempts_; }
    /// The most recent applied batch, in the order it was handed over.
    const std::vector<std::pair<std::string, PrefValue>>& last_batch() const { return last_batch_; }
    /// What the store holds now.
    const std::map<std::string, PrefValue>& values() const { return values_; }

  private:
    std::map<std::string, PrefValue> values_;
    std::vector<std::pair<std::string, PrefValue>> last_batch_;
    size_t batches_written_ = 0;
    size_t write_attempts_ = 0;
    size_t load_attempts_ = 0;
    bool fail_writes_ = false;
    bool fail_loads_ = false;
    bool loaded_ = false;
};

} // namespace engine
