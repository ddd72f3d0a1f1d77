#pragma once
#include <vector>

namespace sdl_gl::shaders {

/// Most point and spot lights one surface takes (the nearest to the camera win).
inline constexpr int max_local_lights = 8;

/// Meshes drawn in instanced batches: per-instance model and normal matrices.
extern const char* const scene_vertex;
/// Lit, unlit and transparent surfaces: sun with shadow, sky ambient, fog.
extern const char* const scene_fragment;
/// The same with up to max_local_lights point and spot lights.
extern const char* const scene_fragment_lights;
/// The sun's depth pass.
extern const char* const shadow_vertex;
/// Writes depth only.
extern const char* const shadow_fragment;
/// A full-screen triangle for the sky.
extern const char* const sky_vertex;
/// Gradient sky from the sky material, with the sun disc.
extern const char* const sky_fragment;
/// The same with stars, for a dark sky (a software renderer pays for a branch it skips, so
/// the day sky leaves the stars out altogether).
extern const char* const sky_fragment_stars;
/// Screen-space quads of the UI and the overlay.
extern const char* const ui_vertex;
/// Images (RGBA texture) and text (coverage in the red channel).
extern const char* const ui_fragment;

/// The vertex and fragment bodies of one program.
struct ProgramSource {
    /// For error messages.
    const char* name;
    /// Vertex body.
    const char* vertex;
    /// Fragment body.
    const char* fragment;
};
/// Every program the renderer builds, so a check can compile them all in both dialects.
std::vector<ProgramSource> all_programs();

} // namespace sdl_gl::shaders
