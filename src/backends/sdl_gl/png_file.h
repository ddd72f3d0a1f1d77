#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sdl_gl {

/// Writes RGBA pixels (rows from the top) as a PNG, creating the folder, whole or not at all and
/// never through a symbolic link (see replace_file); false with `error` set when it cannot.
bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
               std::string& error);

} // namespace sdl_gl
