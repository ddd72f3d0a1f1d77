// A whole real frame under Mesa's software renderer at 1280x720, through SDL's offscreen driver
// or the one SDL_VIDEODRIVER names (`make bench` runs the frames again in a window on a virtual X
// server, where they go straight into the window as a player's do): each mission mode with its UI
// beside the floor program (bench/floor: one textured quad a frame on the same driver, run by
// this benchmark right after each measurement, so both see the same machine), the jungle with
// the automatic render scale on a machine this benchmark loads itself, the main menu and the shop
// with its turning vehicle, free drive by day and night, a crowded field of a few thousand
// objects to show what the instanced batches buy, and the resident memory a --render run adds
// above the floor program's. Counters split the frame into update, physics and render (render
// includes presenting), in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "app/game_setup.h"
#include "app/options.h"
#include "app/sdl_runtime.h"
#include "backends/sdl_gl/gl_renderer.h"
#include "child_run.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/services.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_manager.h"
#include "level/controller_script.h"
#include "menus/main_mode.h"
#include "menus/tutorialscript.h"

namespace {

using bench::ChildRun;
using bench::run_child;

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

    /// A run on `data_dir` with the render scale fixed to `scale`, or automatic when unset;
    /// `with_ads` gives the run the ad network a launch has (with no fill, so no full-screen ad
    /// stands the game still), for screens that reach the ad service.
    explicit Rig(const std::filesystem::path& data_dir, std::optional<double> scale = 1.0, bool with_ads = false) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Log::get().set_echo(false);
        offroad::Options options;
        options.headless = options.render = true;
        options.window_width = 1280;
        options.window_height = 720;
        options.consent_required = false;
        options.ad_fill = 0.0;
        options.render_scale = scale;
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
        scale_sum += runtime->renderer().render_scale().value();
        shadow_passes += runtime->renderer().scene_stats().shadow_pass ? 1 : 0;
        ++frames;
    }
    /// Starts the sums afresh (after the warm-up).
    void reset_totals() {
        total = {};
        scale_sum = 0.0;
        shadow_passes = 0;
        frames = 0;
    }
    /// Render scales summed over the measured frames.
    double scale_sum = 0.0;
    /// Measured frames that redrew the shadow map.
    int shadow_passes = 0;
};

/// The floor program's milliseconds a frame now (0 when it cannot run).
double floor_frame_ms() {
    const ChildRun run = run_child({RENDER_FLOOR_BIN, "300"});
    std::istringstream in(run.output);
    std::string key;
    double value = 0.0;
    while (in >> key >> value)
        if (key == "frame_ms") return run.ok ? value : 0.0;
    return 0.0;
}

