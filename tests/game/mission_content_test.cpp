// What the four mission scenes must hold for the controllers to work, and that every button of
// their panels can be pressed when its panel is the one shown.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "level/audiancecreater.h"
#include "level/checkpoints.h"
#include "level/checkpoints_script.h"
#include "level/dropstone.h"
#include "menus/tutorialscript.h"
#include "mission_world.h"

using mission_test::MissionWorld;
using mission_test::ModeNames;

namespace {

template <class Controller> class MissionContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The contents of all the levels are needed, not just those of one being played, because
        // the tests below walk through every level root.
        m.load_with_every_level(ModeNames<Controller>::scene);
        ctl = &m.first<Controller>();
    }
    /// Every object of the scene, depth first.
    std::vector<engine::GameObject*> objects() {
        std::vector<engine::GameObject*> out;
        // A lambda cannot name itself, so it takes itself as its first argument to recurse. No
        // active flag is checked, so objects under inactive level roots and closed panels come out
        // too.
        auto walk = [&](auto& self, engine::GameObject& o) -> void {
            out.push_back(&o);
            for (const auto& c : o.children()) self(self, *c);
        };
        for (const auto& root : m.world().active_scene().roots) walk(walk, *root);
        return out;
    }
    /// The level root an object lies in, or -1.
    int level_of(const engine::GameObject& o) {
        // Climbs from the object itself, so a level root counts as lying in its own level. An
        // object with no level root above it gives -1, which must not be used as an index.
        for (const engine::GameObject* p = &o; p; p = p->parent())
            for (int l = 0; l < ctl->all_levles.size(); ++l)
                if (ctl->all_levles[l].get() == p) return l;
        return -1;
    }
    static bool is_trigger(const engine::GameObject& o) {
        const auto* c = o.get_component<engine::Collider>();
        return c && c->is_trigger;
    }
    /// Fails for every live button below `root` that a press at its centre would not reach.
    void expect_pressable(engine::GameObject& root, const std::string& state) {
        // Counted so that a panel without one usable button fails instead of passing with nothing
        // checked.
        int seen = 0;
        for (engine::GameObject* o : objects()) {
            auto* button = o->get_component<engine::Button>();
            if (!button || !button->is_live() || !button->interactable || !o->active_in_hierarchy()) continue;
            bool below = false;
            // The climb starts at the button itself, so a root that is itself a button is checked
            // too.
            for (const engine::GameObject* p = o; p; p = p->parent()) below = below || p == &root;
            if (!below) continue;
            ++seen;
            const glm::vec4 r = m.world().ui().screen_rect_of(*o);
            // The rectangle holds x, y, width and height: one at 100, 50 of size 200 by 80 has its
            // centre at 200, 90.
            const glm::vec2 centre{r.x + r.z / 2, r.y + r.w / 2};
            EXPECT_TRUE(centre.x >= 0 && centre.y >= 0 && centre.x < 1280 && centre.y < 720) << o->path();
            // The object found here only names the culprit in the message; the verdict comes from
            // button_at, which must return this very button.
            engine::GameObject* top = m.world().ui().hit_test(m.world(), centre);
            EXPECT_EQ(m.world().ui().button_at(m.world(), centre), button)
                << state << ": '" << o->path() << "' is covered by '" << (top ? top->path() : "nothing") << "'";
        }
        EXPECT_GT(seen, 0) << state;
    }

    MissionWorld m;
    Controller* ctl = nullptr;
};
TYPED_TEST_SUITE(MissionContentTest, mission_test::AllControllers);

