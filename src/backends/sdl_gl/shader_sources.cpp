/*
 * Holds the GLSL bodies for surfaces, shadows, sky and UI, and puts together the variants compiled
 * from them. A surface program starts as a set of feature bits, which is reduced to the bits that
 * matter, turned into #define lines and put in front of the shared scene bodies, so that #ifdef
 * blocks select the work. The sky gets its starry variant in the same way. The full list of
 * programs joins these with the water, particle and mark bodies from the included headers.
 */
#include "backends/sdl_gl/shader_sources.h"

#include <string>

#include "backends/sdl_gl/mark_shaders.h"
#include "backends/sdl_gl/particle_shaders.h"
#include "backends/sdl_gl/water_shader.h"

// Bodies only: ShaderProgram puts the version line first. Every body keeps to the common subset
// of GLSL 3.30 core and GLSL ES 3.00 (explicit float literals, no implicit int-to-float, no
// texture2D), so a phone build compiles the same text.

namespace sdl_gl::shaders {

const char* const scene_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_texture_proj;
uniform float u_shadow_offset;
uniform vec3 u_camera_pos;
uniform vec3 u_sun_dir;
uniform float u_fog_density;
// The material's highlight and sheen (the sun's light along its edges).
uniform float u_gloss;
uniform float u_sheen;
// The open sky's fill from the side away from the sun, level with the ground, scaled by its
// strength against the sky overhead.
uniform vec3 u_fill_dir;
// Few four-wide outputs: a software rasteriser sets up and stores every output slot of every
// triangle, used or not. The texture coordinates, then how much the surface faces up and the
// sun; the shadow map coordinates and the fog; the sun's highlight, the height, how much sky
// light reaches the surface (from above and the fill) and the sheen.
out vec4 v_uv_light;
out vec4 v_shadow_fog;
out vec4 v_surface;
#ifdef LOCAL_LIGHTS
// The lamps are lit per pixel: lit at the corners, a lamp's pool would take the shape of the
// ground's triangles (about 5 m across) and a headlight's beam would miss the middle of a road,
// whose only corners are at its edges.
out vec3 v_world;
out vec3 v_normal;
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(a_normal0, a_normal1, a_normal2) * a_normal);
    // The sun and the sky are lit at the corners of each triangle and blended over it. Flat
    // faces come out exactly as lit per pixel; on the smooth ground the difference is under
    // what the eye sees, and the pixels are spared three square roots and a power each.
    vec3 to_camera = u_camera_pos - world.xyz;
    vec3 v = normalize(to_camera);
    float ndl = max(dot(n, -u_sun_dir), 0.0);
    vec3 h = normalize(v - u_sun_dir);
    // The 48th power by squaring.
    float x = max(dot(n, h), 0.0);
    float x4 = x * x;
    x4 *= x4;
    float x16 = x4 * x4;
    x16 *= x16;
    float specular = ndl > 0.0 ? x16 * x16 * x16 * u_gloss : 0.0;
    // The light mirrored where the surface turns away from the eye: the square of one less the
    // cosine, a rim along a body's edges and next to nothing on the faces seen square.
    float rim = 1.0 - max(dot(n, v), 0.0);
    v_uv_light = vec4(a_uv, n.y * 0.5 + 0.5, ndl);
    float sky = n.y * 0.5 + 0.5 + max(dot(n, u_fill_dir), 0.0);
    v_surface = vec4(specular, world.y, sky, rim * rim * u_sheen);
#ifdef LOCAL_LIGHTS
    v_world = world.xyz;
    v_normal = n;
