#include "app/cli.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/data_folder_guard.h"
#include "app/frame_driver.h"
#include "app/game_loop.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "app/sdl_runtime.h"
#include "backends/null/null_audio_out.h"
#include "backends/null/null_services.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_runner.h"
#include "engine/ui/ui_system.h"
#include "vehicle/vehicle_script_commands.h"

namespace offroad {

namespace {

// Long enough for a `prefs` command to finish; a game holding the folder will not let go.
constexpr double game_lock_wait_seconds = 0.5;

int usage_error(const std::string& why) {
    std::cerr << "offroad: " << why << "\n" << usage_text();
    return 2;
}

bool read_file(const std::string& path, std::string& out) {
    // A folder opens like a file and reads as empty: it would run as a script of no lines.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

int check_content(const Options& options) {
    engine::Log::get().set_echo(false);
    // The check reads the assets and the build list itself and reports them with the scenes.
    std::vector<std::string> ignored;
    auto world = make_world(engine::make_null_services(), resolve_content_dir(options), ignored);
    return engine::check_content(*world, std::cout);
}

/// Sets the log's level from the options and opens its file in the data folder.
void start_log(const Options& options, const std::filesystem::path& data_dir) {
    engine::Log& log = engine::Log::get();
    engine::LogLevel level = engine::LogLevel::info;
    engine::parse_log_level(options.log_level, level);
    log.set_level(level);
    std::string why;
    if (!log.open_file(data_dir / "offroad.log", &why))
        engine::log_warning("The log file cannot be written (" + why + "); logging to stderr only");
}

/// Opens the window when the options want one; false (with the reason said) when it cannot open.
bool open_window(const Options& options, const std::filesystem::path& data_dir,
                 std::unique_ptr<SdlRuntime>& runtime) {
    if (options.headless && !options.render) return true;
    try {
        runtime = std::make_unique<SdlRuntime>(options, data_dir, resolve_content_dir(options));
        return true;
    } catch (const std::exception& e) {
        std::cerr << "offroad: " << e.what() << "\n"
                  << "offroad: run with --headless, or set SDL_VIDEODRIVER=offscreen to draw with no display\n";
        return false;
    }
}

/// The world on the window's services (when there is a window), with the content and the SDKs
/// loaded; null (with the content's problems said) when the content is broken.
std::unique_ptr<engine::World> open_world(const Options& options, const std::filesystem::path& data_dir,
                                          SdlRuntime* runtime, engine::NullAudioOut*& silent_audio) {
    engine::Services services = make_services(options, data_dir, &silent_audio);
    if (runtime) runtime->install(services);
    // A window plays on its own device; the silent one it replaced is gone.
    if (services.audio.get() != silent_audio) silent_audio = nullptr;
    std::vector<std::string> errors;
    auto world = make_world(std::move(services), resolve_content_dir(options), errors);
    if (!errors.empty()) {
        for (const auto& e : errors) std::cerr << e << "\n";
        std::cerr << "offroad: the content is broken; run 'offroad --check-content'\n";
        return nullptr;
    }
    if (options.system_memory_mb > 0) world->application().set_system_memory_override(options.system_memory_mb);
    install_sdks(*world, options, data_dir);
    world->ui().set_screen_size(1280, 720);
    if (runtime) runtime->attach(*world);
    return world;
}

/// Picks the scene to start in (the one asked for, else the build list's first); returns 0, or
/// the exit code to stop with.
int pick_first_scene(engine::World& world, const Options& options, std::string& first) {
    const auto& build_list = world.scenes().build_list();
    first = options.scene;
    if (first.empty()) {
        if (build_list.empty()) {
            std::cerr << "offroad: the build list is empty\n";
            return 1;
        }
        first = build_list.front();
    } else if (world.scenes().build_index_of(first) < 0) {
        return usage_error("unknown scene '" + first + "'");
    }
    return 0;
}

/// Loads the script's text into a runner with the game's commands; returns 0, or the exit code
/// to stop with when the script is malformed.
int load_script(engine::World& world, const Options& options, const std::string& script_text, SdlRuntime* runtime,
                std::unique_ptr<engine::ScriptRunner>& script) {
    script = std::make_unique<engine::ScriptRunner>(world, std::cout, std::cerr);
    vehicle::add_script_commands(*script);
    if (runtime) {
        runtime->add_script_commands(*script);
    } else {
        script->add_command("screenshot",
                            [](const engine::ScriptLine& line, const engine::Registry&) -> engine::ScriptAction {
                                throw engine::ScriptSyntaxError(
                                    line.number, "screenshot needs frames drawn: run with --render or a window");
                            });
    }
    try {
        script->load(script_text);
    } catch (const engine::ScriptSyntaxError& e) {
        std::cerr << options.script << ":" << e.line << ": malformed: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

/// How the loop runs: the options' step and length, paced to the clock unless headless.
LoopSettings loop_settings(const Options& options, SdlRuntime* runtime, engine::NullAudioOut* silent_audio) {
    LoopSettings loop;
    loop.dt = options.dt;
    loop.paced = !options.headless;
    loop.seconds = options.seconds;
    if (runtime) runtime->configure(loop);
    // The silent device plays along with the run's clock, as a device plays in real time, so a
    // one-shot ends when a player would hear it end, paused or not.
    if (silent_audio) loop.clock_moved = [silent_audio](double seconds) { silent_audio->advance(seconds); };
    return loop;
}

int play(const Options& options) {
    const auto data_dir = resolve_data_dir(options);
    // Held until the run ends: a second game on this folder would save over this one's progress.
    auto run = std::make_unique<PlayRun>(data_dir);
    if (!lock_data_folder(run->folder_lock, game_lock_wait_seconds, "offroad", std::cerr)) return 1;
    start_log(options, data_dir);

    std::string script_text;
    std::error_code ec;
    if (!options.script.empty() && !read_file(options.script, script_text))
        return usage_error("cannot read the script '" + options.script + "'" +
                           (std::filesystem::is_directory(options.script, ec) ? ": it is a folder" : ""));

    // The window comes first: the renderer needs its GL context, and the world must go before it.
    if (!open_window(options, data_dir, run->runtime)) return 1;
    engine::NullAudioOut* silent_audio = nullptr;
    run->world = open_world(options, data_dir, run->runtime.get(), silent_audio);
    if (!run->world) return 1;
    std::string first;
    if (int code = pick_first_scene(*run->world, options, first)) return code;
    if (!options.script.empty()) {
        if (int code = load_script(*run->world, options, script_text, run->runtime.get(), run->script)) return code;
    }

    if (!run->world->scenes().load_now(first)) return 1;

    install_stop_signals();
    run->loop.emplace(*run->world, loop_settings(options, run->runtime.get(), silent_audio), run->script.get());
    return drive_frames(std::move(run));
}

} // namespace

int run_cli(int argc, char** argv) {
    Options options;
    try {
        options = parse_options(argc, argv);
    } catch (const UsageError& e) {
        return usage_error(e.what());
    }
    switch (options.mode) {
    case Options::Mode::help: std::cout << usage_text(); return 0;
    case Options::Mode::version: std::cout << "offroad " << OFFROAD_VERSION << "\n"; return 0;
    case Options::Mode::check_content: return check_content(options);
    case Options::Mode::prefs:
        engine::Log::get().set_echo(true);
        return run_prefs_command(options.prefs_args, resolve_data_dir(options), std::cout, std::cerr);
    case Options::Mode::play: return play(options);
    }
    return 0;
}

} // namespace offroad
