// A whole real frame under Mesa's software renderer at 1280x720, through SDL's offscreen
// driver: a mission scene with its UI, the main menu and the shop with its turning vehicle, free
// drive by day and night, and a crowded field of a few thousand objects to show what the
// instanced batches buy. Counters split the frame into update, physics and render (render
// includes presenting), in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/options.h"
#include "app/sdl_runtime.h"
#include "backends/sdl_gl/gl_renderer.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "level/controller_script.h"
#include "menus/main_mode.h"
#include "menus/tutorialscript.h"

namespace {

/// A --render run's runtime and world on the real content, torn down world first.
struct Rig {
    /// Window, renderer and pump.
    std::unique_ptr<offroad::SdlRuntime> runtime;
    /// The game.
    std::unique_ptr<engine::World> world;
    /// The loop's hooks.
    offroad::LoopSettings loop;
    /// Sums over the measured frames.
    sdl_gl::FrameTimes total;
    /// Frames summed.
    int frames = 0;

    /// `with_ads` gives the run the ad network a launch has (with no fill, so no full-screen ad
    /// stands the game still), for screens that reach the ad service.
    explicit Rig(const std::filesystem::path& data_dir, bool with_ads = false) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Log::get().set_echo(false);
        offroad::Options options;
        options.headless = options.render = true;
        options.window_width = 1280;
        options.window_height = 720;
        options.consent_required = false;
        options.ad_fill = 0.0;
        runtime = std::make_unique<offroad::SdlRuntime>(options, data_dir, OFFROAD_CONTENT_DIR);
        engine::Services services = offroad::make_services(options, data_dir);
        runtime->install(services);
        std::vector<std::string> errors;
        world = offroad::make_world(std::move(services), OFFROAD_CONTENT_DIR, errors);
        if (with_ads) offroad::install_sdks(*world, options, data_dir);
        runtime->attach(*world);
        runtime->configure(loop);
    }
    ~Rig() { world.reset(); }

    /// One frame as the game loop runs it.
    void frame() {
        loop.before_frame();
        const auto start = std::chrono::steady_clock::now();
        world->frame(1.0 / 60.0);
        loop.after_frame(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const sdl_gl::FrameTimes& t = runtime->last_frame();
        total.frame += t.frame;
        total.update += t.update;
        total.physics += t.physics;
        total.render += t.render;
        ++frames;
    }
    /// Starts the sums afresh (after the warm-up).
    void reset_totals() {
        total = {};
        frames = 0;
    }
};

void report(benchmark::State& state, Rig& rig) {
    const double n = std::max(rig.frames, 1);
    const sdl_gl::FrameTimes& t = rig.total;
    state.counters["update_ms"] = t.update / n * 1e3;
    state.counters["physics_ms"] = t.physics / n * 1e3;
    state.counters["render_ms"] = t.render / n * 1e3;
    state.counters["fps"] = t.frame > 0 ? n / t.frame : 0.0;
    state.counters["timescale"] = rig.world->time().time_scale();
    state.counters["draws"] = rig.runtime->renderer().scene_stats().draw_calls;
    state.counters["objects"] = rig.runtime->renderer().scene_stats().objects;
}

void BM_RealFrame_MissionScene(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data);
    if (!rig.world->scenes().load_now("junglemode")) {
        state.SkipWithError("junglemode does not load");
        return;
    }
    for (int k = 0; k < 30; ++k)
        rig.frame(); // warm-up: shaders, meshes, glyph atlases
    // Close the first-run tutorial as a player would; it pauses the game after three seconds.
    if (auto* tutorial = rig.world->find_component<menus::tutorialscript>()) tutorial->closetut();
    rig.reset_totals();
    for (auto _ : state)
        rig.frame();
    report(state, rig);
}
// 20 s of play: the level clock (60 s) must not run out, or the fail panel pauses the game.
BENCHMARK(BM_RealFrame_MissionScene)->Unit(benchmark::kMillisecond)->Iterations(1200);

