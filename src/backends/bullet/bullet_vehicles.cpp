#include "backends/bullet/bullet_vehicles.h"

#include <algorithm>
#include <cmath>

#include "backends/bullet/bullet_physics.h"
#include "engine/core/error.h"

namespace bullet {

namespace {

// Share of its resting load a wheel must carry for its grip to count.
constexpr btScalar min_load = 0.2;
// A landing can press a wheel down many times its share for a step; the ground's drag counts at
// most this many shares, so a hard landing in sand does not stop the vehicle dead.
constexpr btScalar max_drag_load = 2.0;
// Metres a second of rolling under which the ground's drag fades out, so a vehicle standing in
// sand is not pushed to and fro.
constexpr btScalar drag_fade_speed = 0.5;

// Newtons each wheel carries of a body standing still on `wheels` wheels.
btScalar resting_share(const btRigidBody* body, size_t wheels) {
    const btScalar inverse_mass = body ? body->getInvMass() : btScalar(0);
    return inverse_mass > 0 && wheels > 0 ? btScalar(9.81) / inverse_mass / btScalar(wheels) : btScalar(0);
}

// Wheel rays hit solid things only: no trigger (a goal, a checkpoint) and not the chassis itself.
// Bullet's vehicle casts one ray a wheel in wheel order and keeps only a stand-in for what it hit,
// so the caster remembers each wheel's last hit itself.
class SolidRaycaster final : public btVehicleRaycaster {
  public:
    SolidRaycaster(btDynamicsWorld& world, const btRigidBody& chassis, size_t wheels)
        : world_(world), chassis_(chassis), hits_(wheels, nullptr) {}

    /// What wheel `w`'s last ray hit, or nullptr.
    const btCollisionObject* hit(size_t w) const { return w < hits_.size() ? hits_[w] : nullptr; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* self)
                : ClosestRayResultCallback(f, t), self_(self) {
                m_collisionFilterGroup = dynamic_group;
                m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~trigger_group;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self_ || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self_;
        } cb(from, to, &chassis_);
        world_.rayTest(from, to, cb);
        const btRigidBody* body = cb.hasHit() ? btRigidBody::upcast(cb.m_collisionObject) : nullptr;
        if (!hits_.empty()) {
            hits_[next_] = body;
            next_ = (next_ + 1) % hits_.size();
        }
        if (!body) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

