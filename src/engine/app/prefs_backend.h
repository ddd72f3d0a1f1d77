#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One stored value: the store keeps 32-bit integers and 32-bit floats, each key with one kind.
struct PrefValue {
    enum class Kind { Int, Float };
    Kind kind = Kind::Int;
    int32_t i = 0;
    float f = 0.0f;

    static PrefValue of_int(int32_t v) { return {Kind::Int, v, 0.0f}; }
    static PrefValue of_float(float v) { return {Kind::Float, 0, v}; }
    bool operator==(const PrefValue&) const = default;
};

/// Where the store's values persist. The cache in Prefs is the source of truth; a backend
/// loads everything and writes batches of changed keys. A store that was never read is never
/// written: keys computed from an empty cache would land over saved progress.
class PrefsBackend {
  public:
    virtual ~PrefsBackend() = default;
    /// Every stored key, or nothing when the store cannot be read now (locked, full disk, ...;
    /// the backend logs why). A backend that finds its file unusable logs it, sets it aside and
    /// returns an empty store.
    virtual std::optional<std::map<std::string, PrefValue>> load_all() = 0;
    /// Writes these keys in one transaction; false (logged by the backend) leaves the old state
    /// intact. Refused until load_all has succeeded.
    virtual bool write_batch(const std::vector<std::pair<std::string, PrefValue>>& changes) = 0;
    /// Removes every key (the `prefs reset` command); false on failure. Refused until load_all
    /// has succeeded.
    virtual bool clear_all() = 0;
    /// How long later loads may wait for another program to let go of the store before they give
    /// up; a backend without locks ignores it.
    virtual void set_lock_wait(double /*seconds*/) {}
};

} // namespace engine
