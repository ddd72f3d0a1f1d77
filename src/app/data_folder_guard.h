#pragma once
#include <filesystem>
#include <ostream>
#include <string_view>

#include "backends/os/data_folder_lock.h"

namespace offroad {

/// The lock file beside the store in the data folder.
std::filesystem::path lock_file(const std::filesystem::path& data_dir);

/// Takes `lock` for this process, waiting up to `wait_seconds` for another holder. False, said
/// on `err` after `who` (e.g. "offroad"), when a game keeps the folder. A folder that cannot
/// hold a lock file is used unlocked, with a warning in the log.
bool lock_data_folder(engine::DataFolderLock& lock, double wait_seconds, std::string_view who, std::ostream& err);

} // namespace offroad
