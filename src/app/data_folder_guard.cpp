/*
 * Turns the result of a lock attempt into permission to run: a folder held elsewhere refuses,
 * while one that cannot be locked is still used.
 */
#include "app/data_folder_guard.h"

#include <string>

#include "engine/core/log.h"

namespace offroad {

std::filesystem::path lock_file(const std::filesystem::path& data_dir) { return data_dir / "offroad.lock"; }

bool lock_data_folder(engine::DataFolderLock& lock, double wait_seconds, std::string_view who, std::ostream& err) {
    const std::string folder = lock.file().parent_path().string();
    switch (lock.acquire(wait_seconds)) {
    case engine::DataFolderLock::Result::acquired: return true;
    case engine::DataFolderLock::Result::held_elsewhere: {
        // A holder id of zero or less names no process, so the message falls back to general
        // words.
        const std::string holder =
            lock.holder() > 0 ? "process " + std::to_string(lock.holder()) : "another process";
        err << who << ": a game is running on the data folder " << folder << " (" << holder
            << "); close it first\n";
        return false;
    }
    // True here means the caller may go on, not that the lock is held.
    case engine::DataFolderLock::Result::unavailable:
        engine::log_warning("cannot lock the data folder " + folder + " (" + lock.problem() +
                            "); a second game on it would not be noticed");
        return true;
    }
    return true;
}

} // namespace offroad