  private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
    // Each wheel's last hit, in wheel order.
    std::vector<const btCollisionObject*> hits_;
    // The wheel the next ray is cast for.
    size_t next_ = 0;
};

} // namespace

BulletVehicles::~BulletVehicles() { clear(); }

void BulletVehicles::clear() {
    for (auto& [id, v] : vehicles_) detach(v);
    vehicles_.clear();
}

int BulletVehicles::add(engine::Rigidbody& chassis, const engine::VehicleSetup& setup) {
    const int id = next_id_++;
    Vehicle& v = vehicles_[id];
    v.chassis = engine::Ref<engine::Rigidbody>(chassis);
    v.setup = setup;
    v.state.wheel_positions.assign(setup.wheels.size(), glm::vec3(0.0f));
    v.state.wheel_slip.assign(setup.wheels.size(), 0.0f);
    v.state.wheel_ground.assign(setup.wheels.size(), {});
    v.state.wheel_contact_points.assign(setup.wheels.size(), glm::vec3(0.0f));
    v.state.wheel_contact_normals.assign(setup.wheels.size(), glm::vec3(0, 1, 0));
    v.grip.assign(setup.wheels.size(), {});
    v.load.assign(setup.wheels.size(), 0);
    return id;
}

void BulletVehicles::remove(int id) {
    auto it = vehicles_.find(id);
    if (it == vehicles_.end()) return;
    detach(it->second);
    vehicles_.erase(it);
}

void BulletVehicles::set_controls(int id, const engine::VehicleControls& controls) {
    auto it = vehicles_.find(id);
    if (it == vehicles_.end()) throw engine::EngineError("no raycast vehicle " + std::to_string(id));
    it->second.controls = controls;
}

void BulletVehicles::set_wheel_grip(int id, size_t wheel, const engine::WheelGrip& grip) {
    auto it = vehicles_.find(id);
    if (it == vehicles_.end()) throw engine::EngineError("no raycast vehicle " + std::to_string(id));
    if (wheel >= it->second.grip.size())
        throw engine::EngineError("raycast vehicle " + std::to_string(id) + " has no wheel " +
                                  std::to_string(wheel));
    it->second.grip[wheel] = grip;
}

engine::VehicleState BulletVehicles::state(int id) const {
    auto it = vehicles_.find(id);
    if (it == vehicles_.end()) return {};
    return it->second.state;
}

void BulletVehicles::read_state(int id, engine::VehicleState& into) const {
    auto it = vehicles_.find(id);
    if (it == vehicles_.end())
        into = {};
    else
        into = it->second.state;
}

void BulletVehicles::body_going(btRigidBody* body) {
    for (auto& [id, v] : vehicles_)
        if (v.body == body) detach(v);
}

void BulletVehicles::detach(Vehicle& v) {
    if (v.vehicle) physics_.dynamics().removeAction(v.vehicle.get());
    v.vehicle.reset();
    v.raycaster.reset();
    v.body = nullptr;
    std::fill(v.load.begin(), v.load.end(), btScalar(0));
}

void BulletVehicles::attach(Vehicle& v, btRigidBody* body) {
    detach(v);
    v.body = body;
    body->setActivationState(DISABLE_DEACTIVATION);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = v.setup.suspension_stiffness;
    tuning.m_suspensionCompression = v.setup.damping_compression;
    tuning.m_suspensionDamping = v.setup.damping_relaxation;
    tuning.m_maxSuspensionTravelCm = v.setup.max_travel * 100.0f;
    tuning.m_frictionSlip = v.setup.friction_slip;
    // The spring must hold the whole chassis even on two wheels.
    tuning.m_maxSuspensionForce = body->getMass() * 9.81f * 4.0f;
    v.raycaster = std::make_unique<SolidRaycaster>(physics_.dynamics(), *body, v.setup.wheels.size());
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, body, v.raycaster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    BodyEntry* e = static_cast<BodyEntry*>(body->getUserPointer());
    const btTransform to_body = e ? e->solid_offset.inverse() : btTransform::getIdentity();
    for (const engine::WheelSetup& w : v.setup.wheels) {
        const btVector3 at = to_body * btVector3(w.connection.x, w.connection.y, w.connection.z);
        btWheelInfo& info = v.vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.rest_length,
                                                w.radius, tuning, w.front);
        info.m_rollInfluence = v.setup.roll_influence;
    }
    v.vehicle->resetSuspension();
    physics_.dynamics().addAction(v.vehicle.get());
}

void BulletVehicles::before_step() {
    for (auto& [id, v] : vehicles_) {
        engine::Rigidbody* rb = v.chassis.get();
        BodyEntry* e = rb ? physics_.entry_of(rb->game_object()) : nullptr;
        // Only a simulated chassis rides on its wheels; a frozen (kinematic) one just stands.
        btRigidBody* body = e && e->dynamic && e->solid && e->rigidbody.get() == rb ? e->solid.get() : nullptr;
        if (body != v.body) {
            if (body)
                attach(v, body);
            else
                detach(v);
        }
        if (!v.vehicle) continue;
        const engine::VehicleControls& c = v.controls;
        for (int w = 0; w < v.vehicle->getNumWheels(); ++w) {
            // A step that lost the body leaves each wheel turned by NaN, and the wheel's axle, which
            // its grip pushes along, with it: put back, the body would be lost again at once.
            btWheelInfo& info = v.vehicle->getWheelInfo(w);
            if (!std::isfinite(info.m_rotation) || !std::isfinite(info.m_deltaRotation))
                info.m_rotation = info.m_deltaRotation = 0;
            const bool front = v.vehicle->getWheelInfo(w).m_bIsFrontWheel;
            const bool driven = c.all_wheel_drive || !front;
            v.vehicle->applyEngineForce(driven ? c.engine_force : 0.0f, w);
            v.vehicle->setBrake(c.brake, w);
            v.vehicle->setSteeringValue(front ? c.steer : 0.0f, w);
        }
        apply_ground(v);
    }
}

