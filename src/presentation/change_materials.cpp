/*
 * Reads the day flag once at start and takes one of two mirrored branches, which set the sky,
 * lights, terrain, track, rocks, ring and night objects. Both write to the same target materials,
 * so a property set in one branch must also be set in the other, or the previous dressing would
 * show through.
 */
#include "presentation/change_materials.h"

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "menus/main_mode.h"

namespace presentation {

namespace {
// Only the shader and the main colour pass over: the target keeps its texture.
void copy_look(engine::Material& target, const engine::Material& source) {
    target.shader = source.shader;
    target.color = source.color;
}
} // namespace

void ChangeMaterials::start() {
    isDay = menus::MainMode::isDay;
    if (isDay) {
        light_sky(daySky, *sun, *moon);
        terrain->set_material(t_mat_day);
        for (int k = 0; k < track_maat_day.size(); ++k) copy_look(*traack_mat_night[k], *track_maat_day[k]);
        for (int k = 0; k < original_mat_rock.size(); ++k) copy_look(*night_Mat_rock[k], *day_mat_rock[k]);
        ring_night->shader = ring_day->shader;
        show_night_objects(false);
    } else {
        // Sun and moon swap roles here: the light on the moon object becomes the render settings'
        // sun.
        light_sky(nightSky, *moon, *sun);
        terrain->set_material(t_mat_night);
        // The target list sets the length at night, so original_mat needs at least as many
        // entries; by day the source list sets it.
        for (int k = 0; k < traack_mat_night.size(); ++k) copy_look(*traack_mat_night[k], *original_mat[k]);
        for (int k = 0; k < original_mat_rock.size(); ++k) copy_look(*night_Mat_rock[k], *original_mat_rock[k]);
        ring_night->shader = ring_original->shader;
        show_night_objects(true);
    }
}

void ChangeMaterials::light_sky(const engine::Ref<engine::Material>& sky, engine::GameObject& shown,
                                engine::GameObject& hidden) {
    engine::RenderSettings& settings = world().render_settings();
    settings.skybox = sky;
    shown.set_active(true);
    hidden.set_active(false);
    settings.sun = engine::Ref<engine::Light>(shown.require_component<engine::Light>());
}

void ChangeMaterials::show_night_objects(bool night) {
    nightAssets->set_active(night);
    jeep1Light->set_active(night);
    jeep2Light->set_active(night);
    jeep3Light->set_active(night);
}

} // namespace presentation
