#include "backends/sdl_gl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "backends/sdl_gl/frustum.h"
#include "backends/sdl_gl/gl.h"
#include "backends/sdl_gl/mesh_builder.h"
#include "backends/sdl_gl/mesh_tiles.h"
#include "backends/sdl_gl/scene_lighting.h"
#include "backends/sdl_gl/shader_sources.h"
#include "backends/sdl_gl/texture.h"
#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/render_settings.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace sdl_gl {

namespace {

/// Shadow map side in texels and the radius it covers: 5.5 cm texels.
constexpr int shadow_resolution = 1024;
constexpr float shadow_radius = 28.0f;
/// The map's centre lies this share of its radius ahead of the camera, and it is re-aimed once
/// the centre the view asks for has moved this share of the radius away.
constexpr float shadow_lead = 0.6f;
constexpr float shadow_slack = 0.15f;
/// How far off a surface, in shadow map texels along its normal, its shadow is looked up.
constexpr float shadow_normal_offset = 1.5f;
/// Below this radius on screen, in pixels, round shapes take their coarse mesh.
constexpr float lod_pixels = 14.0f;
/// So do shapes whose detailed triangles would cover less than this many pixels each on
/// average (their screen disc over their triangle count): a far tree's hundreds of triangles
/// cost the drawing thread more than its few hundred pixels show.
constexpr float lod_pixels_per_triangle = 16.0f;
/// Ground-sized meshes (terrain, long roads) are cut into tiles of this side in metres, so the
/// part behind the camera is not drawn and only the tiles within a lamp's reach pay for its
/// light.
constexpr float tile_metres = 64.0f;

/// Texture units.
constexpr int material_unit = 0;
constexpr int shadow_unit = 1;
constexpr int blend_unit = 2;

bool live_light(const engine::Light* light) { return light && light->is_live(); }

float luminance(const glm::vec3& c) { return glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)); }

glm::vec3 light_radiance(const engine::Light& light) {
    return glm::vec3(light.color) * std::max(light.intensity, 0.0f);
}

/// The sky's colour at the horizon: paler than the zenith by day, barely lighter at night.
glm::vec3 sky_horizon(const glm::vec3& sky_color) {
    return glm::mix(sky_color, glm::vec3(1.0f),
                    glm::mix(0.08f, 0.45f, std::clamp(luminance(sky_color) * 1.6f, 0.0f, 1.0f)));
}

} // namespace

SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures),
      depth_(std::make_unique<ShaderProgram>("shadow", shaders::shadow_vertex, shaders::shadow_fragment)),
      sky_(std::make_unique<ShaderProgram>("sky", shaders::sky_vertex, shaders::sky_fragment)),
      starry_sky_(std::make_unique<ShaderProgram>("starry sky", shaders::sky_vertex, shaders::sky_fragment_stars)),
      shadow_map_(std::make_unique<ShadowMap>(shadow_resolution)) {
    glGenVertexArrays(1, &sky_vao_);
    glGenBuffers(1, &instance_buffer_);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instance_buffer_);
    glDeleteVertexArrays(1, &sky_vao_);
}

const std::vector<std::unique_ptr<GpuMesh>>& SceneRenderer::mesh_for(const engine::Mesh& mesh, int detail) {
    std::vector<float> key{static_cast<float>(mesh.primitive),
                           mesh.size.x,
                           mesh.size.y,
                           mesh.size.z,
                           mesh.radius,
                           mesh.height,
                           mesh.uv_scale.x,
                           mesh.uv_scale.y,
                           static_cast<float>(mesh.heightfield_columns),
                           mesh.width};
    // Terrain and road shapes come from their lists, so an edited list rebuilds them too.
    key.insert(key.end(), mesh.heights.begin(), mesh.heights.end());
    for (const glm::vec3& p : mesh.waypoints) key.insert(key.end(), {p.x, p.y, p.z});
    CachedMesh& cached = meshes_[{&mesh, detail}];
    if (cached.pieces.empty() || cached.key != key) {
        cached.pieces.clear();
        for (const MeshData& piece :
             split_into_tiles(build_mesh(mesh, detail == 0 ? MeshDetail::near : MeshDetail::far), tile_metres))
            cached.pieces.push_back(std::make_unique<GpuMesh>(piece));
        cached.key = std::move(key);
    }
    return cached.pieces;
}

