/*
 * Builds the GLSL text for the soft sprites, with both vertex stages made at start-up by joining
 * one common block to a short main. Each main works out a centre, two half axes and a colour and
 * hands them to place_sprite, which writes the position and the two varyings that the single
 * fragment stage reads, so their names and types must match on both sides. The common block has to
 * stay defined above the two pointers, because initialisation runs in file order. Until then the
 * vertex pointers are null, so static initialisers elsewhere must not rely on them.
 */
#include "backends/sdl_gl/particle_shaders.h"

#include <string>

// Bodies in the common subset of GLSL 3.30 core and GLSL ES 3.00, like the surfaces'. All the
// light, the grade and the fog are worked out at the four corners: a sprite's pixels only fade
// its colour towards the rim, so a screen of dust costs little more than its blending.

namespace sdl_gl::shaders {

namespace {

// What both vertex stages share: the frame's view and light, and a corner's colour. A puff is
// lit as a ball would be, the side towards the sun brighter and the far side not black (light
// goes through dust), by the sky's ambient from all round; then the scene's grade and fog, as
// the surfaces behind it take them.
const std::string sprite_common = R"(
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform vec4 u_grade;
uniform float u_contrast;
out vec4 v_color;
out vec2 v_corner;

vec2 sprite_corner() {
    // Four corners of a strip from the vertex number alone: no vertex buffer.
    return vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
}

vec4 sprite_color(vec4 albedo, vec3 world, vec3 normal) {
    float wrap = clamp((dot(normal, -u_sun_dir) + 0.5) / 1.5, 0.0, 1.0);
    vec3 color = albedo.rgb * (u_ambient + u_sun_color * wrap);
    color = mix(vec3(dot(color, vec3(0.299, 0.587, 0.114))), color, u_grade.a);
    color = max((color - vec3(0.5)) * u_contrast + vec3(0.5), vec3(0.0)) * u_grade.rgb;
    vec3 to_camera = u_camera_pos - world;
    float fog = clamp(exp(-dot(to_camera, to_camera) * u_fog_density * u_fog_density), 0.0, 1.0);
    return vec4(mix(u_fog_color, min(color, vec3(1.0)), fog), albedo.a);
}

// Draws a sprite of half extents `ax` and `ay` about `centre`, pulled towards the camera by
// `pull` of half its size (at most half the way), so the ground it sits in cuts it less; it
// fades out within `near` of the eye, so a puff on the lens never fills the screen.
void place_sprite(vec3 centre, vec3 ax, vec3 ay, vec4 albedo, float near, float pull_share) {
    vec2 corner = sprite_corner();
    vec3 to_camera = u_camera_pos - centre;
    float distance = length(to_camera);
    vec3 back = to_camera / max(distance, 0.0001);
    float pull = min(0.5 * max(length(ax), length(ay)), 0.5 * distance) * pull_share;
    vec3 world = centre + back * pull + ax * corner.x + ay * corner.y;
    vec3 normal = normalize(normalize(ax) * corner.x + normalize(ay) * corner.y + back * 0.8);
    albedo.a *= clamp((distance - near) / max(near, 0.0001), 0.0, 1.0);
    v_color = sprite_color(albedo, world, normal);
    v_corner = corner;
    // A sprite faded to nothing (the same at all four corners) is moved off the screen whole,
    // so its pixels are never shaded: a mist bank about the camera would cover half the screen.
    gl_Position = albedo.a > 0.002 ? u_view_proj * vec4(world, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

} // namespace

// Using the camera's right and up as the sprite's axes is what turns it to the viewer. The
// instance carries the full size: 2 gives half axes of 1, pulled 0.5 towards the eye from 10 away.
// With a near of 0.6 the sprite is invisible up to that distance, at half strength at 0.9 and
// whole from 1.2.
const char* const sprite_vertex = [] {
    // Static, because the pointer returned below points into this string's buffer and would dangle
    // once the lambda returned.
    static const std::string text = sprite_common + R"(
layout(location = 0) in vec4 a_centre_size;
layout(location = 1) in vec4 a_color;
void main() {
    float half_size = a_centre_size.w * 0.5;
    place_sprite(a_centre_size.xyz, u_camera_right * half_size, u_camera_up * half_size, a_color, 0.6, 1.0);
}
)";
    return text.c_str();
}();

// Wrapping keeps sprites fixed in the world. With a box 20 wide starting at 100, a sprite whose
// seed and offset add up to 7 lands at 107, and still does when the box starts at 105; at 108 it
// has left the box and reappears at 127. Each side of u_area must be above zero, since it is both
// the divisor of mod and of the fades.
const char* const weather_vertex = [] {
    // Ids step by three so that no two instances share a seed component. Growth keeps a sprite's
    // total cover: one spanning 0.5 pixels with a minimum of 2 grows 4 times each way, so its
    // alpha is divided by 16. This comes before place_sprite, whose cut-off then also drops
    // sprites thinned to almost nothing.
    static const std::string text = sprite_common + R"(
// The box around the camera: its lowest corner and its size; how far the weather has drifted,
// already wrapped into the box; the sprite's half extents; its sway; its colour; the smallest
// it draws on screen; how near the eye it fades out; 1 for sprites lying flat in layers (mist),
// else 0.
uniform vec3 u_box_min;
uniform vec3 u_area;
uniform vec3 u_offset;
uniform vec3 u_axis_x;
uniform vec3 u_axis_y;
uniform float u_sway;
uniform float u_time;
uniform vec4 u_color;
uniform float u_pixels_per_metre;
uniform float u_min_pixels;
uniform float u_near;
uniform float u_flat;

uint hash(uint x) {
    x = x * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
    return (x >> 22u) ^ x;
}
float unit(uint x) { return float(hash(x) & 65535u) / 65535.0; }

void main() {
    uint id = uint(gl_InstanceID) * 3u;
    vec3 seed = vec3(unit(id), unit(id + 1u), unit(id + 2u));
    // Each sprite has its place in a lattice repeating every box's size across the world and
    // drifting with the weather; the copy drawn is the one in the box, so sprites stay where
    // they are in the world as the camera moves and wrap round at the box's sides.
    vec3 p = u_box_min + mod(seed * u_area + u_offset - u_box_min, u_area);
    float phase = seed.x * 40.0 + seed.z * 17.0;
    p.x += sin(u_time * 1.3 + phase) * u_sway;
    p.z += cos(u_time * 1.1 + phase) * u_sway;
    // Thinned towards the box's sides, so a sprite wrapping round is never seen to jump.
    vec3 from_middle = abs(p - (u_box_min + u_area * 0.5)) / (u_area * 0.5);
    vec4 albedo = u_color;
    // Flat layers of mist are not cut off at the top and bottom of the box: each lies at its own
    // height, the ground rising through it where it meets a slope, and the low layers thicker,
    // so the mist deepens down the valley's sides instead of ending at one line.
    float rise = (p.y - u_box_min.y) / u_area.y;
    float across = length(from_middle.xz);
    albedo.a *= 1.0 - smoothstep(0.7, 1.0, max(across, from_middle.y * (1.0 - u_flat)));
    albedo.a *= 1.0 - u_flat * 0.6 * rise;
    // Never smaller on screen than a couple of pixels: a far flake grows and thins instead of
    // flickering between pixels.
    float distance = length(u_camera_pos - p);
    float pixels = length(u_axis_x) * 2.0 * u_pixels_per_metre / max(distance, 0.0001);
    float grow = max(u_min_pixels / max(pixels, 0.0001), 1.0);
    albedo.a /= grow * grow;
    place_sprite(p, u_axis_x * grow, u_axis_y * grow, albedo, u_near, 1.0 - u_flat);
}
)";
    return text.c_str();
}();

// The clamp matters at the quad's corners, where the squared radius is 2: an unclamped a of -1
// would give a factor of 5 instead of 0. Halfway to the rim a is 0.75 and the factor about 0.84.
// Colour is not multiplied by alpha here, so the blending has to do it.
const char* const sprite_fragment = R"(
in vec4 v_color;
in vec2 v_corner;
layout(location = 0) out vec4 frag_color;
void main() {
    // Smoothly from full at the centre to nothing at the rim, with no edge to see.
    float a = max(1.0 - dot(v_corner, v_corner), 0.0);
    frag_color = vec4(v_color.rgb, v_color.a * a * a * (3.0 - 2.0 * a));
}
)";

} // namespace sdl_gl::shaders
