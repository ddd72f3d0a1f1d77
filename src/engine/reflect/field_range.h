#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/list.h"
#include "engine/reflect/load_context.h"

namespace engine {

/// The values a number field accepts from scene data, declared with the field in its fields()
/// table: each bound optional, open (the bound itself is refused) or closed. A value that breaks
/// the game (a top speed of 0 divides by it, a velocity of 1e38 turns the physics to NaN) is then
/// an error at its place when the scene is read, not a fault some frames later.
struct FieldRange {
    std::optional<double> min;
    std::optional<double> max;
    /// The bound itself lies outside.
    bool min_open = false;
    bool max_open = false;

    /// True when a bound is set.
    bool bounded() const { return min || max; }
    /// True when `v` lies within both bounds.
    bool contains(double v) const;
    /// The bounds in words: "above 0 and below 180", "from 0.25 to 4".
    std::string text() const;
};

/// Member types a range can bound: numbers, vectors (each item) and lists of numbers (each item).
template <class M> constexpr bool range_number = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;
template <class M> constexpr bool rangeable = range_number<M>;
template <int N> constexpr bool rangeable<glm::vec<N, float, glm::defaultp>> = true;
template <class T> constexpr bool rangeable<List<T>> = range_number<T>;

namespace detail {
/// Throws FieldError unless `range` holds `v`.
void check_in_range(double v, const FieldRange& range);
/// Throws FieldError naming the item unless `range` holds it.
void check_item_in_range(size_t index, double v, const FieldRange& range);
} // namespace detail

/// Throws FieldError unless `range` holds `value` (for vectors and lists: each item, named by its place).
template <class M> void check_range(const M& value, const FieldRange& range) {
    static_assert(rangeable<M>, "a range bounds numbers, vectors of them and lists of them");
    if constexpr (std::is_arithmetic_v<M>) {
        detail::check_in_range(static_cast<double>(value), range);
    } else if constexpr (requires { value.items(); }) {
        for (size_t k = 0; k < value.items().size(); ++k)
            detail::check_item_in_range(k, static_cast<double>(value.items()[k]), range);
    } else {
        for (int k = 0; k < M::length(); ++k) detail::check_item_in_range(size_t(k), value[k], range);
    }
}

} // namespace engine