#endif
    // The sun's projection is orthographic, so the shadow map coordinates interpolate exactly.
    // The map is read a little off the surface, along its normal, and surfaces turned away from
    // the sun take a larger depth bias: both keep a surface's own shadow from biting into it in
    // saw teeth (either side of a two-sided leaf alike).
    vec3 shadow = (u_shadow_texture_proj * vec4(world.xyz + n * u_shadow_offset, 1.0)).xyz;
    float facing = abs(dot(n, u_sun_dir));
    float shadow_depth = shadow.z - mix(0.004, 0.0015, facing);
    // exp(-(distance * density)^2), from the squared distance: no square root.
    float fog = clamp(exp(-dot(to_camera, to_camera) * u_fog_density * u_fog_density), 0.0, 1.0);
    v_shadow_fog = vec4(shadow.xy, shadow_depth, fog);
    gl_Position = u_view_proj * world;
}
)";

// The surface body, compiled once for each set of features a batch needs (LIT, SHADOWS,
// LOCAL_LIGHTS, BLEND, FOG, GRADE). A software renderer runs both sides of a branch on a uniform and a
// loop over lights at full cost even when the count is zero, so the variant, not a uniform,
// takes the unused work away.
const char* const scene_fragment = R"(
in vec4 v_uv_light;
in vec4 v_shadow_fog;
in vec4 v_surface;
#ifdef LOCAL_LIGHTS
in vec3 v_world;
in vec3 v_normal;
#endif
layout(location = 0) out vec4 frag_color;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform vec3 u_sun_color;
// The sky's ambient light at a surface facing straight down, and what facing up adds to it.
uniform vec3 u_ambient_down;
uniform vec3 u_ambient_up;
uniform vec3 u_fog_color;
uniform sampler2DShadow u_shadow_map;
// The two sides of the square the shadow taps fall on, in the map's texture coordinates, each
// four times over (for a quarter of a pixel either way).
uniform vec4 u_shadow_taps;
uniform sampler2D u_blend_texture;
uniform vec4 u_blend_ramp;
uniform float u_blend_scale;
uniform vec4 u_grade;
uniform float u_contrast;
#ifdef LOCAL_LIGHTS
uniform int u_point_count;
uniform int u_light_count;
uniform vec4 u_light_pos[8];
uniform vec4 u_light_color[8];
uniform vec4 u_light_dir[8];
#endif

float sun_visibility() {
#ifndef SHADOWS
    return 1.0;
#else
    vec3 p = v_shadow_fog.xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One tap, filtered over its four nearest texels by the driver's compare, moved by a
    // fraction of a texel in a pattern that repeats every two pixels each way: each two by two
    // block of pixels averages four taps on a square turned off the map's grid, a tent over three
    // texels whose contours do not follow the grid, so an edge fades in a line instead of
    // climbing in stair steps. Each further tap in every pixel cost about a tenth of the frame.
    // (Pixel centres lie at halves, so q is a quarter either way.)
    vec2 q = fract(gl_FragCoord.xy * 0.5) - vec2(0.5);
    return texture(u_shadow_map, vec3(p.xy + u_shadow_taps.xy * q.x + u_shadow_taps.zw * q.y, p.z));
#endif
}

