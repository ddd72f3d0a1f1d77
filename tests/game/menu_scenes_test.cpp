// The shipped menu scenes as data: every button leads somewhere, and the Episode 2 button and
// the level buttons start locked as their components expect.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_shine.h"

namespace {

// The scenes whose buttons are checked one by one; a menu scene added to the game is covered only
// once its name is listed here.
const char* const menu_scenes[] = {"Splash",           "MainMenu", "Gun Selection", "ModeSelection",
                                   "EpisodeSelection", "Episode1", "Episode2",      "levelselection"};

/// A menu scene read from the shipped content, built but not entered.
struct ShippedScene {
    // Reads the real content with the game's own setup and turns each reading error into a test
    // failure. It does not throw for them, so `scene` may still be null and callers should check
    // it before walking. As the scene is never entered, the tests see the values as they were
    // saved.
    explicit ShippedScene(const std::string& name) {
        std::vector<std::string> errors;
        world = offroad::make_world(engine::make_null_services(), OFFROAD_CONTENT_DIR, errors);
        scene = world->scenes().read_scene(name, errors);
        for (const std::string& e : errors) ADD_FAILURE() << e;
    }
    /// Calls `visit` for every object of the scene.
    void each(const std::function<void(engine::GameObject&)>& visit) const {
        // Goes depth first, parent before children, and includes inactive objects. It is a
        // `std::function` so that the lambda can call itself by name.
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            visit(o);
            for (const auto& child : o.children()) walk(*child);
        };
        for (const auto& root : scene->roots) walk(*root);
    }
    /// The object at `path`.
    engine::GameObject& at(const std::string& path) const {
        engine::GameObject* found = nullptr;
        each([&](engine::GameObject& o) {
            if (o.path() == path) found = &o;
        });
        // A wrong path throws, which fails the test with the path in the message instead of using
        // a null pointer.
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }

    // Declared before `scene`, so it is destroyed after it and the scene's objects never outlive
    // their world.
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Scene> scene;
};

} // namespace

TEST(MenuScenes, EveryButtonCallsSomething) {
    for (const char* name : menu_scenes) {
        SCOPED_TRACE(name);
        ShippedScene s(name);
        ASSERT_TRUE(s.scene);
        int buttons = 0;
        s.each([&](engine::GameObject& o) {
            for (const auto& c : o.components())
                if (auto* button = dynamic_cast<engine::Button*>(c.get())) {
                    ++buttons;
                    EXPECT_FALSE(button->on_click.empty()) << o.path();
                }
        });
        // "Splash" may have no buttons. For the others a count of 0 would mean that the loop above
        // checked nothing.
        if (std::string(name) != "Splash") {
            EXPECT_GT(buttons, 0);
        }
    }
}

TEST(MenuScenes, LockedThingsStartLocked) {
    ShippedScene episodes("EpisodeSelection");
    engine::GameObject& episode2 = episodes.at("Canvas/Episode2");
    EXPECT_FALSE(episode2.get_component<engine::Button>()->interactable);
    // Stops here if the shine is missing, since the next line uses it.
    ASSERT_NE(episode2.get_component<engine::UiShine>(), nullptr);
    EXPECT_FALSE(episode2.get_component<engine::UiShine>()->enabled());
    EXPECT_TRUE(episodes.at("Canvas/Lock").active_self());

    ShippedScene levels("levelselection");
    // Covers four modes of ten levels, 40 buttons in all.
    for (int mode = 1; mode <= 4; ++mode)
        for (int level = 1; level <= 10; ++level) {
            engine::GameObject& button =
                levels.at("Canvas/Mode" + std::to_string(mode) + "/Board/Level" + std::to_string(level));
            EXPECT_FALSE(button.get_component<engine::Button>()->interactable) << button.path();
            // Must come before `front()`, which is undefined on an empty list.
            ASSERT_FALSE(button.children().empty());
            EXPECT_EQ(button.children().front()->name, "Lock") << "the lock image is child 0";
            EXPECT_TRUE(button.children().front()->active_self());
        }
}
