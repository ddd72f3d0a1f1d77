#pragma once
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "backends/bullet/body_entry.h"
#include "backends/bullet/bullet_vehicles.h"
#include "engine/physics/physics_world.h"

namespace bullet {

/// The game's physics on Bullet: rigid bodies, solid and trigger colliders, the kinematic
/// switch and raycast vehicles. Components report their changes; the pose of every body is
/// compared with the pose last written before each step, so a game that moves a transform
/// (a spawn point, a kinematic stone) is followed without telling anyone.
class BulletPhysics final : public engine::PhysicsWorld {
  public:
    /// An empty world with the usual gravity.
    BulletPhysics();
    /// Removes every body before the world goes.
    ~BulletPhysics() override;

    /// One fixed step; appends the contacts that began in it, one per pair and kind.
    void step(engine::World& world, double dt, std::vector<engine::ContactEvent>& began) override;
    /// Rebuilds the collider's object.
    void collider_enabled(engine::Collider& collider) override;
    /// Rebuilds the collider's object.
    void collider_disabled(engine::Collider& collider) override;
    /// Rebuilds the collider's object.
    void collider_changed(engine::Collider& collider) override;
    /// Rebuilds the body's object as simulated.
    void rigidbody_enabled(engine::Rigidbody& body) override;
    /// Rebuilds the body's object without it.
    void rigidbody_disabled(engine::Rigidbody& body) override;
    /// Applies velocities at once; other changes rebuild the object.
    void rigidbody_changed(engine::Rigidbody& body, engine::BodyChange what) override;
    /// The raycast vehicles on this world.
    engine::RaycastVehicles* raycast_vehicles() override { return &vehicles_; }

    /// The Bullet world, for the vehicles and tests.
    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    /// The entry of an object, or nullptr when it takes no part.
    BodyEntry* entry_of(const engine::GameObject& object);
    /// Objects taking part now.
    size_t entry_count() const { return entries_.size(); }

  private:
    /// Builds (or removes) the object's entry from its live components.
    void rebuild(engine::GameObject& object);
    /// Adds an empty entry for the object, last in stepping order.
    BodyEntry& add_entry(engine::GameObject& object);
    /// Drops the object's (detached) entry.
    void forget(engine::GameObject& object, BodyEntry& entry);
    /// Builds the entry's solid body (`rb` may be null) at `pose` and puts it in the world.
    void add_solid(BodyEntry& e, const engine::Rigidbody* rb, const std::vector<const engine::Collider*>& solids,
                   const glm::vec3& scale, const btTransform& pose);
    /// Builds the entry's trigger volume at `pose` and puts it in the world.
    void add_trigger(BodyEntry& e, const std::vector<const engine::Collider*>& triggers, const glm::vec3& scale,
                     const btTransform& pose);
    /// Takes the entry's Bullet objects out of the world.
    void detach(BodyEntry& entry);
    /// Teleports bodies whose transform the game changed.
    void pull_poses();
    /// Writes simulated poses and velocities back.
    void push_poses();
    /// Finds the contacts that began this step.
    void collect_contacts(std::vector<engine::ContactEvent>& began);

    /// Bullet's collision set-up, in creation order.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    /// Narrow phase.
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    /// Broad phase.
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    /// Constraint solver.
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    /// The world.
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    /// One entry per object taking part, in the order they joined (stepping stays repeatable).
    std::vector<std::unique_ptr<BodyEntry>> entries_;
    /// Lookup from object to entry.
    std::map<const engine::GameObject*, BodyEntry*> by_object_;
    /// Pairs touching after the last step: kind, then the two objects in address order.
    std::set<std::tuple<int, const void*, const void*>> touching_;
    /// The vehicles.
    BulletVehicles vehicles_;
};

} // namespace bullet