/// Busy processes that share the cores with the measurement, as a parallel build would.
class BusyLoad {
  public:
    /// Starts `count` processes that spin until the load goes.
    explicit BusyLoad(int count) {
        for (int k = 0; k < count; ++k) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long n = 0;
                for (;;) n = n + 1;
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    /// Stops them.
    ~BusyLoad() {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

  private:
    /// The spinning children.
    std::vector<pid_t> pids_;
};

/// The one-minute load average, to say how busy the machine was.
double load_average() {
    double one = 0.0;
    return getloadavg(&one, 1) == 1 ? one : 0.0;
}

/// Writes the frame's counters, averaged over the measured frames.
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
    state.counters["ui_draws"] = rig.runtime->renderer().ui_draw_calls();
    state.counters["scale"] = rig.scale_sum / n;
    state.counters["shadow_passes"] = rig.shadow_passes / n;
}

/// Runs `warm_up` frames, then the measured ones, and reports them.
void measure(benchmark::State& state, Rig& rig, int warm_up) {
    for (int k = 0; k < warm_up; ++k) rig.frame();
    rig.reset_totals();
    for (auto _ : state) rig.frame();
    report(state, rig);
}

/// Loads `scene` and warms it up with the first-run tutorial closed as a player would (it pauses
/// the game after three seconds); false, with the state told why, when it cannot.
bool start_scene(benchmark::State& state, Rig& rig, const std::string& scene) {
    if (!rig.world->scenes().load_now(scene)) {
        state.SkipWithError((scene + " does not load").c_str());
        return false;
    }
    for (int k = 0; k < 30; ++k) rig.frame(); // warm-up: shaders, meshes, glyph atlases
    if (auto* tutorial = rig.world->find_component<menus::tutorialscript>()) tutorial->closetut();
    rig.reset_totals();
    return true;
}

/// A mode's frame at full render scale beside the floor program, measured right after it.
void BM_ModeOverFloor(benchmark::State& state, const std::string& scene) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data, 1.0);
    // Free drive by day, whatever an earlier run left chosen: the night has its own figures.
    menus::MainMode::isDay = true;
    if (!start_scene(state, rig, scene)) return;
    for (auto _ : state) rig.frame();
    report(state, rig);
    const double floor = floor_frame_ms();
    const double frame = rig.total.frame / std::max(rig.frames, 1) * 1e3;
    state.counters["floor_ms"] = floor;
    state.counters["frame_ms"] = frame;
    state.counters["x_floor"] = floor > 0 ? frame / floor : 0.0;
    state.counters["load_avg"] = load_average();
    const char* driver = SDL_GetCurrentVideoDriver();
    state.SetLabel(std::string("video driver ") + (driver ? driver : "none"));
}
// 10 s of play each: a level clock (60 s) must not run out, or the fail panel pauses the game.
BENCHMARK_CAPTURE(BM_ModeOverFloor, jungle, std::string("junglemode"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK_CAPTURE(BM_ModeOverFloor, snow, std::string("SnowMode"))->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_ModeOverFloor, desert, std::string("DesertScene"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK_CAPTURE(BM_ModeOverFloor, mountain, std::string("MountainScene"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK_CAPTURE(BM_ModeOverFloor, free_drive, std::string("FreeMode"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

/// Busy processes this benchmark starts beside the frame.
constexpr int busy_processes = 4;

// The jungle with the automatic render scale while four busy processes share the cores; the
// floor program is measured under the same load.
void BM_LoadedJungle_AutoScale(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    BusyLoad load(busy_processes);
    Rig rig(data, std::nullopt);
    if (!start_scene(state, rig, "junglemode")) return;
    measure(state, rig, 120); // two seconds for the scale to find its level
    state.counters["busy_procs"] = busy_processes;
    state.counters["load_avg"] = load_average();
    state.counters["floor_ms"] = floor_frame_ms();
    state.SetLabel("machine loaded by " + std::to_string(busy_processes) +
                   " busy processes this benchmark started");
}
BENCHMARK(BM_LoadedJungle_AutoScale)->Unit(benchmark::kMillisecond)->Iterations(600);

// Peak resident memory of a --render run of each screen against the floor program's, both run
// here one after the other. A run starts at its scene, save free drive by day, which a player
// reaches only through the menus (the ad service the day button calls lives from the splash on):
// that run's peak is the most of every screen on its way.
void BM_ResidentMemoryOverFloor(benchmark::State& state, const std::string& scene) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render-rss";
    const auto script = std::filesystem::temp_directory_path() / "offroad-bench-render-rss.script";
    std::vector<std::string> args = {OFFROAD_BIN, "--render", "--ad-fill", "0", "--data-dir", data.string()};
    if (scene == "FreeMode by day") {
        std::ofstream(script)
            << "at 12 load ModeSelection\nat 13 call MainMode.DayMode\nat 18 expect scene FreeMode\n";
        args.insert(args.end(), {"--scene", "Splash", "--script", script.string(), "--seconds", "20"});
    } else {
        args.insert(args.end(), {"--scene", scene, "--seconds", "5"});
    }
    ChildRun game, floor;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        game = run_child(args);
        floor = run_child({RENDER_FLOOR_BIN, "300"});
    }
    std::filesystem::remove_all(data);
    std::filesystem::remove(script);
    if (!game.ok || !floor.ok) {
        state.SkipWithError("the game or the floor program did not run");
        return;
    }
    state.counters["game_mb"] = game.peak_rss_mb;
    state.counters["floor_mb"] = floor.peak_rss_mb;
    state.counters["added_mb"] = game.peak_rss_mb - floor.peak_rss_mb;
    state.counters["load_avg"] = load_average();
    state.SetLabel(scene);
}
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, main_menu, std::string("MainMenu"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, shop, std::string("Gun Selection"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, free_drive_day, std::string("FreeMode by day"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Free drive started at its scene is the night drive (the day is the mode screen's choice).
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, free_drive_night, std::string("FreeMode"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, jungle, std::string("junglemode"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, snow, std::string("SnowMode"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, desert, std::string("DesertScene"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentMemoryOverFloor, mountain, std::string("MountainScene"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same level dressed for a night drive: night sky, a dim moon for the sun, eight lamps with
// point lights around the vehicle and three vehicles' headlights (spot lights) ahead of it, all
// in view, so every lit pixel pays for eleven lights where the shader takes eight.
void BM_RealFrame_MissionSceneAtNight(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data);
    engine::World& world = *rig.world;
    if (!start_scene(state, rig, "junglemode")) return;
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
    auto add_light = [&](engine::LightType type, glm::vec3 position, float range,
                         float intensity) -> engine::Light& {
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
        add_light(engine::LightType::point,
                  at + ahead * (4.0f + 4.0f * (k / 2)) + side * (k % 2 ? 5.0f : -5.0f) + glm::vec3(0, 3, 0), 9.0f,
                  1.5f);
    for (int k = 0; k < 3; ++k) {
        engine::Light& l =
            add_light(engine::LightType::spot, at + ahead * (2.0f + 6.0f * k) + glm::vec3(0, 1, 0), 25.0f, 3.0f);
        l.spot_angle = 50.0f;
        l.transform().look_at(l.transform().position() + ahead * 8.0f - glm::vec3(0, 1, 0));
    }
    measure(state, rig, 10);
}
BENCHMARK(BM_RealFrame_MissionSceneAtNight)->Unit(benchmark::kMillisecond)->Iterations(1200);

// A menu screen reached as a player reaches it: the splash runs its course into the main menu,
// and the shop is the main menu's "store".
void menu_frames(benchmark::State& state, const char* scene) {
    const auto data = std::filesystem::temp_directory_path() / "offroad-bench-render";
    std::filesystem::remove_all(data);
    Rig rig(data, 1.0, true);
    engine::World& world = *rig.world;
    if (!world.scenes().load_now("Splash")) {
        state.SkipWithError("Splash does not load");
        return;
    }
    for (int k = 0; k < 11 * 60; ++k) rig.frame();
    if (std::string(scene) != world.scenes().active_scene_name()) world.scenes().load(scene);
    for (int k = 0; k < 30; ++k) rig.frame();
    if (world.scenes().active_scene_name() != scene) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    measure(state, rig, 0);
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
    measure(state, rig, 30);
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
            mr.material = engine::Ref<engine::Material>(assets.find<engine::Material>(materials[(x * 7 + z) % 6]));
        }
    measure(state, rig, 10);
}
BENCHMARK(BM_RealFrame_CrowdedField)->Arg(55)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
