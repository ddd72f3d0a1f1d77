#pragma once
#include <ostream>
#include <string_view>

#include "backends/os/data_folder_lock.h"

namespace offroad {

/// Makes the lock's data folder when it is missing (0700) and takes `lock` for this process,
/// waiting up to `wait_seconds` for another holder. False, said on `err` after `who` (e.g.
/// "offroad"), when a game keeps the folder or when the folder cannot be made or locked: a game
/// that could not tell a second one away must not start.
bool lock_data_folder(engine::DataFolderLock& lock, double wait_seconds, std::string_view who, std::ostream& err);

} // namespace offroad
