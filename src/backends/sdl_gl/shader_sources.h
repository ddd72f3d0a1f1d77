#pragma once
#include <string>
#include <vector>

namespace sdl_gl::shaders {

/// Most point and spot lights one surface takes (the nearest to the camera win).
inline constexpr int max_local_lights = 8;

/// What a surface program computes, one bit each; a batch's program leaves out what it needs not.
namespace surface_feature {
/// Sun, sky ambient and tone shoulder (without it the material's colour stands as it is).
inline constexpr unsigned lit = 1;
/// The sun's shadow map.
inline constexpr unsigned shadows = 2;
/// Up to max_local_lights point and spot lights.
inline constexpr unsigned local_lights = 4;
/// A second texture taking over with height and slope (ground).
inline constexpr unsigned blend = 8;
/// Distance fog.
inline constexpr unsigned fog = 16;
/// The scene's saturation, contrast and tint (a neutral grade leaves it out).
inline constexpr unsigned grade = 32;
} // namespace surface_feature
/// Distinct feature sets, so a renderer can keep one program slot each.
inline constexpr unsigned surface_variants = 64;
/// The features a set actually uses: an unlit surface drops shadows and lamps.
unsigned surface_features_used(unsigned features);
/// Meshes drawn in instanced batches (per-instance model and normal matrices), with what the
/// given features need from the corners of each triangle.
std::string surface_vertex(unsigned features);
/// Lit, unlit and transparent surfaces with the given features.
std::string surface_fragment(unsigned features);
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
    std::string name;
    /// Vertex body.
    std::string vertex;
    /// Fragment body.
    std::string fragment;
};
/// Every program the renderer builds, so a check can compile them all in both dialects.
std::vector<ProgramSource> all_programs();

} // namespace sdl_gl::shaders
