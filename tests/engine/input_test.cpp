/*
 * Checks how key names are parsed and how an Input holds key and pointer state between frames. The
 * tests drive Input by hand, one call at a time. Held keys carry over end_frame(), while the down
 * and up edges last until that call, so edges must be read before it. Pointer events queue up on
 * their own and leave with the first take.
 */
#include <gtest/gtest.h>

#include "engine/app/input.h"

using namespace engine;

TEST(InputTest, KeyNamesParseWhateverTheCase) {
    const std::pair<const char*, Key> cases[] = {
        {"A", Key::a},
        {"d", Key::d},
        {"P", Key::p},
        {"s", Key::s},
        {"W", Key::w},
        {"space", Key::space},
        {"ESCAPE", Key::escape},
        {"Enter", Key::enter},
        {"left", Key::left},
        {"Right", Key::right},
        {"UP", Key::up},
        {"down", Key::down},
        {"f3", Key::f3},
        {"F12", Key::f12},
        {"F1", Key::unknown},
        {"", Key::unknown},
        {"Spacebar", Key::unknown},
        {"Unknown", Key::unknown},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(parse_key(name), key) << name;
    // Round trip: each value from 1 up to count must have a name that parses back to it, so a key
    // added without one fails here.
    for (int k = 1; k < static_cast<int>(Key::count); ++k)
        EXPECT_EQ(parse_key(key_name(static_cast<Key>(k))), static_cast<Key>(k)) << key_name(static_cast<Key>(k));
}

TEST(InputTest, EdgesLastOneFrameAndATapReportsBoth) {
    Input input;
    input.press_key(Key::p);
    EXPECT_TRUE(input.get_key(Key::p));
    EXPECT_TRUE(input.get_key_down(Key::p));
    EXPECT_FALSE(input.get_key_up(Key::p));
    input.end_frame();

    input.press_key(Key::p); // auto-repeat while held
    EXPECT_TRUE(input.get_key(Key::p));
    EXPECT_FALSE(input.get_key_down(Key::p));
    input.end_frame();

    input.release_key(Key::p);
    EXPECT_FALSE(input.get_key(Key::p));
    EXPECT_TRUE(input.get_key_up(Key::p));
    input.end_frame();
    EXPECT_FALSE(input.get_key_up(Key::p));

    // Both edges must outlive a tap that begins and ends within one frame, though the key is no
    // longer held.
    input.press_key(Key::space);
    input.release_key(Key::space);
    EXPECT_TRUE(input.get_key_down(Key::space));
    EXPECT_TRUE(input.get_key_up(Key::space));
    EXPECT_FALSE(input.get_key(Key::space));
    input.end_frame();
    EXPECT_FALSE(input.get_key_down(Key::space));

    input.release_key(Key::w); // never pressed
    EXPECT_FALSE(input.get_key_up(Key::w));
    input.press_key(Key::unknown);
    EXPECT_FALSE(input.get_key(Key::unknown));
}

TEST(InputTest, PointerEventsAreTakenOnceInOrder) {
    Input input;
    input.push_pointer({PointerEvent::Type::down, 0, 1, 2});
    input.push_pointer({PointerEvent::Type::up, 0, 3, 4});
    auto events = input.take_pointer_events();
    // Stops the test on a wrong size, since the indexing below would run past the end.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::down);
    EXPECT_EQ(events[1].x, 3);
    EXPECT_TRUE(input.take_pointer_events().empty());
}
