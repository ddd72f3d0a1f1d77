#pragma once
// A headless world on the real content for level-play tests: every type registered, the null
// backends at hand, the class-wide flags of a fresh program run, and helpers to step game time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_types.h"
#include "app/game_setup.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_audio_out.h"
#include "backends/null/null_services.h"
#include "engine/app/prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/deferred_children.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "level/controller_script.h"
#include "level/desert_mode_script.h"
#include "level/level_types.h"
#include "level/mode_two_scripts.h"
#include "level/mountain_mode_script.h"
#include "level/player_contact.h"
#include "live.h"
#include "quiet_ad_service.h"

namespace mission_test {

/// The literal names each mode answers to, written out here so a typo in the game shows.
template <class Controller> struct ModeNames;
/// Jungle.
template <> struct ModeNames<level::Controller_Script> {
    /// The mode's scene.
    static constexpr const char* scene = "junglemode";
    /// Its theme, its ambience and the sound of its ground under the tyres.
    static constexpr const char* music = "JungleMusic";
    static constexpr const char* ambience = "JungleAmbience";
    static constexpr const char* tyre_sound = "mud";
    /// Its current-level key.
    static constexpr const char* level_key = "CurrentLevel";
    /// Its unlock key.
    static constexpr const char* unlock_key = "ModeOnelevelOpen";
    /// Its vehicles' contact component.
    using Contact = level::playerscritp;
};
/// Snow.
template <> struct ModeNames<level::ModeTwo_Scripts> {
    /// The mode's scene.
    static constexpr const char* scene = "SnowMode";
    /// Its theme, its ambience and the sound of its ground under the tyres.
    static constexpr const char* music = "SnowMusic";
    static constexpr const char* ambience = "SnowAmbience";
    static constexpr const char* tyre_sound = "snow";
    /// Its current-level key.
    static constexpr const char* level_key = "CurrentLevel2";
    /// Its unlock key.
    static constexpr const char* unlock_key = "ModeTwolevelOpen";
    /// Its vehicles' contact component.
    using Contact = level::Playermode2script;
};
/// Desert.
template <> struct ModeNames<level::DesertMode_Script> {
    /// The mode's scene.
    static constexpr const char* scene = "DesertScene";
    /// Its theme, its ambience and the sound of its ground under the tyres.
    static constexpr const char* music = "DesertMusic";
    static constexpr const char* ambience = "DesertAmbience";
    static constexpr const char* tyre_sound = "sand";
    /// Its current-level key.
    static constexpr const char* level_key = "CurrentLevel3";
    /// Its unlock key.
    static constexpr const char* unlock_key = "ModeThreelevelOpen";
    /// Its vehicles' contact component.
    using Contact = level::DesertPlayer_Script;
};
/// Mountain.
template <> struct ModeNames<level::MountainMode_Script> {
    /// The mode's scene.
    static constexpr const char* scene = "MountainScene";
    /// Its theme, its ambience and the sound of its ground under the tyres.
    static constexpr const char* music = "MountainMusic";
    static constexpr const char* ambience = "MountainAmbience";
    static constexpr const char* tyre_sound = "gravel";
    /// Its current-level key.
    static constexpr const char* level_key = "CurrentLevel4";
    /// Its unlock key.
    static constexpr const char* unlock_key = "ModeFourlevelOpen";
    /// Its vehicles' contact component.
    using Contact = level::MountainPlayer_Script;
};

/// The four controllers, for typed tests.
using AllControllers = ::testing::Types<level::Controller_Script, level::ModeTwo_Scripts, level::DesertMode_Script,
                                        level::MountainMode_Script>;

/// Frames per second of game time the helpers step at (the headless default).
inline constexpr int fps = 60;

/// One program run on the real content, in memory.
class MissionWorld {
  public:
    /// A fresh run: statics reset, log cleared and quiet, the real content read; on the real
    /// physics when asked (then `backends.physics` is empty). The ad service is there, as the
    /// start-up scene leaves it for a player, on a network that fills nothing, so no ad covers
    /// the level.
    explicit MissionWorld(bool real_physics = false) {
        level::reset_statics();
        ads::reset_statics();
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
        std::vector<std::string> errors;
        engine::Services services = engine::make_null_services(&backends);
        if (real_physics) {
            services.physics = std::make_unique<bullet::BulletPhysics>();
            backends.physics = nullptr;
        }
        world_ = offroad::make_world(std::move(services), OFFROAD_CONTENT_DIR, errors);
        world_->ui().set_screen_size(1280, 720);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        ads_test::quiet_ad_service(*world_);
    }
    /// Leaves no class-wide value behind for the next test.
    ~MissionWorld() {
        world_.reset();
        level::reset_statics();
        ads::reset_statics();
        engine::Log::get().set_echo(true);
    }

