#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "app/game_loop.h"
#include "app/sdl_runtime.h"
#include "backends/os/data_folder_lock.h"
#include "engine/core/world.h"
#include "engine/script/script_runner.h"

namespace offroad {

/// Everything a game run holds while it plays, in one place on the heap: a browser calls the
/// frames back long after the code that set the run up has returned. Members go in reverse order:
/// the script before the world it drives, the world before the window whose GL context its
/// renderer needs, the folder's lock last.
struct PlayRun {
    explicit PlayRun(const std::filesystem::path& data_dir) : folder_lock(data_dir) {}

    engine::DataFolderLock folder_lock;
    std::unique_ptr<SdlRuntime> runtime;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::ScriptRunner> script;
    std::optional<FrameLoop> loop;
};

} // namespace offroad
