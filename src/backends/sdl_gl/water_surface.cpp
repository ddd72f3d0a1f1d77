/*
 * Draws water and ice batches with one lazily built program per kind. The caller hands over the
 * light once through begin, then each draw picks a program by the material's shader, uploads that
 * light if the program lacks it, and issues the instances.
 */
#include "backends/sdl_gl/water_surface.h"

#include "backends/sdl_gl/water_shader.h"
#include "engine/render/material.h"

namespace sdl_gl {

bool WaterSurface::draws(const engine::Material& material) {
    return material.shader == engine::ShaderKind::water || material.shader == engine::ShaderKind::ice;
}

// Clearing both flags makes each program take the new light at its next use; skipping this call
// would leave the old view and time in place.
void WaterSurface::begin(const WaterLight& light) {
    light_ = light;
    water_lit_ = ice_lit_ = false;
}

ShaderProgram& WaterSurface::program(bool ice) {
    std::unique_ptr<ShaderProgram>& slot = ice ? ice_ : water_;
    bool& lit = ice ? ice_lit_ : water_lit_;
    // Built on first use: most scenes have one kind of water, the menus none.
    if (!slot)
        slot = std::make_unique<ShaderProgram>(ice ? "ice" : "water", shaders::water_vertex,
                                               (ice ? shaders::ice_fragment() : shaders::water_fragment()).c_str());
    slot->use();
    // Uniforms persist in a program between draws, so later batches skip this upload.
    if (!lit) {
        lit = true;
        ShaderProgram& p = *slot;
        p.set("u_view_proj", light_.view_proj);
        p.set("u_camera_pos", light_.eye);
        p.set("u_sun_dir", light_.sun_dir);
        p.set("u_sun_color", light_.sun_color);
        p.set("u_ambient", light_.ambient);
        p.set("u_sky_color", light_.sky);
        p.set("u_horizon_color", light_.horizon);
        p.set("u_fog_color", light_.fog_color);
        p.set("u_fog_density", light_.fog_density);
        p.set("u_grade", light_.grade);
        p.set("u_contrast", light_.contrast);
        p.set("u_time", light_.seconds);
    }
    return *slot;
}

void WaterSurface::draw(const engine::Material& material, const GpuMesh& mesh, unsigned instance_buffer,
                        size_t offset, int count) {
    ShaderProgram& p = program(material.shader == engine::ShaderKind::ice);
    // Set on every draw, since materials of one kind share the program.
    p.set("u_color", material.color);
    mesh.draw_instances(instance_buffer, offset, count);
}

} // namespace sdl_gl
