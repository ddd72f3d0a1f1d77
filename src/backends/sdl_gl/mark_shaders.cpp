#include "backends/sdl_gl/mark_shaders.h"

namespace sdl_gl::shaders {

// The fog the surfaces have (shader_sources): a mark fades as the ground under it fades into the
// fog, so no dark line crosses the far haze.
const char* const mark_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_shade;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
uniform float u_fog_density;
out vec4 v_shade;
out vec2 v_uv;
void main() {
    vec3 to_camera = u_camera_pos - a_position;
    float fog = clamp(exp(-dot(to_camera, to_camera) * u_fog_density * u_fog_density), 0.0, 1.0);
    v_shade = vec4(a_shade.rgb, a_shade.a * fog);
    v_uv = a_uv;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The blend multiplies what is drawn by this colour, so white leaves the ground as it is.
const char* const mark_fragment = R"(
in vec4 v_shade;
in vec2 v_uv;
out vec4 frag_color;
void main() {
    float edge = 1.0 - v_uv.x * v_uv.x;
    float tread = 0.72 + 0.28 * step(0.45, fract(v_uv.y * 4.0));
    float full = v_shade.a * edge * tread;
    frag_color = vec4(mix(vec3(1.0), v_shade.rgb, full), 1.0);
}
)";

} // namespace sdl_gl::shaders
