#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/app/prefs_backend.h"

namespace engine {

/// The game's persistent progress: a key-value store of 32-bit ints and floats. The in-memory
/// cache answers every read and takes every write, so gameplay code may touch it each frame; the
/// backend only sees batches of changed keys when the engine flushes.
///
/// Nothing is written before the backend's keys have been read. The first read or write of a key
/// waits out another program's lock on the store, up to launch_wait after this store was made, so
/// a short lock costs nothing. When the store still cannot be read the game plays on in memory
/// and every flush tries the read again. A value this run computed meanwhile came from reads that
/// found nothing, so it is not progress: when the read succeeds, every saved key wins over it, and
/// this run's keys are written only where the store holds no such key.
class Prefs {
  public:
    /// Shortest real time between two flushes made by flush_if_due, in seconds.
    static constexpr double flush_interval = 1.0;
    /// Longest real time after launch that the first use of a key waits for a locked store, in seconds.
    static constexpr double launch_wait = 5.0;

    /// Uses a backend the caller keeps alive for as long as this store; tries to load every key now,
    /// without waiting for a lock (that wait is left to the first use of a key).
    explicit Prefs(PrefsBackend& backend, double launch_wait_seconds = launch_wait);
    /// Takes ownership of the backend; otherwise as above.
    explicit Prefs(std::unique_ptr<PrefsBackend> backend, double launch_wait_seconds = launch_wait);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The int stored under `key`; 0 when the key is missing or holds a float. Like every use of a
    /// key, the first one may wait for a locked store (see launch_wait).
    int32_t get_int(std::string_view key);
    /// The float stored under `key`; 0 when the key is missing or holds an int.
    float get_float(std::string_view key);
    /// The value stored under `key` with its kind, or nothing when the key is missing.
    std::optional<PrefValue> find(std::string_view key);
    /// Stores an int, replacing whatever the key held (a float included).
    void set_int(std::string_view key, int32_t value);
    /// Stores a float, replacing whatever the key held (an int included).
    void set_float(std::string_view key, float value);

    /// True once the backend's keys have been read into the cache; until then nothing is written.
    bool loaded() const { return loaded_; }
    /// True while the game plays on without its saved progress: a key was used after the launch
    /// wait, and the store could not be read.
    bool in_memory_only() const { return gave_up_ && !loaded_; }
    /// True once, the first time the game had to play on without its saved progress, so that the
    /// player can be told.
    bool take_unread_notice();
    /// Goes up each time a late read put saved values over values this run had used. Anything
    /// that keeps a copy of a key (a slider showing the volume) reads it again when this changes.
    unsigned revision() const { return revision_; }
    /// True while some change has not reached the backend yet.
    bool has_dirty() const { return dirty_count_ > 0 || clear_pending_; }
    /// Reads the store first if that has not worked yet, then writes every pending change in one
    /// batch. On failure the changes stay pending for the next flush and the game carries on from
    /// the cache. True when the store has been read and nothing is left pending.
    bool flush();
    /// Called every frame with a monotonic real-time clock: flushes once at least flush_interval
    /// has passed since the previous flush (or since the first call), when changes are pending or
    /// the store is still unread. A failing backend is therefore retried once a second, not every
    /// frame. True when it flushed successfully.
    bool flush_if_due(double now_seconds);
    /// Writes the pending changes now, ahead of a step that can take long (a scene read, a new
    /// scene's first frame), so that a kill during it loses nothing older than that step. Does
    /// nothing while the store is unread: its retry keeps the flush cadence.
    void flush_pending();

    /// Every key with its value, sorted by key (for the console's listing).
    std::vector<std::pair<std::string, PrefValue>> entries();
    /// Forgets every key, here and in the backend. When the backend refuses, the cache is cleared
    /// anyway and the next flush retries the clear before writing anything new; returns false then.
    bool reset();

  private:
    /// Hashes std::string, std::string_view and C strings alike so lookups need no temporary string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    /// One cached value and whether the backend has yet to see it.
    struct Entry {
        PrefValue value;
        bool dirty = false;
    };

    /// Reads the backend's keys, the saved ones winning over this run's; false while it cannot.
    bool try_load();
    /// Before the first use of a key: waits for a locked store until launch_wait has passed, then
    /// gives up and lets the game play on in memory.
    void await_first_read();
    /// Stores `value` under `key`, marking it dirty only when it differs from what is cached.
    void set(std::string_view key, const PrefValue& value);

    std::unique_ptr<PrefsBackend> owned_backend_;
    PrefsBackend& backend_;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> cache_;
    size_t dirty_count_ = 0;
    bool clear_pending_ = false;
    bool loaded_ = false;
    bool load_failed_ = false;
    bool gave_up_ = false;
    bool notice_due_ = false;
    unsigned revision_ = 0;
    double launch_wait_;
    std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    bool clock_started_ = false;
    double last_flush_time_ = 0.0;
};

} // namespace engine