void SceneRenderer::build_batches(const std::vector<Item>& items, std::vector<Batch>& out) {
    for (const Item& item : items) {
        if (!out.empty() && out.back().mesh == item.mesh && out.back().material == item.material &&
            out.back().lights == item.lights && out.back().features == item.features) {
            ++out.back().count;
            out.back().nearest = std::min(out.back().nearest, item.nearest);
        } else {
            out.push_back({item.mesh, item.material, item.lights, item.features,
                           instances_.size() * sizeof(InstanceData), 1, item.nearest, item.overlay});
        }
        instances_.push_back(item.instance);
    }
}

/// What one frame draws and from where.
struct SceneRenderer::Frame {
    /// The view's camera.
    const engine::Camera* camera = nullptr;
    /// Its matrices.
    glm::mat4 view{1.0f}, proj{1.0f}, view_proj{1.0f};
    /// Its position and view direction.
    glm::vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
    /// The sun, if live.
    const engine::Light* sun = nullptr;
    /// The direction its light travels.
    glm::vec3 sun_dir{0.0f, -1.0f, 0.0f};
    /// Whether the sun casts shadows this frame.
    bool shadows = false;
    /// The scene's look, and the sky's colour under it.
    const engine::RenderSettings* settings = nullptr;
    glm::vec3 sky_color{0.0f};
    /// What every surface of the scene computes: its fog and a grade that is not neutral.
    unsigned scene_features = 0;
    /// Whether the shadow map was aimed anew.
    bool re_aim = false;
    /// Point and spot lights; after choose_lights the ones that take the shader's slots.
    std::vector<const engine::Light*> local_lights;
    /// The live mesh renderers.
    std::vector<const engine::MeshRenderer*> renderers;
    /// What to draw.
    std::vector<Item> opaque, transparent, casters;
    /// The same in draw calls.
    std::vector<Batch> opaque_batches, transparent_batches, caster_batches;
};

void SceneRenderer::render(engine::World& world, glm::ivec2 size, unsigned framebuffer) {
    stats_ = {};
    frame_programs_ = 0;
    Frame f;
    collect(world, f);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    const glm::vec4 clear = f.camera ? f.camera->clear_color : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!f.camera || size.x <= 0 || size.y <= 0) return;

    const engine::RenderSettings& settings = world.render_settings();
    const engine::Material* sky = settings.skybox.get();
    f.settings = &settings;
    f.sky_color = sky ? glm::vec3(sky->color) : glm::vec3(clear);
    if (settings.fog) f.scene_features |= shaders::surface_feature::fog;
    if (glm::vec3(settings.tint) != glm::vec3(1.0f) || settings.contrast != 1.0f || settings.saturation != 1.0f)
        f.scene_features |= shaders::surface_feature::grade;
    look_through_camera(f, size);
    aim_shadows(f);
    choose_lights(f);
    gather(f, size);
    mark_shadow_receivers(f);
    batch(f);
    if (stats_.shadow_pass) {
        draw_shadows(f);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, size.x, size.y);
    }

    shadow_map_->bind_texture(shadow_unit);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles wind counter-clockwise seen from outside; the Z mirror of the view makes that
    // clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    draw_batches(f, f.opaque_batches);
    if (sky) draw_sky(f, f.sky_color);
    // Tracks on the ground before the see-through surfaces, which lie over them.
    marks_.draw(world, {f.view_proj, f.eye, settings.fog ? settings.fog_density : 0.0f});

    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    water_.begin(water_light(f, world));
    draw_batches(f, f.transparent_batches);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    particles_.draw(world, particle_view(f, world, size));
    stats_.particles = particles_.stats();
}