void BulletVehicles::apply_ground(Vehicle& v) {
    btRigidBody& body = *v.body;
    const auto wheels = static_cast<size_t>(v.vehicle->getNumWheels());
    const btScalar share = resting_share(&body, wheels);
    const btVector3 forward = v.vehicle->getForwardVector();
    for (size_t w = 0; w < wheels; ++w) {
        const engine::WheelGrip& g = v.grip[w];
        v.vehicle->getWheelInfo(static_cast<int>(w)).m_frictionSlip =
            v.setup.friction_slip * std::max(g.grip, 0.0f);
        if (g.rolling_resistance <= 0 || v.load[w] <= 0) continue;
        // At the last step's contact, against the body's heading along the ground there.
        const btVector3 normal = to_bt(v.state.wheel_contact_normals[w]);
        btVector3 along = forward - normal * forward.dot(normal);
        if (along.length2() < btScalar(1e-6)) continue;
        along.normalize();
        const btVector3 at = to_bt(v.state.wheel_contact_points[w]) - body.getCenterOfMassPosition();
        const btScalar rolling = body.getVelocityInLocalPoint(at).dot(along);
        const btScalar fade = std::min(std::abs(rolling) / drag_fade_speed, btScalar(1));
        const btScalar drag = btScalar(g.rolling_resistance) * std::min(v.load[w], max_drag_load * share) * fade;
        body.applyForce(along * (rolling > 0 ? -drag : drag), at);
    }
}

void BulletVehicles::after_step() {
    for (auto& [id, v] : vehicles_) {
        if (!v.vehicle) {
            v.state.speed_kmh = 0;
            v.state.wheels_on_ground = 0;
            std::fill(v.state.wheel_slip.begin(), v.state.wheel_slip.end(), 0.0f);
            std::fill(v.state.wheel_ground.begin(), v.state.wheel_ground.end(), engine::Ref<engine::GameObject>());
            std::fill(v.load.begin(), v.load.end(), btScalar(0));
            continue;
        }
        v.state.speed_kmh = v.vehicle->getCurrentSpeedKmHour();
        v.state.wheels_on_ground = 0;
        const auto wheels = static_cast<size_t>(v.vehicle->getNumWheels());
        const btScalar static_share = resting_share(v.body, wheels);
        v.state.wheel_positions.resize(wheels);
        v.state.wheel_slip.assign(wheels, 0.0f);
        v.state.wheel_ground.assign(wheels, {});
        for (int w = 0; w < v.vehicle->getNumWheels(); ++w) {
            // Updating the wheel's transform clears its contact flag, so read that first.
            const btWheelInfo& before = v.vehicle->getWheelInfo(w);
            v.load[w] = 0;
            if (before.m_raycastInfo.m_isInContact) {
                ++v.state.wheels_on_ground;
                v.load[w] = std::max(before.m_wheelsSuspensionForce, btScalar(0));
                v.state.wheel_contact_points[w] = to_glm(before.m_raycastInfo.m_contactPointWS);
                v.state.wheel_contact_normals[w] = to_glm(before.m_raycastInfo.m_contactNormalWS);
                // Bullet scales a sliding tyre's impulse down to what the grip allows: the share it
                // kept is the skid info, 1 while it holds. A wheel the spring barely presses down
                // (cresting a bump) has no grip to lose and reads as sliding fully; it is not a skid.
                const bool loaded = before.m_wheelsSuspensionForce >= min_load * static_share;
                if (loaded)
                    v.state.wheel_slip[w] = std::clamp(1.0f - static_cast<float>(before.m_skidInfo), 0.0f, 1.0f);
                const btCollisionObject* ground = static_cast<const SolidRaycaster&>(*v.raycaster).hit(w);
                if (const auto* e = ground ? static_cast<const BodyEntry*>(ground->getUserPointer()) : nullptr)
                    v.state.wheel_ground[w] = e->object;
            }
            v.vehicle->updateWheelTransform(w, false);
            const btWheelInfo& info = v.vehicle->getWheelInfo(w);
            v.state.wheel_positions[w] = to_glm(info.m_worldTransform.getOrigin());
        }
    }
}

} // namespace bullet
