#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sdl_gl {

/// Puts `bytes` at `file` whole or not at all: they go to a new temporary file in the same
/// folder, which replaces the destination once every byte is on disk, so a full disk never
/// leaves a cut file and an older file at the place survives a failed write. A destination that
/// is a symbolic link is refused rather than written through, and a new file is this user's
/// alone (0600). False with `error` set on failure.
bool replace_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace sdl_gl
