#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/model_geometry.h"

namespace engine {

/// Reads the triangles of object `part` (all objects when empty) from a Wavefront OBJ file:
/// positions, normals and texture coordinates, faces of three or more corners. On failure
/// returns false with one message naming the line, and leaves `out` empty.
bool read_model_file(const std::filesystem::path& file, std::string_view part, ModelGeometry& out,
                     std::string& error);

} // namespace engine
