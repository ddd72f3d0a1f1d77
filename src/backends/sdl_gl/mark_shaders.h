#pragma once

namespace sdl_gl::shaders {

/// The ground marks' corners, faded in the fog as the ground under them is.
extern const char* const mark_vertex;
/// Multiplies the ground by the mark's shade, soft at its edges, in tread blocks along it.
extern const char* const mark_fragment;

} // namespace sdl_gl::shaders
