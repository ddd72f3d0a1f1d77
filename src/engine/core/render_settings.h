#pragma once
#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace engine {

class Material;
class Light;

/// Per-scene lighting: the sky material and the sun (a directional light: day sun or night moon).
struct RenderSettings {
    Ref<Material> skybox;
    Ref<Light> sun;
    glm::vec4 ambient_color{0.4f, 0.4f, 0.45f, 1.0f};
    bool fog = false;
    glm::vec4 fog_color{0.6f, 0.65f, 0.7f, 1.0f};
    float fog_density = 0.01f;
    /// Colour grading at the end of surface shading, each at 1 leaving the colour as it is: a
    /// tint multiplied in,
    glm::vec4 tint{1.0f};
    /// a contrast about middle grey,
    float contrast = 1.0f;
    /// and a saturation (0 grey).
    float saturation = 1.0f;
};

} // namespace engine
