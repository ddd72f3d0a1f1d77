/*
 * Tests numbers against optional bounds and, on a miss, throws a FieldError whose message words
 * those same bounds.
 */
#include "engine/reflect/field_range.h"

#include "engine/core/number_text.h"

namespace engine {

bool FieldRange::contains(double v) const {
    // The comparisons are negated so that NaN, which fails every comparison, is refused by
    // whichever bound is set; with no bound it passes.
    if (min && (min_open ? !(v > *min) : !(v >= *min))) return false;
    if (max && (max_open ? !(v < *max) : !(v <= *max))) return false;
    return true;
}

std::string FieldRange::text() const {
    if (min && max && !min_open && !max_open) return "from " + format_number(*min) + " to " + format_number(*max);
    std::string out;
    if (min) out = (min_open ? "above " : "at least ") + format_number(*min);
    // With only a maximum there is no "and": a closed 5 gives "at most 5". No bounds leave the
    // text empty.
    if (max) out += (min ? " and " : "") + std::string(max_open ? "below " : "at most ") + format_number(*max);
    return out;
}

namespace detail {

void check_in_range(double v, const FieldRange& range) {
    if (!range.contains(v)) throw FieldError("expected a number " + range.text() + ", got " + format_number(v));
}

void check_item_in_range(size_t index, double v, const FieldRange& range) {
    try {
        check_in_range(v, range);
    } catch (const FieldError& e) {
        // Rethrown as a FieldError, so callers catch one type.
        throw FieldError("item " + std::to_string(index) + ": " + e.what());
    }
}

} // namespace detail

} // namespace engine
