/*
 * Pins the texts under which progress is saved. Both tests compare the program's keys with
 * literals written out by hand, not with the constants, so an edited constant fails here instead
 * of silently losing a player's progress.
 */
#include "progress/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace keys = progress::keys;

// The cases run from one digit to three, showing that the index is appended without padding: 3
// gives "gun3" and 10 gives "gun10". A negative index must throw rather than produce a key such as
// "gun-1".
TEST(ProgressKeysTest, GunKeyIsGunAndThePlainIndex) {
    struct Case {
        int index;
        const char* key;
    };
    const Case cases[] = {{0, "gun0"}, {3, "gun3"}, {10, "gun10"}, {123, "gun123"}};
    for (const Case& c : cases) EXPECT_EQ(progress::gun_key(c.index), c.key) << c.index;
    EXPECT_THROW(progress::gun_key(-1), engine::EngineError);
}

// Every player's save holds these exact texts; a renamed constant must not change one.
TEST(ProgressKeysTest, KeyTextsMatchTheSaves) {
    struct Case {
        std::string_view key;
        const char* text;
    };
    const Case cases[] = {
        {keys::sound_value, "soundvalue"},
        {keys::music, "music"},
        {keys::control_type, "ControllType"},
        {keys::total_cash, "Total_Cash"},
        {keys::mode, "mode"},
        {keys::current_level, "CurrentLevel"},
        {keys::current_level2, "CurrentLevel2"},
        {keys::current_level3, "CurrentLevel3"},
        {keys::current_level4, "CurrentLevel4"},
        {keys::mode_one_level_open, "ModeOnelevelOpen"},
        {keys::mode_two_level_open, "ModeTwolevelOpen"},
        {keys::mode_three_level_open, "ModeThreelevelOpen"},
        {keys::mode_four_level_open, "ModeFourlevelOpen"},
        {keys::episode2_unlock, "Episode2Unlock"},
        {keys::tutorial, "tut"},
        {keys::vehicle, "vehicle"},
    };
    // Both sides are views, so the characters are compared and not the addresses.
    for (const Case& c : cases) EXPECT_EQ(c.key, std::string_view(c.text));
}
