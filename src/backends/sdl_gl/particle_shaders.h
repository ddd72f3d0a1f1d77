#pragma once

namespace sdl_gl::shaders {

/// Camera-facing soft sprites of particle sets, one instance each (centre and size, colour).
extern const char* const sprite_vertex;
/// The weather's sprites, placed from the instance number alone in a box around the camera.
extern const char* const weather_vertex;
/// A round sprite fading to nothing at its rim, for both.
extern const char* const sprite_fragment;

} // namespace sdl_gl::shaders
