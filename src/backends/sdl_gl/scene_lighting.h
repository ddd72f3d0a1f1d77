#pragma once
#include <glm/glm.hpp>

namespace sdl_gl {

/// The light every lit surface of a frame takes besides the sun and the lamps.
struct SceneLighting {
    /// The ambient light at a surface facing straight down (the ground's bounce).
    glm::vec3 ambient_down{0.0f};
    /// What facing straight up adds to it (the sky's dome).
    glm::vec3 ambient_up{0.0f};
    /// How much of that a wall facing away from the sun takes besides (the open sky's fill).
    float fill = 0.0f;
};

/// The scene's ambient colour under a sky of that colour, as a hemisphere: the sky's tint from
/// above, a darker bounce from below, and a fill from the open sky on the side away from the
/// sun, all dimmed under a dark sky so night looks like night.
SceneLighting scene_lighting(const glm::vec3& ambient, const glm::vec3& sky_color);

} // namespace sdl_gl