    /// The world.
    engine::World& world() { return *world_; }
    /// Its progress store.
    engine::Prefs& prefs() { return world_->prefs(); }

    /// Loads a scene now, without running a frame (so a test may still change it before start-up).
    void load(std::string_view scene) { ASSERT_TRUE(world_->scenes().load_now(scene)) << scene; }
    /// Loads a scene now and builds all ten levels of it, not only the one the controller brings
    /// to life, for tests that look at what every level holds; nothing more comes to life.
    void load_with_every_level(std::string_view scene) {
        load(scene);
        std::vector<std::string> errors;
        engine::build_deferred_children(world_->active_scene(), errors);
        for (const std::string& e : errors) ADD_FAILURE() << e;
    }
    /// Runs whole frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame(1.0 / fps);
    }
    /// Runs `s` seconds of frames.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * fps))); }

    /// The object at that path; throws when there is none.
    engine::GameObject& at(std::string_view path) {
        engine::GameObject* o = world_->find(path);
        if (!o) throw std::runtime_error("no object at '" + std::string(path) + "'");
        return *o;
    }
    /// The first component of type T in load order, live or not; throws when there is none.
    template <class T> T& first() {
        for (engine::Component* c : world_->components())
            if (auto* t = dynamic_cast<T*>(c)) return *t;
        throw std::runtime_error("no such component in the scene");
    }
    /// Error lines logged since the world was made.
    size_t errors() const { return engine::Log::get().count(engine::LogLevel::error); }

    /// Delivers a trigger entry between two objects now, as the physics would.
    void trigger(engine::GameObject& a, engine::GameObject& b) {
        contact(engine::ContactEvent::Kind::trigger, a, b);
    }
    /// Delivers a solid contact between two objects now.
    void collide(engine::GameObject& a, engine::GameObject& b) {
        contact(engine::ContactEvent::Kind::collision, a, b);
    }

    /// The concrete null backends.
    engine::NullBackends backends;

  private:
    /// Delivers one contact of that kind now.
    void contact(engine::ContactEvent::Kind kind, engine::GameObject& a, engine::GameObject& b) {
        engine::ContactEvent e;
        e.kind = kind;
        e.a = engine::Ref<engine::GameObject>(a);
        e.b = engine::Ref<engine::GameObject>(b);
        world_->deliver_contact(e);
    }
    /// The run.
    std::unique_ptr<engine::World> world_;
};

/// Starts a mission scene on the chosen level and vehicle with the tutorial already seen, and
/// runs its first frame (the start-up).
template <class Controller>
Controller& start_level(MissionWorld& m, int level, int vehicle = 0, bool tutorial_seen = true) {
    m.prefs().set_int(ModeNames<Controller>::level_key, level);
    m.prefs().set_int("vehicle", vehicle);
    m.prefs().set_int("tut", tutorial_seen ? 1 : 0);
    m.load(ModeNames<Controller>::scene);
    m.frames(1);
    return m.first<Controller>();
}

/// The goal object of the active level.
inline engine::GameObject& active_goal(MissionWorld& m) {
    engine::GameObject* goal = m.world().find_with_tag("Complete");
    if (!goal) throw std::runtime_error("no active goal");
    return *goal;
}

/// Whether an object is on screen.
using game_test::live;

} // namespace mission_test