ParticleView SceneRenderer::particle_view(const Frame& f, engine::World& world, glm::ivec2 size) {
    const engine::RenderSettings& s = *f.settings;
    const glm::mat3 axes = glm::mat3_cast(f.camera->transform().rotation());
    // Lit halfway between facing up and facing down, as a puff in the air is.
    const SceneLighting lighting = scene_lighting(glm::vec3(s.ambient_color), f.sky_color);
    return {f.view_proj,
            f.eye,
            axes[0],
            axes[1],
            f.forward,
            static_cast<float>(size.y) * 0.5f * f.proj[1][1],
            f.sun_dir,
            f.sun ? light_radiance(*f.sun) : glm::vec3(0.0f),
            lighting.ambient_down + lighting.ambient_up * 0.5f,
            glm::vec3(s.fog_color),
            s.fog ? s.fog_density : 0.0f,
            glm::vec4(glm::vec3(s.tint), s.saturation),
            s.contrast,
            world.time().time()};
}

void SceneRenderer::collect(engine::World& world, Frame& f) {
    if (listed_.world != &world || listed_.version != world.live_version()) {
        listed_ = Listed{&world, world.live_version(), {}, {}, {}};
        for (engine::Component* c : world.components()) {
            if (!c || !c->is_live()) continue;
            if (auto* mr = engine::component_as<engine::MeshRenderer>(c))
                listed_.renderers.push_back(mr);
            else if (auto* cam = engine::component_as<engine::Camera>(c))
                listed_.cameras.push_back(cam);
            else if (auto* light = engine::component_as<engine::Light>(c))
                listed_.lights.push_back(light);
        }
    }
    f.renderers = listed_.renderers;
    // The highest depth wins; among equals the later one, which would draw on top.
    for (const engine::Camera* cam : listed_.cameras)
        if (!f.camera || cam->depth >= f.camera->depth) f.camera = cam;
    for (const engine::Light* light : listed_.lights)
        if (light->type != engine::LightType::directional) f.local_lights.push_back(light);
    const engine::RenderSettings& settings = world.render_settings();
    if (live_light(settings.sun.get()) && settings.sun->type == engine::LightType::directional)
        f.sun = settings.sun.get();
}

void SceneRenderer::look_through_camera(Frame& f, glm::ivec2 size) const {
    const engine::Transform& eye = f.camera->transform();
    f.eye = eye.position();
    f.forward = eye.forward();
    const glm::mat4 world_from_camera = glm::translate(glm::mat4(1.0f), f.eye) * glm::mat4_cast(eye.rotation());
    // The engine looks along +Z, GL's eye space along -Z: mirror Z after the inverse.
    f.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world_from_camera);
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const float near_clip = std::max(f.camera->near_clip, 0.01f);
    const float far_clip = std::max(f.camera->far_clip, near_clip + 0.1f);
    f.proj = glm::perspective(glm::radians(std::clamp(f.camera->field_of_view, 1.0f, 179.0f)), aspect, near_clip,
                              far_clip);
    f.view_proj = f.proj * f.view;
}

void SceneRenderer::aim_shadows(Frame& f) {
    // The sun's shadow map covers the ground the camera looks at, from a little behind it to a
    // few dozen metres ahead: the near part of the view, where shadows read. It stays aimed
    // while the view stays well inside it, so the static world's shadows need no redraw.
    f.sun_dir = f.sun ? glm::normalize(f.sun->transform().forward()) : glm::vec3(0, -1, 0);
    f.shadows = shadows_ && f.sun;
    const glm::vec3 focus = f.eye + f.forward * (shadow_radius * shadow_lead);
    f.re_aim = f.shadows && (!shadow_fresh_ || f.sun_dir != shadow_sun_dir_ ||
                             glm::distance(focus, shadow_focus_) > shadow_radius * shadow_slack);
    if (f.re_aim) {
        shadow_map_->aim(focus, f.sun_dir, shadow_radius);
        shadow_sun_dir_ = f.sun_dir;
        shadow_focus_ = focus;
    }
}

