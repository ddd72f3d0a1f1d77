// The three-panel carousel: which panel shows and the four button-state changes.
#include <gtest/gtest.h>

#include <string>

#include "menu_world.h"

using main_menu_test::live;
using main_menu_test::MenuWorld;
using main_menu_test::object;
using main_menu_test::ref;

namespace {

/// A carousel over `panels` hidden panels, at `counter`, with the buttons' interactable states.
menus::selectionhandler& carousel(engine::World& world, int panels, int counter, bool left, bool right) {
    auto& c = object(world, "Carousel").add_component<menus::selectionhandler>();
    // All panels start hidden, so the one seen after the first frame was shown by the carousel.
    for (int i = 0; i < panels; ++i) c.allpannels.push_back(ref(object(world, "Panel" + std::to_string(i), false)));
    c.leftbtn = ref(object(world, "Left"));
    c.leftbtn->add_component<engine::Button>().interactable = left;
    c.rightbtn = ref(object(world, "Right"));
    c.rightbtn->add_component<engine::Button>().interactable = right;
    c.btnclick = main_menu_test::click_source(world, "Click");
    // Has to be set before the first frame, in which the carousel shows the panel at this index.
    c.counter = counter;
    return c;
}

bool interactable(const engine::Ref<engine::GameObject>& button) {
    return button->require_component<engine::Button>().interactable;
}

/// The one panel shown, -1 for none and -2 for several.
int shown(const menus::selectionhandler& c) {
    // The first live panel stores its index and a second turns the result into -2. Further ones
    // keep it there, since only -1 can be replaced by an index.
    int which = -1;
    for (int i = 0; i < c.allpannels.size(); ++i)
        if (live(c.allpannels[i])) which = which == -1 ? i : -2;
    return which;
}

TEST(CarouselTest, PressesMoveThePanelAndChangeButtonsOnlyWhereTheyShould) {
    struct Case {
        const char* name;
        int start;
        bool left_before, right_before;
        const char* presses; // R and L
        int counter;
        bool left, right;
    };
    // A button is switched off only by a press against the end, not by arriving there. In RRRLLL
    // from 0, the first R enables left, the third disables right, the first L enables right again
    // and the third disables left.
    const Case cases[] = {
        {"0 to 1 enables left", 0, false, true, "R", 1, true, true},
        {"2 to 1 enables right", 2, true, false, "L", 1, true, true},
        {"right pressed at 2 disables right", 2, true, true, "R", 2, true, false},
        {"left pressed at 0 disables left", 0, true, true, "L", 0, false, true},
        {"1 to 2 changes no button", 1, false, false, "R", 2, false, false},
        {"1 to 0 changes no button", 1, false, false, "L", 0, false, false},
        {"reaching the end leaves right pressable", 0, true, true, "RR", 2, true, true},
        {"reaching the start leaves left pressable", 2, true, true, "LL", 0, true, true},
        {"pushing on past the end stays on it", 0, true, true, "RRRRR", 2, true, false},
        {"there and back", 0, false, true, "RRRLLL", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        // Four panels are supplied although the carousel moves over 0 to 2, so a press that ran on
        // to the fourth would be noticed.
        auto& h = carousel(w.world(), 4, c.start, c.left_before, c.right_before);
        w.frames(1);
        ASSERT_EQ(shown(h), c.start);
        // The handlers are called directly, so a press counts even while its button is not
        // interactable; that is how RRRRR keeps pushing at the end.
        for (const char* p = c.presses; *p; ++p) {
            *p == 'R' ? h.rightbtnmethod() : h.leftbtnmethod();
            const int now = shown(h);
            EXPECT_TRUE(now >= 0 && now <= 2) << "one panel of 0 to 2 shows, got " << now;
        }
        EXPECT_EQ(h.counter, c.counter);
        EXPECT_EQ(shown(h), c.counter);
        EXPECT_EQ(interactable(h.leftbtn), c.left);
        EXPECT_EQ(interactable(h.rightbtn), c.right);
        // Presses against an end click too: RRRRR moves the panel twice but gives five clicks.
        EXPECT_EQ(w.clicks(), static_cast<int>(std::string(c.presses).size())) << "every press clicks";
    }
}

} // namespace
