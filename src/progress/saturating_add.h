#pragma once
#include <cstdint>

namespace progress {

/// `value + amount` held to the 32-bit range: cash and level counters stop at the limit instead
/// of wrapping into a negative save.
int32_t saturating_add(int32_t value, int32_t amount);

} // namespace progress
