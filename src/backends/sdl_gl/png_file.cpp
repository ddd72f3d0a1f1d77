#include "backends/sdl_gl/png_file.h"

#include <stb_image_write.h>

#include "backends/sdl_gl/file_replace.h"

namespace sdl_gl {

namespace {

/// Collects what the encoder writes.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
               std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "there is no frame to save";
        return false;
    }
    // Encoded in memory first: the library's own file writer ignores a failed write.
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the frame for '" + file.string() + "'";
        return false;
    }
    return replace_file(file, png, error);
}

} // namespace sdl_gl