void main() {
    vec2 uv = v_uv_light.xy;
    float up = v_uv_light.z;
    vec4 albedo = texture(u_texture, uv);
#ifdef BLEND
    {
        // Ground: the second texture takes over with height and slope (each ramp a rate and an
        // offset, 0 at its start and 1 at its end), the first one's alpha noise fraying the
        // border. One more fetch.
        float slope = 1.0 - abs(up * 2.0 - 1.0);
        float w = max(v_surface.y * u_blend_ramp.x + u_blend_ramp.y, slope * u_blend_ramp.z + u_blend_ramp.w);
        w = clamp(w + albedo.a - 0.5, 0.0, 1.0);
        albedo = vec4(mix(albedo.rgb, texture(u_blend_texture, uv * u_blend_scale).rgb, w), 1.0);
    }
#endif
    albedo *= u_color;
    vec3 color = albedo.rgb;
#ifdef LIT
    {
        // Sky light from above and from the open sky opposite the sun, a darker bounce from the
        // ground below. The sun's highlight where it is not shadowed, and the sheen, in shade as
        // in sun: the sun's or the moon's light along a body's edges. The sun's terms come to
        // nothing where it does not reach (the vertex stage zeroes them), so the shadow lookup
        // needs no branch, which a software renderer would run both sides of anyway.
        vec3 light = u_ambient_down + u_ambient_up * v_surface.z;
        float vis = sun_visibility();
        light += u_sun_color * (v_uv_light.w * vis);
        vec3 specular = u_sun_color * (v_surface.x * vis + v_surface.w);
#ifdef LOCAL_LIGHTS
        // Each light: position and 1 / range squared; radiance and how sharply a cone's edge
        // fades; direction and the cosine of the half cone. The point lights come first and
        // skip the cone. Each is nearly full strength over most of its reach, fading smoothly
        // to nothing at its end, so a lamp's pool and a headlight's beam read on the ground
        // well ahead. No branches: a software renderer runs both sides of one for every pixel
        // anyway.
        vec3 n = normalize(v_normal);
        for (int i = 0; i < u_point_count; ++i) {
            vec3 d = u_light_pos[i].xyz - v_world;
            float d2 = dot(d, d);
            float q = max(1.0 - d2 * u_light_pos[i].w, 0.0);
            light += u_light_color[i].rgb * (max(dot(n, d), 0.0) * inversesqrt(max(d2, 0.00000001)) * q * q);
        }
        for (int i = u_point_count; i < u_light_count; ++i) {
            vec3 d = u_light_pos[i].xyz - v_world;
            float d2 = dot(d, d);
            vec3 l = d * inversesqrt(max(d2, 0.00000001));
            float q = max(1.0 - d2 * u_light_pos[i].w, 0.0);
            float cone = clamp((dot(-l, u_light_dir[i].xyz) - u_light_dir[i].w) * u_light_color[i].w, 0.0, 1.0);
            light += u_light_color[i].rgb * (max(dot(n, l), 0.0) * q * q * cone);
        }
#endif
        color = albedo.rgb * light + specular;
        // A soft shoulder instead of a hard clip, so sunlit snow keeps its shading: above 0.8,
        // x / (1.25 + 5x), which leaves the knee at 0.8 of the slope and runs out at 1 like
        // 0.2 (1 - exp(-4x)) but takes one division and half the arithmetic of exp's first terms.
        vec3 over = max(color - vec3(0.8), vec3(0.0));
        color = min(color, vec3(0.8)) + over / (vec3(1.25) + over * 5.0);
    }
#endif
    // The scene's grade before the fog, so far ground fades into the sky's own colour: saturation
    // (in u_grade's alpha), contrast about middle grey, then the tint.
#ifdef GRADE
    color = mix(vec3(dot(color, vec3(0.299, 0.587, 0.114))), color, u_grade.a);
    color = max((color - vec3(0.5)) * u_contrast + vec3(0.5), vec3(0.0)) * u_grade.rgb;
#endif
#ifdef FOG
    color = mix(u_fog_color, color, v_shadow_fog.w);
#endif
    frag_color = vec4(color, albedo.a);
}
)";

// Different requests that would compile to the same program are reduced to one number here. For
// example, shadows with fog but no lighting is 2 + 16 = 18 and comes back as 16, while lit with
// shadows stays 3.
unsigned surface_features_used(unsigned features) {
    // Shadows and lamps are part of the lighting: an unlit surface has no use for them.
    if (!(features & surface_feature::lit)) features &= ~(surface_feature::shadows | surface_feature::local_lights);
    // The subtraction gives the mask 63, which works only while surface_variants is a power of
    // two. The result is then always below surface_variants, so it can index one slot per variant.
    return features & (surface_variants - 1);
}

