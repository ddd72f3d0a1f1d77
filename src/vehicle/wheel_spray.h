#pragma once
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"
#include "engine/render/particle_set.h"

#include "vehicle/wheel_contacts.h"

namespace vehicle {

class VehicleController;

/// Dust, mud or snow thrown up behind the wheels of the vehicle it sits on (beside its
/// VehicleController) while they spin or slide on loose ground, and a lighter trail at speed.
/// The puffs are soft sprites of one particle set on an object at the scene's root, made at the
/// first puff, so they stay where they were thrown as the vehicle drives on; each fades in,
/// spreads as it thins and ends at nothing (puff_look). The puffs kept grow only as far as the
/// puffs in the air at once ask and never past `max_particles`, the oldest puff then making way
/// for a new one. Each puff takes the colour of the ground it came from (its GroundSurface's
/// spray), else `material`'s.
class WheelSpray : public engine::Component {
  public:
    /// The puff's colour where the ground names none (a transparent material's).
    engine::Ref<engine::Material> material;
    /// Puffs alive at most; kept within 1..hard_cap.
    int max_particles = 96;
    /// Puffs a second from one wheel slipping fully.
    float rate = 60.0f;
    /// Puffs a second from one rear wheel rolling on loose ground at full trail speed.
    float trail_rate = 6.0f;
    /// Seconds a puff lives.
    float lifetime = 1.2f;
    /// Diameter of a puff as it leaves the wheel, metres; it spreads as it rises and thins.
    float size = 0.7f;

    /// The most puffs any spray keeps, whatever the scene asks.
    static constexpr int hard_cap = 400;

    /// Puffs in the air now.
    int live_particles() const;
    /// Puffs thrown since the scene started.
    long long emitted() const { return emitted_; }
    /// Puffs kept, in the air or spent, as far as the spray has grown.
    int kept_particles() const { return static_cast<int>(particles_.size()); }
    /// The sprites drawn this frame, one per puff in the air (none before the first puff).
    const std::vector<engine::Sprite>& sprites() const;

    /// Throws one puff of water from `at`, where a wheel cuts a water surface, in `look` (empty:
    /// `material`); it flies like the ground's spray.
    void splash(const glm::vec3& at, engine::Material* look);

    /// Finds the controller beside it.
    void start() override;
    /// Throws new puffs, moves the ones in the air and redraws them.
    void update() override;
    /// Puffs in the air vanish with the vehicle (a pause, a failed level).
    void on_disable() override;
    /// The sprites' object goes with the spray.
    void on_destroy() override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = WheelSpray;
        return std::tuple{
            engine::field("material", &C::material), engine::field("max_particles", &C::max_particles),
            engine::field("rate", &C::rate),         engine::field("trail_rate", &C::trail_rate),
            engine::field("lifetime", &C::lifetime), engine::field("size", &C::size)};
    }

  private:
    /// One puff.
    struct Particle {
        /// Where it is.
        glm::vec3 position{0.0f};
        /// How it moves, m/s.
        glm::vec3 velocity{0.0f};
        /// Seconds since it was thrown; at or past `life` it is gone.
        float age = 0.0f;
        /// Its own lifetime.
        float life = 0.0f;
        /// Its ground's colour, a little lighter or darker than the next puff's.
        glm::vec4 color{1.0f};
        /// Its own share of the thrown size.
        float size = 1.0f;
    };
    /// The slot for a new puff: a spent one, a new one while the puffs kept may grow, else the oldest.
    size_t slot();
    /// Throws one puff from a wheel's contact point with the ground's look.
    void emit(const glm::vec3& at, const glm::vec3& back, float speed_ms, engine::Material* look);
    /// Writes the sprites of the puffs in the air.
    void show();

    /// The wheels of the last update, kept to be refilled.
    std::vector<WheelContact> wheels_;
    /// The controller beside it.
    engine::Ref<VehicleController> controller_;
    /// The rigid body beside it, if any.
    engine::Ref<engine::Rigidbody> body_;
    /// The puffs kept.
    std::vector<Particle> particles_;
    /// The object at the scene's root that holds the sprites, once made.
    engine::Ref<engine::GameObject> root_;
    /// Its sprites.
    engine::Ref<engine::ParticleSet> set_;
    /// The oldest puff once no more may be kept.
    size_t next_ = 0;
    /// Each wheel's share of a puff still to throw.
    std::vector<float> owed_;
    /// Puffs thrown so far.
    long long emitted_ = 0;
    /// The same seed every run, so two runs throw the same puffs.
    std::minstd_rand random_{20261224u};
};

} // namespace vehicle
