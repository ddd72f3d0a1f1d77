#include "backends/sdl_gl/scene_lighting.h"

#include <algorithm>

namespace sdl_gl {

SceneLighting scene_lighting(const glm::vec3& ambient, const glm::vec3& sky_color) {
    const float sky_light = std::clamp(glm::dot(sky_color, glm::vec3(0.299f, 0.587f, 0.114f)) * 1.6f, 0.3f, 1.0f);
    const glm::vec3 a = ambient * sky_light;
    SceneLighting out;
    // A wall in shade takes the bounce, half the dome and the fill: about the ambient colour
    // under a day sky, enough that a vehicle's side in shade keeps its paint instead of going
    // black, while ground in shade stays clearly darker than ground in sun.
    out.ambient_down = a * 0.7f;
    out.ambient_up = a * (glm::vec3(0.25f) + sky_color * 0.6f);
    out.fill = 0.7f;
    return out;
}

} // namespace sdl_gl