namespace {
// Builds the text that switches the #ifdef blocks on: 17 (lit and fog) gives one line for LIT and
// one for FOG, and 0 gives an empty string.
std::string surface_defines(unsigned features) {
    // Each name must match the #ifdef in the scene bodies exactly, since a misspelt one compiles
    // without error and just leaves its block out. A new feature bit needs a row here and a larger
    // surface_variants, or the mask drops it.
    static constexpr std::pair<unsigned, const char*> defines[] = {{surface_feature::lit, "LIT"},
                                                                   {surface_feature::shadows, "SHADOWS"},
                                                                   {surface_feature::local_lights, "LOCAL_LIGHTS"},
                                                                   {surface_feature::blend, "BLEND"},
                                                                   {surface_feature::fog, "FOG"},
                                                                   {surface_feature::grade, "GRADE"}};
    // Reduced here too, so a caller may pass a raw set and still get the same text as for its
    // reduced form.
    features = surface_features_used(features);
    std::string text;
    for (const auto& [bit, name] : defines)
        if (features & bit) text += std::string("#define ") + name + " 1\n";
    return text;
}
} // namespace

// Pair this with surface_fragment for the same features. With LOCAL_LIGHTS the fragment body reads
// v_world and v_normal, which the vertex body writes only under that same define; a mismatched
// pair would not link.
std::string surface_vertex(unsigned features) { return surface_defines(features) + scene_vertex; }

// The ground blend folds the slope, so level ground gives 0, a vertical face 1 and a downward face
// 0 again; a noise alpha of 0.5 leaves the blend weight unchanged. Blending also sets alpha to 1,
// so opacity then comes from u_color alone. Point lights must fill the light arrays before spot
// lights, and the literal 8 there must follow max_local_lights, which the GLSL text cannot see. In
// the shoulder, a channel at 1.2 is 0.4 over the knee and becomes 0.8 + 0.4 / 3.25, about 0.92.
std::string surface_fragment(unsigned features) { return surface_defines(features) + scene_fragment; }

// The attribute locations match those of scene_vertex, so one vertex layout can feed both passes.
// The model transform must also stay the same as there, or shadows would come away from the
// objects that cast them.
const char* const shadow_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_light_view_proj;
void main() {
    gl_Position = u_light_view_proj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";

// Depth is written by the rasteriser, so there is nothing to compute. No texture is read either,
// so a triangle casts its full shape even where its picture is transparent.
const char* const shadow_fragment = R"(
void main() {}
)";