void SceneRenderer::choose_lights(Frame& f) const {
    // A light whose reach lies outside the view lights no pixel of it: it gives its slot to
    // one that does, and of those the nearest to the camera take the shader's slots.
    const Frustum view_volume(f.view_proj);
    std::erase_if(f.local_lights, [&](const engine::Light* l) {
        return !view_volume.touches(l->transform().position(), std::max(l->range, 0.01f));
    });
    std::sort(f.local_lights.begin(), f.local_lights.end(), [&](const engine::Light* a, const engine::Light* b) {
        return glm::distance(a->transform().position(), f.eye) < glm::distance(b->transform().position(), f.eye);
    });
    if (f.local_lights.size() > static_cast<size_t>(shaders::max_local_lights))
        f.local_lights.resize(static_cast<size_t>(shaders::max_local_lights));
}

void SceneRenderer::gather(Frame& f, glm::ivec2 size) {
    // Skip what neither the camera nor the shadow map can see.
    const Frustum view_volume(f.view_proj);
    const Frustum shadow_volume(shadow_map_->light_view_proj());
    // Screen pixels per metre at a distance of one metre, for choosing the detail level.
    const float pixels_per_unit = static_cast<float>(size.y) * 0.5f * f.proj[1][1];
    for (const engine::MeshRenderer* mr : f.renderers) {
        const engine::Mesh* mesh = mr->mesh.get();
        const engine::Material* material = mr->material.get();
        if (!mesh || !material) continue;
        const auto& pieces = mesh_for(*mesh, 0);
        const auto& coarse_pieces = mesh_for(*mesh, 1);
        const glm::mat4 model = mr->transform().local_to_world();
        const glm::mat3 linear(model);
        const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        const bool transparent_material =
            material->shader == engine::ShaderKind::transparent || WaterSurface::draws(*material);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const GpuMesh& gpu = *pieces[k];
            const GpuMesh& coarse = *coarse_pieces[std::min(k, coarse_pieces.size() - 1)];
            const glm::vec3 centre = glm::vec3(model * glm::vec4(gpu.bound_centre(), 1.0f));
            const float radius = gpu.bound_radius() * scale;
            const bool seen = view_volume.touches(centre, radius);
            const bool casts =
                f.shadows && mr->cast_shadows && !transparent_material && shadow_volume.touches(centre, radius);
            if (!seen && !casts) continue;
            const float distance2 = glm::dot(centre - f.eye, centre - f.eye);
            // The nearest point of its box, which orders a ground slab under the terrain after
            // the terrain even though their centres lie alike.
            const glm::vec3 half = glm::abs(linear[0]) * gpu.bound_half_size().x +
                                   glm::abs(linear[1]) * gpu.bound_half_size().y +
                                   glm::abs(linear[2]) * gpu.bound_half_size().z;
            const float nearest = glm::length(glm::max(glm::abs(f.eye - centre) - half, glm::vec3(0.0f)));
            // Shapes under a few dozen pixels across take the coarse mesh; so does the shadow map.
            const float radius_pixels = radius * pixels_per_unit / std::max(std::sqrt(distance2), 1e-3f);
            const bool small = radius_pixels < lod_pixels ||
                               3.14159265f * radius_pixels * radius_pixels <
                                   lod_pixels_per_triangle * static_cast<float>(gpu.triangle_count());
            const uint32_t lights = lights_reaching(f, centre, radius);
            Item item{small ? &coarse : &gpu,
                      material,
                      lights,
                      features_of(f, *mr, lights),
                      distance2,
                      nearest,
                      mesh->primitive == engine::MeshPrimitive::road,
                      centre,
                      radius,
                      {}};
            item.instance.model = model;
            item.instance.normal = glm::transpose(glm::inverse(linear));
            if (casts) {
                f.casters.push_back(item);
                f.casters.back().mesh = &coarse;
            }
            if (!seen) continue;
            (transparent_material ? f.transparent : f.opaque).push_back(item);
        }
    }
}

