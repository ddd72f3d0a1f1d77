#pragma once
#include <map>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ref.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"

namespace bullet {

class BulletPhysics;

/// Bullet's raycast vehicle under the game's chassis bodies. A vehicle follows its chassis:
/// when the body is rebuilt (kinematic switch, deactivation) the wheels are put under the new one.
class BulletVehicles final : public engine::RaycastVehicles {
  public:
    /// Vehicles of that physics world.
    explicit BulletVehicles(BulletPhysics& physics) : physics_(physics) {}
    /// Takes every vehicle out of the world.
    ~BulletVehicles() override;

    /// Registers the wheels; they are attached at the next step.
    int add(engine::Rigidbody& chassis, const engine::VehicleSetup& setup) override;
    /// Takes the wheels away.
    void remove(int id) override;
    /// Stores the inputs for the next step.
    void set_controls(int id, const engine::VehicleControls& controls) override;
    /// Stores what the ground gives one wheel from the next step on.
    void set_wheel_grip(int id, size_t wheel, const engine::WheelGrip& grip) override;
    /// Speed, ground contact and wheel positions after the last step.
    engine::VehicleState state(int id) const override;
    /// The same, copied into lists that keep their room.
    void read_state(int id, engine::VehicleState& into) const override;

    /// Attaches, detaches and drives the vehicles before a step.
    void before_step();
    /// Reads the vehicles' state after a step.
    void after_step();
    /// Takes every vehicle out of the world and forgets them.
    void clear();
    /// Takes a vehicle off a body that is about to go.
    void body_going(btRigidBody* body);

  private:
    /// One vehicle.
    struct Vehicle {
        /// The chassis body component.
        engine::Ref<engine::Rigidbody> chassis;
        /// Wheels and ride.
        engine::VehicleSetup setup;
        /// Inputs for the next step.
        engine::VehicleControls controls;
        /// What the ground gives each wheel, in setup order.
        std::vector<engine::WheelGrip> grip;
        /// Each wheel's suspension force in the last step, newtons; 0 in the air.
        std::vector<btScalar> load;
        /// The Bullet body it is attached to, or nullptr.
        btRigidBody* body = nullptr;
        /// Bullet's ray caster.
        std::unique_ptr<btVehicleRaycaster> raycaster;
        /// Bullet's vehicle.
        std::unique_ptr<btRaycastVehicle> vehicle;
        /// State as of the last step.
        engine::VehicleState state;
    };
    /// Builds the Bullet vehicle on `body`.
    void attach(Vehicle& v, btRigidBody* body);
    /// Takes the Bullet vehicle out of the world.
    void detach(Vehicle& v);
    /// Hands each wheel its ground's grip and pushes back on the body where the ground drags.
    static void apply_ground(Vehicle& v);

    /// The physics world the chassis bodies live in.
    BulletPhysics& physics_;
    /// Vehicles by id, in the order they were added.
    std::map<int, Vehicle> vehicles_;
    /// The next id.
    int next_id_ = 1;
};

} // namespace bullet
