/*
 * Takes the caller's lock on the data folder, first creating the folder when the path is not a
 * directory yet. Each way of failing becomes one message on the caller's stream and a false
 * return, so the caller needs only to stop.
 */
#include "app/data_folder_guard.h"

#include <filesystem>
#include <string>

#include "engine/core/private_files.h"

namespace offroad {

bool lock_data_folder(engine::DataFolderLock& lock, double wait_seconds, std::string_view who, std::ostream& err) {
    const std::string folder = lock.folder().string();
    // Given an error code, is_directory answers false instead of throwing, so a path that cannot
    // be checked goes on to make_private_folder, whose error is the one printed.
    std::error_code ec;
    std::string error;
    // A folder the player named may be reached through a link of theirs; one the game makes is private.
    if (!std::filesystem::is_directory(lock.folder(), ec) && !engine::make_private_folder(lock.folder(), error)) {
        err << who << ": the data folder cannot be used: " << error << "\n";
        return false;
    }
    switch (lock.acquire(wait_seconds)) {
    case engine::DataFolderLock::Result::acquired: return true;
    case engine::DataFolderLock::Result::held_elsewhere: {
        const std::string holder =
            lock.holder() > 0 ? "process " + std::to_string(lock.holder()) : "another process";
        err << who << ": a game is running on the data folder " << folder << " (" << holder
            << "); close it first\n";
        return false;
    }
    case engine::DataFolderLock::Result::unavailable:
        err << who << ": cannot lock the data folder " << folder << " (" << lock.problem()
            << "); without the lock a second game could save over this one's progress\n";
        return false;
    }
    return false;
}

} // namespace offroad
