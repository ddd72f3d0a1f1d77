/*
 * Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483647 + 1 stays
 * 2147483647.
 */
#include "progress/saturating_add.h"

#include <algorithm>
#include <limits>

namespace progress {

int32_t saturating_add(int32_t value, int32_t amount) {
    const int64_t sum = int64_t{value} + amount;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace progress
