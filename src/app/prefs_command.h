#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace offroad {

/// `offroad prefs list | get KEY | set KEY int|float VALUE | reset --yes` on the store in
/// `data_dir`. Returns the exit code: 0 done, 1 the store could not be read or written or a game
/// is running on the folder, 2 a usage error.
int run_prefs_command(const std::vector<std::string>& args, const std::filesystem::path& data_dir,
                      std::ostream& out, std::ostream& err);

} // namespace offroad
