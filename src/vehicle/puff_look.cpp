#include "vehicle/puff_look.h"

#include <algorithm>

namespace vehicle {

namespace {
// The share of its life over which a puff fades in.
constexpr float fade_in = 0.08f;
// Its size as it leaves the wheel and what it has spread by at the end, over the thrown size.
constexpr float size_at_birth = 0.6f;
constexpr float spread = 2.4f;
} // namespace

PuffLook puff_look(float age_share) {
    if (!(age_share >= 0.0f) || age_share >= 1.0f) return {size_at_birth + spread, 0.0f};
    const float t = age_share;
    const float left = 1.0f - t;
    // Thick for most of its life, thinning faster as it spreads, to nothing at the end.
    const float thinning = left * (1.0f + t);
    return {size_at_birth + spread * t, std::min(t / fade_in, 1.0f) * thinning};
}

} // namespace vehicle
