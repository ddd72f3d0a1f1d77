#pragma once
// A mission level opened for a benchmark: level 4 of one mode (a checkpoint route, a stone and a
// crowd), the tutorial seen, the countdown long enough never to run out, and on the real physics
// the vehicle held circling near the start so it never reaches the goal however long the run
// lasts. The jungle's start has room for the circle; the other modes' cars end up stuck against
// their scenery, so only the jungle gives a driving frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/timed_physics.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/null/null_services.h"
#include "engine/app/prefs.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "level/controller_script.h"
#include "level/desert_mode_script.h"
#include "level/level_types.h"
#include "level/mode_two_scripts.h"
#include "level/mountain_mode_script.h"
#include "vehicle/vehicle_controller.h"

namespace bench {

/// The four mission scenes, in mode order.
inline const char* const mission_scenes[] = {"junglemode", "SnowMode", "DesertScene", "MountainScene"};
/// Each mode's level key.
inline const char* const mission_level_keys[] = {"CurrentLevel", "CurrentLevel2", "CurrentLevel3", "CurrentLevel4"};

/// A mission scene live in a world, on the real physics (timed) or the null one.
struct MissionDrive {
    std::unique_ptr<engine::World> world;
    /// The driven vehicle; nullptr on the null physics, where nothing drives.
    vehicle::VehicleController* car = nullptr;
    /// The real physics, timed, so a frame can be split into its physics steps and the rest.
    offroad::TimedPhysics* timed = nullptr;

    /// Opens mode `mode` (0 to 3); false (and the benchmark skipped) when something is missing.
    bool open(benchmark::State& state, size_t mode, bool real_physics) {
        engine::Log::get().set_echo(false);
        level::reset_statics();
        engine::Services services = engine::make_null_services();
        if (real_physics) {
            auto physics = std::make_unique<offroad::TimedPhysics>(std::make_unique<bullet::BulletPhysics>());
            timed = physics.get();
            services.physics = std::move(physics);
        }
        std::vector<std::string> errors;
        world = offroad::make_world(std::move(services), OFFROAD_CONTENT_DIR, errors);
        if (!errors.empty()) return skip(state, errors.front());
        world->ui().set_screen_size(1280, 720);
        world->prefs().set_int(mission_level_keys[mode], 4);
        world->prefs().set_int("tut", 1);
        world->prefs().set_float("soundvalue", 0.8f);
        if (!world->scenes().load_now(mission_scenes[mode])) return skip(state, "the scene did not load");
        long_countdown();
        world->frame(1.0 / 60.0);
        if (real_physics) {
            car = world->find_component<vehicle::VehicleController>();
            if (!car) return skip(state, "no vehicle");
            car->override_input = {0.5f, 0.6f, 0.0f};
            car->overridden = true;
        }
        for (int i = 0; i < 240; ++i) world->frame(1.0 / 60.0);
        return true;
    }

    /// Refuses the figure when the vehicle has stopped (stuck or on its side): it no longer
    /// measures a driving frame.
    void check_still_driving(benchmark::State& state) {
        if (car && car->speed_kmh() < 20.0f) skip(state, "the vehicle stopped driving");
    }

    ~MissionDrive() { level::reset_statics(); }

  private:
    bool skip(benchmark::State& state, const std::string& why) {
        state.SkipWithError(why.c_str());
        return false;
    }
    template <class C> bool lengthen() {
        C* ctl = world->find_component<C>();
        if (!ctl) return false;
        for (int& t : ctl->alltimes) t = 1000000;
        return true;
    }
    void long_countdown() {
        lengthen<level::Controller_Script>() || lengthen<level::ModeTwo_Scripts>() ||
            lengthen<level::DesertMode_Script>() || lengthen<level::MountainMode_Script>();
    }
};

} // namespace bench