unsigned SceneRenderer::features_of(const Frame& f, const engine::MeshRenderer& mr, uint32_t lights) {
    namespace feature = shaders::surface_feature;
    const engine::Material& material = *mr.material;
    // Only the lit and transparent programs take light; sky-shaded meshes draw flat.
    const bool lit =
        material.shader == engine::ShaderKind::lit || material.shader == engine::ShaderKind::transparent;
    unsigned features = lit ? feature::lit : 0u;
    if (lit && lights) features |= feature::local_lights;
    // Kept for now; mark_shadow_receivers drops it where no caster's shadow can fall.
    if (lit && f.shadows && mr.receive_shadows) features |= feature::shadows;
    if (!material.blend_texture.empty()) features |= feature::blend;
    return features | f.scene_features;
}

void SceneRenderer::mark_shadow_receivers(Frame& f) const {
    if (!f.shadows) return;
    // Seen from the sun, the casters cover a rectangle and begin at a depth; a surface wholly
    // outside the rectangle, or wholly in front of the nearest caster, is never in shadow and
    // draws without the map's lookups, which are a large share of a lit pixel's cost.
    const glm::vec3 d = f.sun_dir;
    const glm::vec3 u =
        glm::normalize(glm::cross(d, std::abs(d.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 v = glm::cross(d, u);
    glm::vec2 lo(std::numeric_limits<float>::infinity());
    glm::vec2 hi(-std::numeric_limits<float>::infinity());
    float front = std::numeric_limits<float>::infinity();
    for (const Item& c : f.casters) {
        const glm::vec2 p(glm::dot(c.centre, u), glm::dot(c.centre, v));
        lo = glm::min(lo, p - c.radius);
        hi = glm::max(hi, p + c.radius);
        front = std::min(front, glm::dot(c.centre, d) - c.radius);
    }
    // Nor is a surface wholly off the map's square, where the lookup answers lit anyway: the far
    // ground of a tile the casters' rectangle reaches. The margin covers the lookup's step off
    // the surface along its normal.
    const glm::mat4& light = shadow_map_->light_view_proj();
    const float margin = shadow_map_->texel_metres() * shadow_normal_offset;
    for (std::vector<Item>* items : {&f.opaque, &f.transparent})
        for (Item& item : *items) {
            const glm::vec2 p(glm::dot(item.centre, u), glm::dot(item.centre, v));
            const glm::vec2 on_map = glm::abs(glm::vec2(light * glm::vec4(item.centre, 1.0f)));
            const bool off_map =
                glm::any(glm::greaterThan(on_map, glm::vec2(1.0f + (item.radius + margin) / shadow_radius)));
            const bool apart = off_map || glm::any(glm::lessThan(p + item.radius, lo)) ||
                               glm::any(glm::greaterThan(p - item.radius, hi)) ||
                               glm::dot(item.centre, d) + item.radius < front;
            if (apart) item.features &= ~shaders::surface_feature::shadows;
        }
}

uint32_t SceneRenderer::lights_reaching(const Frame& f, const glm::vec3& centre, float radius) {
    uint32_t mask = 0;
    for (size_t i = 0; i < f.local_lights.size(); ++i) {
        const engine::Light& l = *f.local_lights[i];
        const float reach = std::max(l.range, 0.01f) + radius;
        if (glm::dot(l.transform().position() - centre, l.transform().position() - centre) < reach * reach)
            mask |= 1u << i;
    }
    return mask;
}

void SceneRenderer::batch(Frame& f) {
    // Opaque batches go nearest first, and so do the instances within one, so hidden surfaces
    // fail the depth test before their shading is paid for.
    std::sort(f.opaque.begin(), f.opaque.end(), [](const Item& a, const Item& b) {
        return std::tie(a.mesh, a.material, a.lights, a.features, a.nearest) <
               std::tie(b.mesh, b.material, b.lights, b.features, b.nearest);
    });
    // Stable, so casters of one shape keep their order from frame to frame and compare pose by
    // pose with the map's record.
    std::stable_sort(f.casters.begin(), f.casters.end(),
                     [](const Item& a, const Item& b) { return a.mesh < b.mesh; });
    std::stable_sort(f.transparent.begin(), f.transparent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    instances_.clear();
    build_batches(f.opaque, f.opaque_batches);
    // Roads first: the ground tile under the camera is the nearest batch, and drawn before the
    // road it would be shaded in full only to be covered where the road lies.
    std::stable_sort(f.opaque_batches.begin(), f.opaque_batches.end(), [](const Batch& a, const Batch& b) {
        if (a.overlay != b.overlay) return a.overlay;
        return a.nearest < b.nearest;
    });
    build_batches(f.transparent, f.transparent_batches);

    // The map is redrawn when it moved, when other shapes cast into it, or when a caster moved
    // by more than a texel since it was drawn; motion redraws it at most every other frame (a
    // shadow a frame late does not show at driving speed, and the depth pass is a large share
    // of a software-rendered frame).
    caster_poses_.clear();
    for (const Item& c : f.casters) caster_poses_.push_back({c.mesh, c.instance.model});
    const float moved = f.shadows ? shadow_casters_.largest_move(caster_poses_) : 0.0f;
    stats_.shadow_pass = f.shadows && (f.re_aim || std::isinf(moved) ||
                                       (moved > shadow_map_->texel_metres() && (++shadow_frame_ & 1u) == 0u));
    shadow_fresh_ = f.shadows;
    if (stats_.shadow_pass) {
        shadow_casters_.record(caster_poses_);
        // The depth pass ignores materials and lights, so casters batch by mesh alone.
        for (Item& c : f.casters) {
            c.material = nullptr;
            c.lights = 0;
            c.features = 0;
        }
        build_batches(f.casters, f.caster_batches);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
                 instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::draw_shadows(const Frame& f) {
    shadow_map_->begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_->use();
    depth_->set("u_light_view_proj", shadow_map_->light_view_proj());
    for (const Batch& b : f.caster_batches) b.mesh->draw_instances(instance_buffer_, b.offset, b.count);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

ShaderProgram& SceneRenderer::surface_program(const Frame& f, unsigned features) {
    std::unique_ptr<ShaderProgram>& slot = surfaces_[features];
    // Built on first use: most scenes need a handful of the variants.
    if (!slot)
        slot = std::make_unique<ShaderProgram>("surface " + std::to_string(features),
                                               shaders::surface_vertex(features).c_str(),
                                               shaders::surface_fragment(features).c_str());
    slot->use();
    if (!(frame_programs_ & (uint64_t{1} << features))) {
        frame_programs_ |= uint64_t{1} << features;
        set_frame_uniforms(*slot, f);
        lights_uploaded_[features].reset();
    }
    return *slot;
}

void SceneRenderer::set_frame_uniforms(ShaderProgram& surface, const Frame& f) {
    const engine::RenderSettings& settings = *f.settings;
    const glm::vec3& sky_color = f.sky_color;
    surface.set("u_view_proj", f.view_proj);
    surface.set("u_shadow_texture_proj", shadow_map_->texture_view_proj());
    surface.set("u_shadow_offset", shadow_map_->texel_metres() * shadow_normal_offset);
    surface.set("u_camera_pos", f.eye);
    surface.set("u_sun_dir", f.sun_dir);
    surface.set("u_sun_color", f.sun ? light_radiance(*f.sun) : glm::vec3(0.0f));
    const SceneLighting lighting = scene_lighting(glm::vec3(settings.ambient_color), sky_color);
    surface.set("u_ambient_down", lighting.ambient_down);
    surface.set("u_ambient_up", lighting.ambient_up);
    // Level with the ground, towards the sun's far side; straight overhead, the fill has no side.
    const glm::vec3 level(f.sun_dir.x, 0.0f, f.sun_dir.z);
    surface.set("u_fill_dir", glm::length(level) > 1e-3f ? glm::normalize(level) * lighting.fill : glm::vec3(0.0f));
    // The shadow lookups' square: 1.2 texels a side, turned 18 degrees off the grid, which spreads
    // an edge over about three texels without blurring a post's shadow away.
    const float texel = 1.0f / static_cast<float>(shadow_map_->resolution());
    surface.set("u_shadow_taps", glm::vec4(1.0f, 0.33f, -0.33f, 1.0f) * (texel * 2.3f));
    surface.set("u_fog_color", glm::vec3(settings.fog_color));
    surface.set("u_fog_density", settings.fog_density);
    surface.set("u_texture", material_unit);
    surface.set("u_shadow_map", shadow_unit);
    // Every sampler on a unit of its own, even while unused: two kinds of sampler on one unit
    // fail the draw.
    surface.set("u_blend_texture", blend_unit);
    surface.set("u_grade", glm::vec4(glm::vec3(settings.tint), settings.saturation));
    surface.set("u_contrast", settings.contrast);
}

void SceneRenderer::upload_lights(ShaderProgram& surface, const Frame& f, uint32_t mask) {
    // The point lights take the first slots and the spot lights the rest: the shader's loop
    // over the points leaves the cone out.
    int slot = 0;
    int points = 0;
    for (const bool spots : {false, true}) {
        for (size_t i = 0; i < f.local_lights.size(); ++i) {
            const engine::Light& l = *f.local_lights[i];
            const bool spot = l.type == engine::LightType::spot;
            if (!(mask & (1u << i)) || spot != spots) continue;
            const float cos_half = std::cos(glm::radians(std::clamp(l.spot_angle, 1.0f, 179.0f) * 0.5f));
            const float range = std::max(l.range, 0.01f);
            // A cone reaches full strength a quarter of the way in from its edge.
            const float edge_fade = spot ? 4.0f / std::max(1.0f - cos_half, 1e-4f) : 1.0f;
            char name[32];
            std::snprintf(name, sizeof name, "u_light_pos[%d]", slot);
            surface.set(name, glm::vec4(l.transform().position(), 1.0f / (range * range)));
            std::snprintf(name, sizeof name, "u_light_color[%d]", slot);
            surface.set(name, glm::vec4(light_radiance(l), edge_fade));
            std::snprintf(name, sizeof name, "u_light_dir[%d]", slot);
            surface.set(name, spot ? glm::vec4(glm::normalize(l.transform().forward()), cos_half)
                                   : glm::vec4(0.0f, 0.0f, 0.0f, -1.0f));
            ++slot;
        }
        if (!spots) points = slot;
    }
    surface.set("u_point_count", points);
    surface.set("u_light_count", slot);
}

void SceneRenderer::draw_batches(const Frame& f, const std::vector<Batch>& batches) {
    // Each batch draws with the program of just the features it needs: batches out of every
    // light's reach without the light loop, the others with the loop over the lights that reach
    // them; ground no shadow reaches without the map.
    ShaderProgram* current = nullptr;
    std::optional<unsigned> current_features;
    const engine::Material* bound = nullptr;
    for (const Batch& b : batches) {
        if (WaterSurface::draws(*b.material)) {
            water_.draw(*b.material, *b.mesh, instance_buffer_, b.offset, b.count);
            // No surface program's set: the next surface batch binds its own again.
            current_features = ~0u;
            ++stats_.draw_calls;
            stats_.objects += b.count;
            stats_.triangles += b.mesh->triangle_count() * static_cast<size_t>(b.count);
            continue;
        }
        const unsigned features = shaders::surface_features_used(b.features);
        if (features != current_features) {
            current_features = features;
            current = &surface_program(f, features);
            bound = nullptr;
        }
        std::optional<uint32_t>& uploaded = lights_uploaded_[features];
        if ((features & shaders::surface_feature::local_lights) && uploaded != b.lights) {
            upload_lights(*current, f, b.lights);
            uploaded = b.lights;
        }
        if (b.material != bound) {
            bound = b.material;
            current->set("u_color", b.material->color);
            current->set("u_gloss", b.material->gloss);
            current->set("u_sheen", b.material->sheen);
            textures_.get(b.material->texture).bind(material_unit);
            set_blend(*current, *b.material);
        }
        b.mesh->draw_instances(instance_buffer_, b.offset, b.count);
        ++stats_.draw_calls;
        if (flush_every_ > 0 && stats_.draw_calls % flush_every_ == 0) glFlush();
        stats_.objects += b.count;
        stats_.triangles += b.mesh->triangle_count() * static_cast<size_t>(b.count);
    }
}

void SceneRenderer::set_blend(ShaderProgram& surface, const engine::Material& material) {
    if (material.blend_texture.empty()) return;
    // Each ramp as a rate and an offset, one multiply-add in the shader.
    const glm::vec4& b = material.blend;
    surface.set("u_blend_ramp", glm::vec4(engine::blend_ramp(b.x, b.y), engine::blend_ramp(b.z, b.w)));
    surface.set("u_blend_scale", material.blend_scale);
    textures_.get(material.blend_texture).bind(blend_unit);
}

WaterLight SceneRenderer::water_light(const Frame& f, engine::World& world) const {
    const engine::RenderSettings& settings = *f.settings;
    const SceneLighting lighting = scene_lighting(glm::vec3(settings.ambient_color), f.sky_color);
    WaterLight w;
    w.view_proj = f.view_proj;
    w.eye = f.eye;
    w.sun_dir = f.sun_dir;
    w.sun_color = f.sun ? light_radiance(*f.sun) : glm::vec3(0.0f);
    w.ambient = lighting.ambient_down + lighting.ambient_up;
    w.sky = f.sky_color;
    w.horizon = sky_horizon(f.sky_color);
    w.fog_color = glm::vec3(settings.fog_color);
    w.fog_density = settings.fog ? settings.fog_density : 0.0f;
    w.grade = glm::vec4(glm::vec3(settings.tint), settings.saturation);
    w.contrast = settings.contrast;
    // Wrapped, so a long session keeps the float's precision for the waves' phase.
    w.seconds = static_cast<float>(std::fmod(world.time().time(), 3600.0));
    return w;
}

void SceneRenderer::draw_sky(const Frame& f, const glm::vec3& sky_color) {
    // The sky after the opaque surfaces, only where nothing was drawn (at the far plane), so
    // the ground in front of it costs no sky shading.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Stars under a sky this dark, fading in as it darkens.
    const float brightness = luminance(sky_color);
    ShaderProgram& program = brightness < 0.2f ? *starry_sky_ : *sky_;
    const glm::vec3 horizon = sky_horizon(sky_color);
    program.use();
    program.set("u_inv_view_proj", glm::inverse(f.view_proj));
    program.set("u_camera_pos", f.eye);
    program.set("u_sky_color", sky_color);
    program.set("u_horizon_color", horizon);
    program.set("u_ground_color", horizon * 0.55f);
    program.set("u_star_strength", 1.0f - brightness * 5.0f);
    program.set("u_sun_dir", f.sun_dir);
    program.set("u_sun_color", f.sun ? light_radiance(*f.sun) : glm::vec3(0.0f));
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace sdl_gl
