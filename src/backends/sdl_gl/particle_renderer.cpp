#include "backends/sdl_gl/particle_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "backends/sdl_gl/gl.h"
#include "backends/sdl_gl/particle_shaders.h"
#include "engine/core/component_cast.h"
#include "engine/core/world.h"
#include "engine/render/weather.h"

namespace sdl_gl {

// The sprite's centre and size are read as one four-wide attribute.
static_assert(offsetof(engine::Sprite, size) == offsetof(engine::Sprite, position) + 3 * sizeof(float));

namespace {

/// How each kind of weather draws: how far it sways, its sprites' smallest size on screen and
/// how near the eye they fade out, metres. Mist banks are metres across and would fill the
/// screen as the camera passes through them; a flake or a grain is gone within an arm's length.
struct WeatherLook {
    float sway;
    float min_pixels;
    float near;
};

WeatherLook look_of(engine::WeatherKind kind) {
    switch (kind) {
    case engine::WeatherKind::snow: return {0.35f, 2.5f, 0.8f};
    case engine::WeatherKind::sand: return {0.0f, 1.5f, 0.8f};
    case engine::WeatherKind::mist: return {0.0f, 0.0f, 14.0f};
    case engine::WeatherKind::none: break;
    }
    return {0.0f, 0.0f, 0.0f};
}

} // namespace

ParticleRenderer::ParticleRenderer()
    : sprites_(std::make_unique<ShaderProgram>("sprites", shaders::sprite_vertex, shaders::sprite_fragment)),
      weather_(std::make_unique<ShaderProgram>("weather", shaders::weather_vertex, shaders::sprite_fragment)) {
    glGenBuffers(1, &instance_buffer_);
    glGenVertexArrays(1, &sprite_vao_);
    glGenVertexArrays(1, &weather_vao_);
    glBindVertexArray(sprite_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(engine::Sprite));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::Sprite, position)));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::Sprite, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteVertexArrays(1, &weather_vao_);
    glDeleteVertexArrays(1, &sprite_vao_);
    glDeleteBuffers(1, &instance_buffer_);
}

void ParticleRenderer::list(const engine::World& world) {
    if (world_ == &world && version_ == world.live_version()) return;
    world_ = &world;
    version_ = world.live_version();
    sets_.clear();
    weathers_.clear();
    for (engine::Component* c : world.components()) {
        if (!c || !c->is_live()) continue;
        if (auto* set = engine::component_as<engine::ParticleSet>(c))
            sets_.push_back(set);
        else if (auto* weather = engine::component_as<engine::Weather>(c))
            weathers_.push_back(weather);
    }
}

void ParticleRenderer::set_view(ShaderProgram& program, const ParticleView& view) {
    program.use();
    program.set("u_view_proj", view.view_proj);
    program.set("u_camera_pos", view.eye);
    program.set("u_camera_right", view.right);
    program.set("u_camera_up", view.up);
    program.set("u_sun_dir", view.sun_dir);
    program.set("u_sun_color", view.sun_color);
    program.set("u_ambient", view.ambient);
    program.set("u_fog_color", view.fog_color);
    program.set("u_fog_density", view.fog_density);
    program.set("u_grade", view.grade);
    program.set("u_contrast", view.contrast);
}

void ParticleRenderer::draw(const engine::World& world, const ParticleView& view) {
    stats_ = {};
    list(world);
    // Behind the camera nothing shows; the rest goes farthest first, so nearer puffs blend over.
    drawn_.clear();
    order_.clear();
    for (const engine::ParticleSet* set : sets_)
        for (const engine::Sprite& s : set->sprites) {
            const glm::vec3 d = s.position - view.eye;
            if (s.color.a <= 0.0f || s.size <= 0.0f || glm::dot(d, view.forward) < -s.size) continue;
            order_.emplace_back(glm::dot(d, d), drawn_.size());
            drawn_.push_back(s);
        }
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // The weather first: mist lies farther off than the puffs about the wheels.
    for (const engine::Weather* w : weathers_) draw_weather(*w, view);

    if (!order_.empty()) {
        sorted_.clear();
        for (const auto& [distance, k] : order_) sorted_.push_back(drawn_[k]);
        drawn_.swap(sorted_);
        set_view(*sprites_, view);
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn_.size() * sizeof(engine::Sprite)),
                     drawn_.data(), GL_STREAM_DRAW);
        glBindVertexArray(sprite_vao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(drawn_.size()));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        ++stats_.draw_calls;
        stats_.sprites = static_cast<int>(drawn_.size());
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ParticleRenderer::draw_weather(const engine::Weather& w, const ParticleView& view) {
    const int count = std::clamp(w.count, 0, engine::Weather::max_count);
    const glm::vec3 area = glm::max(w.area, glm::vec3(0.1f));
    if (w.kind == engine::WeatherKind::none || count == 0 || w.color.a <= 0.0f || w.size <= 0.0f) return;
    const WeatherLook look = look_of(w.kind);
    // Mist lies at its height in the world; the rest fills the air about the camera.
    glm::vec3 middle = view.eye + glm::vec3(0.0f, w.height, 0.0f);
    if (w.kind == engine::WeatherKind::mist) middle.y = w.height;
    // The drift so far, wrapped into the box in double precision, so an hour's snowfall stays exact.
    glm::vec3 offset;
    for (int i = 0; i < 3; ++i)
        offset[i] = static_cast<float>(std::fmod(static_cast<double>(w.drift[i]) * view.time, area[i]));
    const float half = w.size * 0.5f;
    glm::vec3 ax = view.right * half;
    glm::vec3 ay = view.up * half;
    const bool flat = w.kind == engine::WeatherKind::mist;
    if (flat) {
        // Banks of mist lie flat, seen from above as they lie in the valley.
        ax = glm::vec3(half, 0.0f, 0.0f);
        ay = glm::vec3(0.0f, 0.0f, half);
    } else if (w.kind == engine::WeatherKind::sand) {
        // A grain blown along the ground streaks along the wind, four times its width.
        glm::vec3 along(w.drift.x, 0.0f, w.drift.z);
        if (glm::length(along) > 1e-3f) {
            along = glm::normalize(along);
            glm::vec3 across = glm::cross(along, view.forward);
            across = glm::length(across) > 1e-3f ? glm::normalize(glm::cross(across, along)) : view.up;
            ax = along * (half * 4.0f);
            ay = across * half;
        }
    }
    set_view(*weather_, view);
    weather_->set("u_box_min", middle - area * 0.5f);
    weather_->set("u_area", area);
    weather_->set("u_offset", offset);
    weather_->set("u_axis_x", ax);
    weather_->set("u_axis_y", ay);
    weather_->set("u_sway", look.sway);
    weather_->set("u_time", static_cast<float>(std::fmod(view.time, 3600.0)));
    weather_->set("u_color", w.color);
    weather_->set("u_pixels_per_metre", view.pixels_per_metre);
    weather_->set("u_min_pixels", look.min_pixels);
    weather_->set("u_near", look.near);
    weather_->set("u_flat", flat ? 1.0f : 0.0f);
    glBindVertexArray(weather_vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glBindVertexArray(0);
    ++stats_.draw_calls;
    stats_.weather_sprites += count;
}

} // namespace sdl_gl