// The same level dressed for a night drive: night sky, a dim moon for the sun, eight lamps with
// point lights around the vehicle and three vehicles' headlights (spot lights) ahead of it, all
// in view, so every lit pixel pays for eleven lights where the shader takes eight.
void BM_RealFrame_MissionSceneAtNight(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data);
    engine::World& world = *rig.world;
    if (!world.scenes().load_now("junglemode")) {
        state.SkipWithError("junglemode does not load");
        return;
    }
    for (int k = 0; k < 30; ++k)
        rig.frame();
    if (auto* tutorial = world.find_component<menus::tutorialscript>()) tutorial->closetut();
    auto* controller = world.find_component<level::Controller_Script>();
    if (!controller || !controller->playercar) {
        state.SkipWithError("no player vehicle");
        return;
    }
    world.render_settings().skybox =
        engine::Ref<engine::Material>(world.assets().find<engine::Material>("SkyNight"));
    if (engine::Light* moon = world.render_settings().sun.get()) {
        moon->intensity = 0.15f;
        moon->color = {0.6f, 0.7f, 1.0f, 1.0f};
    }
    const engine::Transform& car = controller->playercar->transform();
    const glm::vec3 at = car.position();
    glm::vec3 ahead = car.forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), ahead);
    auto add_light = [&](engine::LightType type, glm::vec3 position, float range, float intensity) -> engine::Light& {
        engine::GameObject& o = world.create_object("NightLight");
        o.transform().set_position(position);
        engine::Light& l = o.add_component<engine::Light>();
        l.type = type;
        l.range = range;
        l.intensity = intensity;
        l.color = {1.0f, 0.85f, 0.6f, 1.0f};
        return l;
    };
    for (int k = 0; k < 8; ++k)
        add_light(engine::LightType::point, at + ahead * (4.0f + 4.0f * (k / 2)) + side * (k % 2 ? 5.0f : -5.0f) +
                                                 glm::vec3(0, 3, 0),
                  9.0f, 1.5f);
    for (int k = 0; k < 3; ++k) {
        engine::Light& l = add_light(engine::LightType::spot, at + ahead * (2.0f + 6.0f * k) + glm::vec3(0, 1, 0),
                                     25.0f, 3.0f);
        l.spot_angle = 50.0f;
        l.transform().look_at(l.transform().position() + ahead * 8.0f - glm::vec3(0, 1, 0));
    }
    for (int k = 0; k < 10; ++k)
        rig.frame();
    rig.reset_totals();
    for (auto _ : state)
        rig.frame();
    report(state, rig);
}
BENCHMARK(BM_RealFrame_MissionSceneAtNight)->Unit(benchmark::kMillisecond)->Iterations(1200);

// A menu screen reached as a player reaches it: the splash runs its course into the main menu,
// and the shop is the main menu's "store".
void menu_frames(benchmark::State& state, const char* scene) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data, true);
    engine::World& world = *rig.world;
    if (!world.scenes().load_now("Splash")) {
        state.SkipWithError("Splash does not load");
        return;
    }
    for (int k = 0; k < 11 * 60; ++k)
        rig.frame();
    if (std::string(scene) != world.scenes().active_scene_name()) world.scenes().load(scene);
    for (int k = 0; k < 30; ++k)
        rig.frame();
    if (world.scenes().active_scene_name() != scene) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    rig.reset_totals();
    for (auto _ : state)
        rig.frame();
    report(state, rig);
    state.SetLabel(scene);
}

void BM_RealFrame_MainMenu(benchmark::State& state) { menu_frames(state, "MainMenu"); }
BENCHMARK(BM_RealFrame_MainMenu)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_RealFrame_Shop(benchmark::State& state) { menu_frames(state, "Gun Selection"); }
BENCHMARK(BM_RealFrame_Shop)->Unit(benchmark::kMillisecond)->Iterations(600);

// Free drive as the mode screen starts it, by day or by night: the whole valley in view with its
// trees, rocks and rings; at night the street lamps near the start and the vehicle's headlights
// light the ground (the renderer keeps the eight nearest lights).
void free_drive_frames(benchmark::State& state, bool day) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data);
    menus::MainMode::isDay = day;
    if (!rig.world->scenes().load_now("FreeMode")) {
        state.SkipWithError("FreeMode does not load");
        return;
    }
    for (int k = 0; k < 30; ++k)
        rig.frame();
    rig.reset_totals();
    for (auto _ : state)
        rig.frame();
    report(state, rig);
}

void BM_RealFrame_FreeDrive(benchmark::State& state) { free_drive_frames(state, true); }
// 20 s of play, well inside the 90 s clock.
BENCHMARK(BM_RealFrame_FreeDrive)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_RealFrame_FreeDriveAtNight(benchmark::State& state) { free_drive_frames(state, false); }
BENCHMARK(BM_RealFrame_FreeDriveAtNight)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_RealFrame_CrowdedField(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data);
    engine::World& world = *rig.world;
    engine::AssetRegistry& assets = world.assets();
    const char* materials[] = {"Red", "Green", "Blue", "Yellow", "Default", "Black"};
    const char* meshes[] = {"Box", "Sphere", "Cylinder", "Capsule"};
    const int side = static_cast<int>(state.range(0));
    engine::GameObject& sun = world.create_object("Sun");
    sun.transform().set_euler_angles({50.0f, 30.0f, 0.0f});
    world.render_settings().sun = engine::Ref<engine::Light>(&sun.add_component<engine::Light>());
    world.render_settings().skybox = engine::Ref<engine::Material>(assets.find<engine::Material>("SkyDay"));
    engine::GameObject& camera = world.create_object("Camera");
    camera.transform().set_position({0.0f, 12.0f, -side * 1.2f});
    camera.transform().look_at(glm::vec3(0.0f));
    camera.add_component<engine::Camera>();
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z) {
            engine::GameObject& o = world.create_object("Thing");
            o.transform().set_position({(x - side / 2) * 2.5f, 0.5f, (z - side / 2) * 2.5f});
            auto& mr = o.add_component<engine::MeshRenderer>();
            mr.mesh = engine::Ref<engine::Mesh>(assets.find<engine::Mesh>(meshes[(x + z) % 4]));
            mr.material =
                engine::Ref<engine::Material>(assets.find<engine::Material>(materials[(x * 7 + z) % 6]));
        }
    for (int k = 0; k < 10; ++k)
        rig.frame();
    rig.reset_totals();
    for (auto _ : state)
        rig.frame();
    report(state, rig);
}
BENCHMARK(BM_RealFrame_CrowdedField)->Arg(55)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
