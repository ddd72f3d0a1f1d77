#pragma once
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_info.h"

#include "vehicle/wheel_contacts.h"

namespace vehicle {

class VehicleController;

/// The sound of the vehicle it sits on (beside its VehicleController): an engine note in two
/// layers whose pitch follows the engine's speed through the gears (an idle burble that gives way
/// to a rasping load layer as the throttle opens), the tyres rolling on loose ground in the sound
/// of that ground (gravel, snow, sand, mud: each wheel adds to its own ground's loop), a skid
/// while the tyres slip or the body slides, the wind rising with speed, a thud on landing from a
/// jump and a knock on a hard hit. It only sets the pitch and volume of its sources, and starts and
/// stops the loops it owns; the listener volume (the game's sound setting) applies on top, and a
/// source switched off elsewhere (the P key on the engine) stays off.
class VehicleSound : public engine::Component {
  public:
    /// The engine's idle layer, playing on its own (its pitch and volume are set here).
    engine::Ref<engine::AudioSource> engine;
    /// The engine's load layer, played at the idle layer's pitch while that plays; the throttle
    /// fades it in. None: the idle layer alone.
    engine::Ref<engine::AudioSource> engine_load;
    /// The loose-ground crunch loop (gravel, and any ground whose own loop is missing); played
    /// while rolling on loose ground.
    engine::Ref<engine::AudioSource> tyres;
    /// The loops of snow, sand and mud under the tyres.
    engine::Ref<engine::AudioSource> snow_tyres;
    engine::Ref<engine::AudioSource> sand_tyres;
    engine::Ref<engine::AudioSource> mud_tyres;
    /// The skid loop; played while the tyres slip.
    engine::Ref<engine::AudioSource> skid;
    /// The one-shot knock of a hard hit.
    engine::Ref<engine::AudioSource> knock;
    /// The wind loop; played from `wind_from_kmh` on.
    engine::Ref<engine::AudioSource> wind;
    /// The one-shot thud of landing after `landing_air_time` in the air.
    engine::Ref<engine::AudioSource> landing;
    /// Engine pitch at idle.
    float idle_pitch = 0.8f;
    /// Engine pitch at the limiter.
    float redline_pitch = 2.3f;
    /// Engine volume idling with no throttle.
    float idle_volume = 0.22f;
    /// Engine volume at the limiter under full throttle.
    float full_volume = 0.5f;
    /// Load layer volume at the limiter under full throttle.
    float load_volume = 0.45f;
    /// Crunch volume at speed on loose ground.
    float tyre_volume = 0.35f;
    /// Skid volume at a full slide.
    float skid_volume = 0.5f;
    /// Slip (0 to 1) at which the skid starts; it stops again below half of it.
    float skid_from = 0.35f;
    /// Speed lost in one physics step (m/s) that makes a hit hard enough to knock.
    float knock_speed = 2.5f;
    /// Knock volume of a hit four times as hard as `knock_speed`.
    float knock_volume = 0.9f;
    /// Speed where the wind starts to be heard, km/h.
    float wind_from_kmh = 20.0f;
    /// Wind volume at the top speed.
    float wind_volume = 0.3f;
    /// Time with no wheel on the ground that makes touching down a landing, s.
    float landing_air_time = 0.35f;
    /// Landing volume of a fall at 6 m/s or more.
    float landing_volume = 0.9f;

    /// The engine speed the note plays now, 0 at idle to 1 at the limiter.
    float engine_speed() const { return revs_; }
    /// The strongest slip of a wheel on the ground now, 0 to 1.
    float slip() const { return slip_; }
    /// How far the throttle has opened the load layer, 0 to 1.
    float load() const { return load_; }

    /// Finds the controller and the body beside it.
    void start() override;
    /// Notes the body's speed before each step, to tell how hard a hit was.
    void fixed_update() override;
    /// Sets the sources from the last step.
    void update() override;
    /// Knocks when the hit took away at least `knock_speed` in one step.
    void on_collision_enter(const engine::Collision& collision) override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = VehicleSound;
        return std::tuple{engine::field("engine", &C::engine),
                          engine::field("engine_load", &C::engine_load),
                          engine::field("tyres", &C::tyres),
                          engine::field("snow_tyres", &C::snow_tyres),
                          engine::field("sand_tyres", &C::sand_tyres),
                          engine::field("mud_tyres", &C::mud_tyres),
                          engine::field("skid", &C::skid),
                          engine::field("knock", &C::knock),
                          engine::field("wind", &C::wind),
                          engine::field("landing", &C::landing),
                          engine::field("idle_pitch", &C::idle_pitch),
                          engine::field("redline_pitch", &C::redline_pitch),
                          engine::field("idle_volume", &C::idle_volume),
                          engine::field("full_volume", &C::full_volume),
                          engine::field("load_volume", &C::load_volume),
                          engine::field("tyre_volume", &C::tyre_volume),
                          engine::field("skid_volume", &C::skid_volume),
                          engine::field("skid_from", &C::skid_from),
                          engine::field("knock_speed", &C::knock_speed),
                          engine::field("knock_volume", &C::knock_volume),
                          engine::field("wind_from_kmh", &C::wind_from_kmh),
                          engine::field("wind_volume", &C::wind_volume),
                          engine::field("landing_air_time", &C::landing_air_time),
                          engine::field("landing_volume", &C::landing_volume)};
    }

  private:
    /// Starts or stops a loop owned here; a source switched off elsewhere is left alone.
    static void keep_looping(engine::AudioSource* source, bool wanted);
    /// The engine's two layers.
    void sound_engine(float speed, float throttle, int grounded, float dt);
    /// Each ground's tyre loop at the share of the wheels rolling on it.
    void sound_tyres(float speed);
    /// The wind of speed, and the thud when the wheels touch down after a jump.
    void sound_air(float speed, int grounded, float dt);

    /// The wheels of the last update, kept to be refilled.
    std::vector<WheelContact> wheels_;
    /// The controller beside it.
    engine::Ref<VehicleController> controller_;
    /// The rigid body beside it, if any.
    engine::Ref<engine::Rigidbody> body_;
    /// The engine speed the note has reached (it follows the drive's at a finite rate).
    float revs_ = 0.0f;
    /// The slip of the last update.
    float slip_ = 0.0f;
    /// The throttle as the load layer has followed it.
    float load_ = 0.0f;
    /// How long no wheel has been on the ground, s.
    float air_time_ = 0.0f;
    /// The fastest fall of this time in the air, m/s.
    float fall_speed_ = 0.0f;
    /// The body's velocity before the step now being taken.
    glm::vec3 velocity_before_{0.0f};
    /// Game time of the last knock, so one crash rattling on several parts knocks once.
    double knocked_at_ = -1.0;
};

} // namespace vehicle
