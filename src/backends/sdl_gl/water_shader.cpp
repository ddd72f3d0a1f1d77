/*
 * Holds the GLSL that draws water and ice as a flat sheet whose look comes from the depth under
 * each point. The vertex stage passes on ground position, depth, fog and the vector to the eye;
 * the fragment stage turns them into a lit colour and an alpha. Both kinds share one fragment
 * body, and whether ICE is defined at compile time picks the cracked, still branch or the moving
 * waves. The waves tilt only the normal, so the geometry stays flat.
 */
#include "backends/sdl_gl/water_shader.h"

// Bodies only, in the common subset of GLSL 3.30 core and GLSL ES 3.00 (see shader_sources.cpp).

namespace sdl_gl::shaders {

// Locations 3 to 6 take the columns of each instance's model matrix, so the instance buffer must
// be laid out to match. Zeroing y before the transform flattens the sheet, and the length of the
// second column scales the depth along with the object: a height of 2 under a vertical scale of
// 1.5 gives a depth of 3. The fog factor is the share of the surface's own colour that remains: 1
// at the eye or with zero density, about 0.37 at distance 100 with density 0.01.
const char* const water_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
uniform float u_fog_density;
// Where on the ground, how deep, and the fog; the way to the eye.
out vec4 v_place;
out vec3 v_to_camera;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    // The mesh's height is the depth of the water under each corner, worked out once from the
    // ground: the surface itself lies flat at the object's height. No depth pass needed.
    vec4 world = model * vec4(a_position.x, 0.0, a_position.z, 1.0);
    vec3 to_camera = u_camera_pos - world.xyz;
    float fog = clamp(exp(-dot(to_camera, to_camera) * u_fog_density * u_fog_density), 0.0, 1.0);
    v_place = vec4(world.xz, a_position.y * length(a_model1.xyz), fog);
    v_to_camera = to_camera;
    gl_Position = u_view_proj * world;
}
)";

namespace {

// The shared part: the body's colour darkening with depth, the sky's reflection by the angle of
// view (a cheap fresnel), the sun's glint, the grade and the fog. ICE keeps it still and draws
// cracks; water moves its normal with three small wave trains (a cosine each, no texture).
const char* const water_body = R"(
in vec4 v_place;
in vec3 v_to_camera;
layout(location = 0) out vec4 frag_color;
// Shallow colour and its opacity.
uniform vec4 u_color;
uniform vec3 u_sky_color;
uniform vec3 u_horizon_color;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec4 u_grade;
uniform float u_contrast;
uniform float u_time;

void main() {
    vec2 p = v_place.xy;
    float depth = max(v_place.z, 0.0);
#ifdef ICE
    // Two families of wavering lines, bent by slow sines, cross into plates of ice.
    vec2 q = p * 0.45 + vec2(sin(p.y * 0.21), sin(p.x * 0.17)) * 2.4;
    float lines = min(abs(sin(q.x + sin(q.y * 0.8) * 1.1)), abs(sin(q.y * 1.3 + sin(q.x * 0.7) * 1.4)));
    float crack = 1.0 - smoothstep(0.0, 0.07, lines);
    vec3 n = normalize(vec3(sin(q.y) * 0.03, 1.0, sin(q.x) * 0.03));
    float ripple = 0.0;
#else
    float a1 = dot(p, vec2(0.8, 0.6)) * 0.9 + u_time * 1.5;
    float a2 = dot(p, vec2(-0.6, 0.8)) * 1.7 + u_time * 2.1;
    float a3 = dot(p, vec2(0.3, -0.95)) * 3.3 + u_time * 2.9;
    vec2 slope = vec2(0.8, 0.6) * (cos(a1) * 0.09) + vec2(-0.6, 0.8) * (cos(a2) * 0.06) +
                 vec2(0.3, -0.95) * (cos(a3) * 0.04);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    float ripple = cos(a2 - a1);
#endif
    vec3 v = normalize(v_to_camera);
    // Schlick's fresnel, held under two thirds so water seen low from a chase camera keeps its
    // own colour under the sky's reflection.
    float f = 1.0 - max(dot(n, v), 0.0);
    float f2 = f * f;
    float fresnel = 0.03 + 0.62 * f2 * f2 * f;
    vec3 r = reflect(-v, n);
    vec3 sky = mix(u_horizon_color, u_sky_color, clamp(0.4 + r.y, 0.0, 1.0));
    // The sun's glint, the 128th power by seven squarings.
    float g = max(dot(r, -u_sun_dir), 0.0);
    g *= g;
    g *= g;
    g *= g;
    g *= g;
    g *= g;
    g *= g;
    g *= g;
    // Darker and less see-through the deeper it runs: the shallow colour near the shore, towards
    // its own square (a deeper, more saturated shade) a metre or two down.
    float deep = depth / (depth + 0.7);
    vec3 light = u_ambient + u_sun_color * max(-u_sun_dir.y, 0.0);
    vec3 body = mix(u_color.rgb, u_color.rgb * u_color.rgb * 0.75, deep) * light;
    float opacity = mix(u_color.a, 0.96, deep);
#ifdef ICE
    body = mix(body, u_color.rgb * u_color.rgb * 0.6 * light, crack * 0.8);
    opacity = max(opacity, crack * 0.9);
    float glint = g * 0.6;
#else
    float glint = g * 1.5;
#endif
    // A pale edge where the water meets the shore, breaking up with the waves; at the shore
    // itself (no depth) the water thins away, so its outline is the ground's, not the mesh's.
    float edge = (1.0 - smoothstep(0.04, 0.24 + 0.06 * ripple, depth)) * 0.5;
    body = mix(body, light * 1.05, edge);
    opacity = max(opacity, edge);
    // Through the surface, over what lies under it, and the sky's reflection on top.
    float alpha = (1.0 - (1.0 - opacity) * (1.0 - fresnel)) * smoothstep(0.0, 0.04, depth);
    vec3 color = (body * (opacity * (1.0 - fresnel)) + sky * fresnel) / (1.0 - (1.0 - opacity) * (1.0 - fresnel)) +
                 u_sun_color * glint;
    color = mix(vec3(dot(color, vec3(0.299, 0.587, 0.114))), color, u_grade.a);
    color = max((color - vec3(0.5)) * u_contrast + vec3(0.5), vec3(0.0)) * u_grade.rgb;
    color = mix(u_fog_color, color, v_place.w);
    frag_color = vec4(color, alpha);
}
)";

} // namespace

std::string water_fragment() { return water_body; }

// The define has to precede the body, whose #ifdef tests only that ICE exists. This branch never
// reads u_time, so the ice stays still, and its zero ripple fixes the edge's end at 0.24. A crack
// is full where lines is 0 and gone at 0.07.
std::string ice_fragment() { return std::string("#define ICE 1\n") + water_body; }

} // namespace sdl_gl::shaders
