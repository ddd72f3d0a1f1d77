#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace presentation {

/// Dresses a driving scene for day or night when it starts: sky, sun or moon, terrain, track,
/// rock and ring materials, the night-only objects and the vehicles' lights. The track, rock
/// and ring targets are shared materials changed in place, so each start rewrites them fully
/// from its sources and nothing of the last dressing stays behind.
class ChangeMaterials : public engine::Component {
  public:
    /// The day flag as the scene started; set from the mode screen's flag, not from scene data.
    bool isDay = false;
    /// The terrain's renderer.
    engine::Ref<engine::MeshRenderer> terrain;
    /// Terrain by day.
    engine::Ref<engine::Material> t_mat_day;
    /// Terrain by night.
    engine::Ref<engine::Material> t_mat_night;
    /// Track look by night (sources).
    engine::List<engine::Ref<engine::Material>> original_mat;
    /// Track look by day (sources).
    engine::List<engine::Ref<engine::Material>> track_maat_day;
    /// The track materials the scene's renderers use (targets).
    engine::List<engine::Ref<engine::Material>> traack_mat_night;
    /// Rock look by night (sources); its length sets the rock loop by day and by night.
    engine::List<engine::Ref<engine::Material>> original_mat_rock;
    /// The rock materials the scene uses (targets).
    engine::List<engine::Ref<engine::Material>> night_Mat_rock;
    /// Rock look by day (sources).
    engine::List<engine::Ref<engine::Material>> day_mat_rock;
    /// Ring shader by night (source).
    engine::Ref<engine::Material> ring_original;
    /// The ring material the checkpoint rings use (target; only its shader changes).
    engine::Ref<engine::Material> ring_night;
    /// Ring shader by day (source).
    engine::Ref<engine::Material> ring_day;
    /// Sky by day.
    engine::Ref<engine::Material> daySky;
    /// Sky by night.
    engine::Ref<engine::Material> nightSky;
    /// Carries the daylight.
    engine::Ref<engine::GameObject> sun;
    /// Carries the night light.
    engine::Ref<engine::GameObject> moon;
    /// Objects shown only at night (lamps and their lights).
    engine::Ref<engine::GameObject> nightAssets;
    /// The first vehicle's headlights.
    engine::Ref<engine::GameObject> jeep1Light;
    /// The second vehicle's headlights.
    engine::Ref<engine::GameObject> jeep2Light;
    /// The third vehicle's headlights.
    engine::Ref<engine::GameObject> jeep3Light;

    /// The day or night dressing, once.
    void start() override;

    /// Scene fields, in the order the scene editor lists them.
    static constexpr auto fields() {
        using C = ChangeMaterials;
        using engine::field;
        return std::tuple{
            field("isDay", &C::isDay),
            field("terrain", &C::terrain),
            field("t_mat_day", &C::t_mat_day),
            field("t_mat_night", &C::t_mat_night),
            field("original_mat", &C::original_mat),
            field("track_maat_day", &C::track_maat_day),
            field("traack_mat_night", &C::traack_mat_night),
            field("original_mat_rock", &C::original_mat_rock),
            field("night_Mat_rock", &C::night_Mat_rock),
            field("day_mat_rock", &C::day_mat_rock),
            field("ring_original", &C::ring_original),
            field("ring_night", &C::ring_night),
            field("ring_day", &C::ring_day),
            field("daySky", &C::daySky),
            field("nightSky", &C::nightSky),
            field("sun", &C::sun),
            field("moon", &C::moon),
            field("nightAssets", &C::nightAssets),
            field("jeep1Light", &C::jeep1Light),
            field("jeep2Light", &C::jeep2Light),
            field("jeep3Light", &C::jeep3Light),
        };
    }

  private:
    /// Puts up `sky`, shows `shown`, hides `hidden` and makes the light on `shown` the sun.
    void light_sky(const engine::Ref<engine::Material>& sky, engine::GameObject& shown, engine::GameObject& hidden);
    /// Shows or hides the night-only objects and the three vehicles' lights.
    void show_night_objects(bool night);
};

} // namespace presentation