// Needs a draw of three vertices and no attributes: ids 0, 1 and 2 give the corners (-1, -1), (3,
// -1) and (-1, 3), whose triangle covers the whole screen. Depth comes out as 1, the far end, so a
// strict less-than test against a buffer cleared to 1 would reject the sky. The ray is not of unit
// length; the fragment stage normalises it after interpolation.
const char* const sky_vertex = R"(
uniform mat4 u_inv_view_proj;
uniform vec3 u_camera_pos;
out vec3 v_ray;
void main() {
    // One triangle that covers the screen, from the vertex id alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far plane's point under this corner, less the eye, scaled by the point's w: the view
    // ray, linear over the screen, so each pixel only normalises it.
    vec4 far_point = u_inv_view_proj * vec4(p, 1.0, 1.0);
    v_ray = (far_point.xyz - u_camera_pos * far_point.w) * sign(far_point.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The colours that hold for the whole sky come in as uniforms, worked out once a frame.
const char* const sky_fragment = R"(
in vec3 v_ray;
layout(location = 0) out vec4 frag_color;
uniform vec3 u_sky_color;
uniform vec3 u_horizon_color;
uniform vec3 u_ground_color;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_star_strength;

#ifdef STARS
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
#endif

void main() {
    vec3 dir = normalize(v_ray);
    float e = dir.y;
    vec3 color = e > 0.0 ? mix(u_horizon_color, u_sky_color, sqrt(clamp(e, 0.0, 1.0)))
                         : mix(u_horizon_color, u_ground_color, clamp(-e * 6.0, 0.0, 1.0));
    // The sun's disc and glow (the 64th power by six squarings); no sun, no colour.
    float c = max(dot(dir, -u_sun_dir), 0.0);
    float disc = smoothstep(0.9990, 0.9995, c);
    float glow = c * c;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    color += u_sun_color * (disc + glow * 0.35);
#ifdef STARS
    if (e > 0.02) {
        vec3 scaled = dir * 220.0;
        vec3 cell = floor(scaled);
        // A round dot in a few cells, so stars are points rather than squares.
        float dot_shape = 1.0 - smoothstep(0.12, 0.3, length(fract(scaled) - vec3(0.5)));
        float star = step(0.9975, hash(cell)) * dot_shape;
        color += vec3(star) * (0.6 + 0.4 * hash(cell + 7.0)) * u_star_strength;
    }
#endif
    frag_color = vec4(color, 1.0);
}
)";

namespace {
// The define must come before the body for its #ifdef STARS blocks to take effect. Star cells are
// cut from the view direction alone, so stars stay put in the sky as the camera moves. The step at
// 0.9975 keeps about one cell in 400 if the hash spreads evenly, and a second hash gives each star
// a steady brightness between 0.6 and 1 before u_star_strength.
const std::string sky_fragment_stars_text = std::string("#define STARS 1\n") + sky_fragment;
} // namespace

// Points into the string above, which must therefore be defined first and never changed. Both are
// set up at program start, so static initialisers in other source files must not rely on this
// pointer.
const char* const sky_fragment_stars = sky_fragment_stars_text.c_str();

// On a 1280 by 720 screen, pixel (0, 0) maps to (-1, 1), (640, 360) to the centre and (1280, 720)
// to (1, -1). All quads share one depth, so what lies on top depends on the drawing order.
const char* const ui_vertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_desaturation;
layout(location = 4) in float a_text;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_desaturation;
out float v_text;
void main() {
    v_uv = a_uv;
    v_text = a_text;
    v_color = a_color;
    v_desaturation = a_desaturation;
    // Screen pixels with the origin at the top left.
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const ui_fragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_desaturation;
in float v_text;
layout(location = 0) out vec4 frag_color;
uniform sampler2D u_texture;
uniform sampler2D u_font;
void main() {
    // Pictures and text share a batch: each quad says which texture it reads.
    vec4 c = v_text > 0.5 ? vec4(v_color.rgb, v_color.a * texture(u_font, v_uv).r)
                          : v_color * texture(u_texture, v_uv);
    float brightness = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    frag_color = vec4(mix(c.rgb, vec3(brightness), v_desaturation), c.a);
}
)";

std::vector<ProgramSource> all_programs() {
    std::vector<ProgramSource> programs;
    // Only sets that are already reduced pass, so no program is listed twice: 2 reduces to 0 and
    // is skipped. That leaves 40 of the 64: 32 with lighting, and 8 without it from blend, fog and
    // grade.
    for (unsigned features = 0; features < surface_variants; ++features)
        if (surface_features_used(features) == features)
            programs.push_back(
                {"surface " + std::to_string(features), surface_vertex(features), surface_fragment(features)});
    // Some bodies serve two programs: water and ice share a vertex stage, sprites and weather a
    // fragment stage. A change to a shared body's inputs or outputs must suit both. A new program
    // needs an entry here, or a check that walks this list will not compile it.
    programs.insert(programs.end(), {{"shadow", shadow_vertex, shadow_fragment},
                                     {"sky", sky_vertex, sky_fragment},
                                     {"starry sky", sky_vertex, sky_fragment_stars},
                                     {"ui", ui_vertex, ui_fragment},
                                     {"water", water_vertex, water_fragment()},
                                     {"ice", water_vertex, ice_fragment()},
                                     {"sprites", sprite_vertex, sprite_fragment},
                                     {"weather", weather_vertex, sprite_fragment},
                                     {"ground marks", mark_vertex, mark_fragment}});
    return programs;
}

} // namespace sdl_gl::shaders
