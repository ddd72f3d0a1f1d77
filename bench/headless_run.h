#pragma once
// A headless run of the game in a fresh data folder, as a launch has it: the game's store, physics
// and ad network (no ad fill, so no full-screen ad stands the clock still), for the benchmarks
// that time scene loads.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/services.h"
#include "engine/ui/ui_system.h"

namespace bench {

/// One run; `ok` is false when the content did not read clean.
struct HeadlessRun {
    explicit HeadlessRun(const std::string& name) : data(std::filesystem::temp_directory_path() / name) {
        engine::Log::get().set_echo(false);
        std::filesystem::remove_all(data);
        options.headless = true;
        options.consent_required = false;
        options.ad_fill = 0.0;
        std::vector<std::string> errors;
        world = offroad::make_world(offroad::make_services(options, data), OFFROAD_CONTENT_DIR, errors);
        offroad::install_sdks(*world, options, data);
        world->ui().set_screen_size(1280, 720);
        ok = errors.empty();
    }
    ~HeadlessRun() {
        world.reset();
        std::filesystem::remove_all(data);
    }
    /// The run's data folder.
    std::filesystem::path data;
    /// Its command line.
    offroad::Options options;
    /// The game.
    std::unique_ptr<engine::World> world;
    /// The content read without an error.
    bool ok = false;
};

} // namespace bench
