// How a puff of dust, mud or snow looks through its life: it fades in, spreads as it thins and
// ends at nothing.
#include <gtest/gtest.h>

#include <limits>

#include "vehicle/puff_look.h"

TEST(PuffLook, FadesInSpreadsAsItThinsAndEndsAtNothing) {
    struct Case {
        float age_share;
        float opacity_at_least;
        float opacity_at_most;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},  // thrown: not yet seen, so it never pops into being
        {0.04f, 0.4f, 0.6f}, // fading in
        {0.1f, 0.9f, 1.0f},  // thick
        {0.5f, 0.6f, 0.8f},  // thinning as it spreads
        {0.9f, 0.1f, 0.25f}, // nearly gone
        {0.99f, 0.0f, 0.03f},
        {1.0f, 0.0f, 0.0f}, // gone
        {3.0f, 0.0f, 0.0f}, // long gone
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
    };
    float size = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age_share);
        const vehicle::PuffLook look = vehicle::puff_look(c.age_share);
        EXPECT_GE(look.opacity, c.opacity_at_least);
        EXPECT_LE(look.opacity, c.opacity_at_most);
        EXPECT_GT(look.size, 0.0f);
        if (c.age_share <= 1.0f) {
            EXPECT_GT(look.size, size) << "it only spreads";
            size = look.size;
        }
    }
    EXPECT_GT(vehicle::puff_look(0.9f).size, 2.0f * vehicle::puff_look(0.0f).size) << "a cloud, not a clod";
}