TYPED_TEST(MissionContentTest, VehiclesLevelsAndListsAreComplete) {
    TypeParam& c = *this->ctl;
    ASSERT_EQ(c.allcars.size(), 3) << "one per vehicle in the shop";
    for (const auto& car : c.allcars) {
        EXPECT_EQ(car->tag, "Player");
        EXPECT_FALSE(car->active_self());
        EXPECT_NE(car->template get_component<engine::Rigidbody>(), nullptr) << car->path();
        EXPECT_NE(car->template get_component<engine::Collider>(), nullptr) << car->path();
        EXPECT_NE(car->template get_component<typename ModeNames<TypeParam>::Contact>(), nullptr) << car->path();
    }
    // These stop the test rather than just report, because the loop below indexes all three lists
    // up to 9.
    ASSERT_EQ(c.all_levles.size(), 10);
    ASSERT_EQ(c.playerspawnpos.size(), 10);
    ASSERT_EQ(c.alltimes.size(), 10);
    for (int l = 0; l < 10; ++l) {
        EXPECT_TRUE(c.playerspawnpos[l]) << l;
        EXPECT_FALSE(c.all_levles[l]->active_self()) << l;
        EXPECT_GE(c.alltimes[l], 20) << l;
        EXPECT_LE(c.alltimes[l], 300) << l;
        // The first level has no earlier one to compare with. The times must rise strictly, so two
        // equal neighbours fail as well.
        if (l) {
            EXPECT_GT(c.alltimes[l], c.alltimes[l - 1]) << "later levels get longer";
        }
    }
    ASSERT_EQ(c.playerbody.size(), 3);
    for (const auto& body : c.playerbody) EXPECT_NE(body->template get_component<engine::MeshRenderer>(), nullptr);
    for (const auto* paints : {&c.player1, &c.player2, &c.player3}) {
        ASSERT_EQ(paints->size(), 3);
        for (const auto& p : *paints) EXPECT_TRUE(p);
    }
    for (const auto* panel : {&c.pausepannel, &c.compannel, &c.failpannel, &c.settingPannel, &c.adLoading,
                              &c.loadingpannel, &c.tutorialcanavas, &c.cameraobject, &c.nextformode})
        EXPECT_FALSE((*panel)->active_self()) << (*panel)->path();
    EXPECT_TRUE(c.allcameras->active_self());
    EXPECT_TRUE(c.allcontrollbtnspannel->active_self());
}

TYPED_TEST(MissionContentTest, GoalsAndWaterLieOnlyInsideTheLevelRoots) {
    std::vector<int> goals(10, 0), water(10, 0), routes(10, 0);
    for (engine::GameObject* o : this->objects()) {
        const int l = this->level_of(*o);
        if (o->tag == "Complete" || o->tag == "Water") {
            // Has to stop the test: l is -1 for a misplaced object and would index before the
            // start of the tallies.
            ASSERT_GE(l, 0) << o->path() << " lies outside the levels";
        }
        if (o->tag == "Complete") {
            ++goals[l];
            EXPECT_TRUE(this->is_trigger(*o)) << o->path();
            // The two children are read by position just below, so their number must be right
            // first. Their order is part of what the scene must keep: the celebration, then the
            // marker.
            ASSERT_EQ(o->child_count(), 2) << o->path();
            EXPECT_FALSE(o->child(0).active_self()) << "the celebration waits";
            EXPECT_TRUE(o->child(1).active_self()) << "the goal marker shows";
        }
        if (o->tag == "Water") {
            ++water[l];
            EXPECT_NE(o->get_component<engine::Collider>(), nullptr) << o->path();
        }
        if (auto* seq = o->get_component<level::CheckpointsScript>()) {
            ++routes[l];
            EXPECT_GE(seq->allcheckpoints.size(), 1);
            for (const auto& point : seq->allcheckpoints) {
                EXPECT_FALSE(point->active_self()) << point->path();
                EXPECT_TRUE(this->is_trigger(*point)) << point->path();
                EXPECT_NE(point->template get_component<level::checkpoints>(), nullptr) << point->path();
            }
        }
        if (auto* trap = o->get_component<level::dropstone>()) {
            EXPECT_TRUE(this->is_trigger(*o)) << o->path();
            // Gravity does not move a kinematic body, so the stone stays in its place until
            // something releases it.
            EXPECT_TRUE(trap->stone->template require_component<engine::Rigidbody>().is_kinematic);
        }
        if (auto* crowd = o->get_component<level::audiancecreater>()) {
            EXPECT_TRUE(this->is_trigger(*o)) << o->path();
            for (const auto& person : crowd->people) EXPECT_FALSE(person->active_self());
        }
    }
    // A level may have no route and has at most one, but the scene as a whole needs at least one.
    int levels_with_routes = 0;
    for (int l = 0; l < 10; ++l) {
        EXPECT_EQ(goals[l], 1) << "level " << l;
        EXPECT_GE(water[l], 1) << "level " << l;
        EXPECT_LE(routes[l], 1) << "level " << l;
        levels_with_routes += routes[l];
    }
    EXPECT_GE(levels_with_routes, 1);
}

// The panels are opened one after another in the same scene, and each is closed before the next
// state, since one left open could cover the buttons checked after it.
TYPED_TEST(MissionContentTest, EveryPanelsButtonsArePressableWhenItIsShown) {
    TypeParam& c = *this->ctl;
    engine::GameObject& canvas = this->m.at("Canvas");
    this->expect_pressable(canvas, "level running");

    c.pausepannel->set_active(true);
    this->expect_pressable(*c.pausepannel, "paused");
    // The pause panel stays open underneath, so this also catches settings buttons that it covers.
    c.settingPannel->set_active(true);
    this->expect_pressable(*c.settingPannel, "settings over pause");
    c.settingPannel->set_active(false);
    c.pausepannel->set_active(false);

    c.compannel->set_active(true);
    this->expect_pressable(*c.compannel, "complete");
    // Sets up by hand how the panel looks after the last level. The next button's object stays
    // active and just its image and button are switched off, so the check shows that what is left
    // of it does not cover nextformode.
    c.nextbutton->template require_component<engine::Image>().set_enabled(false);
    c.nextbutton->template require_component<engine::Button>().set_enabled(false);
    c.nextformode->set_active(true);
    this->expect_pressable(*c.compannel, "complete after the last level");
    c.compannel->set_active(false);

    c.failpannel->set_active(true);
    this->expect_pressable(*c.failpannel, "failed");
    c.failpannel->set_active(false);

    c.tutorialcanavas->set_active(true);
    auto& tut = c.tutorialcanavas->template require_component<menus::tutorialscript>();
    ASSERT_GE(tut.allbutton.size(), 4);
    // One hint at a time, so that none is checked with another lying over it.
    for (const auto& hint : tut.allbutton) {
        hint->set_active(true);
        this->expect_pressable(*hint, "hint " + hint->name);
        hint->set_active(false);
    }
    // All the hints are hidden again, so this needs a live button apart from them and fails if
    // there is none.
    this->expect_pressable(*c.tutorialcanavas, "tutorial close");
}

// Each click binding becomes one entry of type and method, such as tutorialscript.closetut,
// whether or not its button is showing. In a set the count is 0 or 1, so two buttons with the same
// handler still give 1 and a missing one gives 0.
TYPED_TEST(MissionContentTest, EveryHandlerHasAButton) {
    std::set<std::string> bound;
    for (engine::GameObject* o : this->objects())
        if (auto* b = o->get_component<engine::Button>())
            for (const engine::ClickBinding& binding : b->on_click)
                bound.insert(binding.type + "." + binding.method);
    // The prefix comes from the running controller, so one list serves every mode, and a button
    // bound to another controller's method does not count.
    const std::string controller = this->ctl->type_name();
    std::vector<std::string> wanted = {"pausebtn",  "resumebtn", "Setting",          "crosssettingpannel",
                                       "steering",  "leftright", "nextbtn",          "replay",
                                       "levelsbtn", "homebtn",   "nextformodeMethod"};
    if constexpr (std::is_same_v<TypeParam, level::Controller_Script>) wanted.push_back("NextbuttonEP2");
    for (const std::string& method : wanted) EXPECT_EQ(bound.count(controller + "." + method), 1u) << method;
    EXPECT_EQ(bound.count("tutorialscript.buttonpressed"), 1u);
    EXPECT_EQ(bound.count("tutorialscript.closetut"), 1u);
}

} // namespace
