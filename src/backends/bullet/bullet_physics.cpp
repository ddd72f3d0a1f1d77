/*
 * Mirrors game objects into a Bullet world and carries poses, velocities and new contacts between
 * the two. An object with a live rigid body or collider has one entry, and its Bullet objects
 * point back to that entry through their user pointers. Component changes go through `rebuild`,
 * which takes the old bodies out and builds new ones, except that velocity changes on a simulated
 * body are applied in place. A step drops entries whose object is gone, pulls poses the game
 * changed, simulates, pushes results back, then gathers contacts. The last known pose in each
 * entry is shared by pull and push, so simulated motion is not mistaken for a move by the game.
 */
#include "backends/bullet/bullet_physics.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace bullet {

namespace {

// A solid contact counts from this close; it ends only once Bullet drops the pair altogether,
// so a body resting on the edge of a contact does not enter again every step.
constexpr btScalar solid_touch = 0.02f;

// Reads the scale as the lengths of the matrix's first three columns, so rotation drops out and
// signs are lost: an unrotated scale of (2, 1, -3) comes out as (2, 1, 3).
glm::vec3 world_scale(const engine::Transform& t) {
    const glm::mat4 m = t.local_to_world();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Collects the shapes of `colliders` into one Bullet shape and the offset of the body frame.
btCollisionShape* assemble(const std::vector<const engine::Collider*>& colliders, const glm::vec3& scale,
                           bool dynamic, bool solid_static, std::vector<OwnedShape>& parts,
                           std::unique_ptr<btCompoundShape>& compound, btTransform& offset) {
    // The old shapes are freed here, so no body in the world may still use them; `rebuild`
    // detaches the entry first.
    parts.clear();
    compound.reset();
    std::vector<btTransform> offsets;
    for (const engine::Collider* c : colliders) {
        parts.emplace_back();
        offsets.emplace_back();
        build_collider_shape(*c, scale, dynamic, solid_static, parts.back(), offsets.back());
    }
    // A lone collider is used directly, and its centre becomes the body frame. For a box centred
    // at (0, 1, 0) on an unrotated object at height 5, the body sits at height 6. With several
    // colliders the body frame is the object's own and each child keeps its offset inside the
    // compound.
    if (parts.size() == 1) {
        offset = offsets.front();
        return parts.front().shape.get();
    }
    offset.setIdentity();
    compound = std::make_unique<btCompoundShape>();
    // The compound holds plain pointers to its children, so `parts` must outlive it.
    for (size_t i = 0; i < parts.size(); ++i) compound->addChildShape(offsets[i], parts[i].shape.get());
    return compound.get();
}

/// The parts of one object that take part in the physics.
struct LiveParts {
    /// Its live rigid body, if any.
    engine::Rigidbody* rigidbody = nullptr;
    /// Its live solid colliders, in component order.
    std::vector<const engine::Collider*> solids;
    /// Its live trigger colliders, in component order.
    std::vector<const engine::Collider*> triggers;
    /// Whether nothing on the object takes part.
    bool empty() const { return !rigidbody && solids.empty() && triggers.empty(); }
};

/// The object's live rigid body (the first) and colliders; none while it is being destroyed.
LiveParts live_parts(engine::GameObject& object) {
    LiveParts parts;
    // Reporting nothing for a dying object makes `rebuild` remove its entry.
    if (object.is_destroying()) return parts;
    for (const auto& c : object.components()) {
        if (!c->is_live()) continue;
        if (auto* body = dynamic_cast<engine::Rigidbody*>(c.get()); body && !parts.rigidbody)
            parts.rigidbody = body;
        if (auto* col = dynamic_cast<engine::Collider*>(c.get()))
            (col->is_trigger ? parts.triggers : parts.solids).push_back(col);
    }
    return parts;
}

/// Takes the object's pose as the entry's last known one, so only later moves count as the game's.
void take_pose(BodyEntry& e, const engine::Transform& t) {
    // World and local poses are both kept because `pull_poses` checks the local one first for
    // objects without a rigid body.
    e.last_position = t.position();
    e.last_rotation = t.rotation();
    e.last_local_position = t.local_position;
    e.last_local_rotation = t.local_rotation;
}

/// The shape of the entry's solid body, built into the entry along with its offset.
btCollisionShape* solid_shape(BodyEntry& e, const engine::Rigidbody* rb,
                              const std::vector<const engine::Collider*>& solids, const glm::vec3& scale) {
    // `e.dynamic` must be set before this, since it chooses hulls over triangle meshes. Passing
    // `!rb` marks the body as static, which lets a large box be built of triangles.
    if (!solids.empty())
        return assemble(solids, scale, e.dynamic, !rb, e.solid_parts, e.solid_compound, e.solid_offset);
    // A body with no solid collider still falls; a small ball stands in for it.
    e.solid_parts.emplace_back();
    e.solid_parts.back().shape = std::make_unique<btSphereShape>(0.1f);
    e.solid_offset.setIdentity();
    return e.solid_parts.back().shape.get();
}

/// Starts a simulated body moving as its rigid body says, with swept collision sized to its shape.
void set_up_simulated(btRigidBody& solid, const engine::Rigidbody& rb, btCollisionShape& shape) {
    solid.setLinearVelocity(btVector3(rb.velocity.x, rb.velocity.y, rb.velocity.z));
    solid.setAngularVelocity(btVector3(rb.angular_velocity.x, rb.angular_velocity.y, rb.angular_velocity.z));
    // The flag has to be set before the body joins the world, because Bullet hands world gravity
    // to a body as it is added.
    if (!rb.use_gravity) solid.setFlags(solid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Swept collision for anything quick enough to pass through a thin floor in a step.
    btVector3 centre;
    btScalar radius;
    shape.getBoundingSphere(centre, radius);
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    // The thinnest side sets both limits. For a box of 1 by 0.2 by 2 it is 0.2, so moving more
    // than 0.1 in a step triggers a sweep with a ball of radius 0.08, small enough to fit inside
    // the box.
    const btScalar thinnest = std::min({ext.x(), ext.y(), ext.z()});
    solid.setCcdMotionThreshold(thinnest * 0.5f);
    solid.setCcdSweptSphereRadius(thinnest * 0.4f);
}

} // namespace

BulletPhysics::BulletPhysics() : vehicles_(*this) {
    // Later parts keep plain pointers to earlier ones. The members are declared in this same
    // order, so the world is destroyed before the parts it uses.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // Ground, walls and props rarely move, and pull_poses refreshes a static box whenever one
    // does; only moving bodies need theirs recomputed each step.
    dynamics_->setForceUpdateAllAabbs(false);
}

BulletPhysics::~BulletPhysics() {
    // Vehicles are cleared while the bodies and the world still exist.
    vehicles_.clear();
    for (auto& e : entries_) detach(*e);
}

BodyEntry* BulletPhysics::entry_of(const engine::GameObject& object) {
    auto it = by_object_.find(&object);
    return it == by_object_.end() ? nullptr : it->second;
}

// Being switched on, switched off or edited all lead to the same rebuild, which reads the
// components as they are at that moment. The component's live state must therefore be up to date
// before these are called.
void BulletPhysics::collider_enabled(engine::Collider& c) { rebuild(c.game_object()); }
void BulletPhysics::collider_disabled(engine::Collider& c) { rebuild(c.game_object()); }
void BulletPhysics::collider_changed(engine::Collider& c) { rebuild(c.game_object()); }
void BulletPhysics::rigidbody_enabled(engine::Rigidbody& b) { rebuild(b.game_object()); }
void BulletPhysics::rigidbody_disabled(engine::Rigidbody& b) { rebuild(b.game_object()); }

void BulletPhysics::rigidbody_changed(engine::Rigidbody& b, engine::BodyChange what) {
    BodyEntry* e = entry_of(b.game_object());
    if (e && e->dynamic && e->solid && what == engine::BodyChange::velocity) {
        e->solid->setLinearVelocity(btVector3(b.velocity.x, b.velocity.y, b.velocity.z));
        // A sleeping body would not move with its new velocity, so it is woken.
        e->solid->activate(true);
        return;
    }
    if (e && e->dynamic && e->solid && what == engine::BodyChange::angular_velocity) {
        e->solid->setAngularVelocity(btVector3(b.angular_velocity.x, b.angular_velocity.y, b.angular_velocity.z));
        e->solid->activate(true);
        return;
    }
    // Other changes, and velocity changes on a body that is not simulated, take the full route.
    rebuild(b.game_object());
}

// Order matters: the vehicles hear of the body while it still exists, the world lets go of it
// before it is freed, and the body goes before the motion state and shapes it points to. The entry
// itself stays and can be filled again.
void BulletPhysics::detach(BodyEntry& e) {
    if (e.solid) {
        vehicles_.body_going(e.solid.get());
        dynamics_->removeRigidBody(e.solid.get());
    }
    if (e.trigger) dynamics_->removeCollisionObject(e.trigger.get());
    e.solid.reset();
    e.motion.reset();
    e.trigger.reset();
    e.solid_compound.reset();
    e.trigger_compound.reset();
    e.solid_parts.clear();
    e.trigger_parts.clear();
}

void BulletPhysics::rebuild(engine::GameObject& object) {
    BodyEntry* entry = entry_of(object);
    // An existing entry is emptied but kept, so it holds its place in the stepping order.
    if (entry) detach(*entry);

    const LiveParts parts = live_parts(object);
    if (parts.empty()) {
        if (entry) forget(object, *entry);
        return;
    }
    BodyEntry& e = entry ? *entry : add_entry(object);
    engine::Rigidbody* rb = parts.rigidbody;
    e.object = engine::Ref<engine::GameObject>(object);
    e.rigidbody = engine::Ref<engine::Rigidbody>(rb);
    // These flags must be set before `add_solid`, which chooses shape, mass and collision group by
    // them.
    e.dynamic = rb && !rb->is_kinematic;
    e.kinematic = rb && rb->is_kinematic;

    const engine::Transform& t = object.transform();
    const glm::vec3 scale = world_scale(t);
    // Recording the pose now keeps the next `pull_poses` from treating the new body as moved.
    take_pose(e, t);
    const btTransform pose = to_bt(e.last_position, e.last_rotation);
    // A rigid body gets a solid even without solid colliders, while an object with just triggers
    // and no rigid body gets none.
    if (rb || !parts.solids.empty()) add_solid(e, rb, parts.solids, scale, pose);
    if (!parts.triggers.empty()) add_trigger(e, parts.triggers, scale, pose);
}

BodyEntry& BulletPhysics::add_entry(engine::GameObject& object) {
    // Entries are allocated singly so their addresses survive growth of the list; the map and
    // Bullet's user pointers rely on that.
    entries_.push_back(std::make_unique<BodyEntry>());
    BodyEntry* entry = entries_.back().get();
    by_object_[&object] = entry;
    return *entry;
}

void BulletPhysics::forget(engine::GameObject& object, BodyEntry& entry) {
    by_object_.erase(&object);
    // `entry` is destroyed here and must not be used afterwards.
    std::erase_if(entries_, [&](const auto& e) { return e.get() == &entry; });
}

void BulletPhysics::add_solid(BodyEntry& e, const engine::Rigidbody* rb,
                              const std::vector<const engine::Collider*>& solids, const glm::vec3& scale,
                              const btTransform& pose) {
    btCollisionShape* shape = solid_shape(e, rb, solids, scale);
    // Bullet treats zero mass as immovable, which suits both static and kinematic bodies.
    const btScalar mass = e.dynamic ? rb->mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (e.dynamic) shape->calculateLocalInertia(mass, inertia);
    // The motion state holds the pose of the body frame, not of the object, hence the offset.
    e.motion = std::make_unique<btDefaultMotionState>(pose * e.solid_offset);
    btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), shape, inertia);
    info.m_friction = 0.8f;
    info.m_restitution = 0.05f;
    e.solid = std::make_unique<btRigidBody>(info);
    e.solid->setUserPointer(&e);
    // Bullet pairs two objects when each one's mask accepts the other's group. A static body
    // accepts just dynamic ones, so it never pairs with triggers, kinematic bodies or other static
    // bodies.
    int group = static_group, mask = dynamic_group;
    if (e.dynamic) {
        group = dynamic_group;
        mask = btBroadphaseProxy::AllFilter;
        set_up_simulated(*e.solid, *rb, *shape);
    } else if (e.kinematic) {
        group = kinematic_group;
        mask = dynamic_group | trigger_group;
        e.solid->setCollisionFlags(e.solid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet stops reading the motion state of a sleeping body, so a kinematic one must stay
        // awake to follow its object.
        e.solid->setActivationState(DISABLE_DEACTIVATION);
    } else {
        e.solid->setCollisionFlags(e.solid->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    }
    dynamics_->addRigidBody(e.solid.get(), group, mask);
}

void BulletPhysics::add_trigger(BodyEntry& e, const std::vector<const engine::Collider*>& triggers,
                                const glm::vec3& scale, const btTransform& pose) {
    // With both flags false, a large trigger box stays a filled box instead of a hollow shell of
    // triangles, so a body wholly inside still touches it.
    btCollisionShape* shape =
        assemble(triggers, scale, false, false, e.trigger_parts, e.trigger_compound, e.trigger_offset);
    e.trigger = std::make_unique<btCollisionObject>();
    e.trigger->setCollisionShape(shape);
    e.trigger->setWorldTransform(pose * e.trigger_offset);
    // Without contact response Bullet reports overlaps but pushes nothing; `collect_contacts`
    // tells triggers from solids by this same flag.
    e.trigger->setCollisionFlags(e.trigger->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_STATIC_OBJECT);
    e.trigger->setUserPointer(&e);
    dynamics_->addCollisionObject(e.trigger.get(), trigger_group, dynamic_group | kinematic_group);
}

void BulletPhysics::pull_poses() {
    for (auto& ptr : entries_) {
        BodyEntry& e = *ptr;
        engine::GameObject* o = e.object.get();
        if (!o) continue;
        const engine::Transform& t = o->transform();
        // For an object without a rigid body the local pose is compared first, so one that stands
        // still costs no world pose.
        if (!e.rigidbody.get()) {
            if (t.local_position == e.last_local_position && t.local_rotation == e.last_local_rotation) continue;
            e.last_local_position = t.local_position;
            e.last_local_rotation = t.local_rotation;
        }
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        // Exact comparison works because the stored pose was read from the transform itself. If
        // the simulation left a body at height 2.9 and the game sets 10, the values differ and the
        // body is teleported, keeping its velocity.
        if (p == e.last_position && q == e.last_rotation) continue;
        e.last_position = p;
        e.last_rotation = q;
        const btTransform pose = to_bt(p, q);
        if (e.solid) {
            const btTransform body = pose * e.solid_offset;
            if (e.kinematic) {
                // Bullet reads a kinematic body's pose through its motion state each step.
                e.motion->setWorldTransform(body);
            } else {
                e.solid->setWorldTransform(body);
                // Bullet fills the motion state from the interpolation pose, so leaving that
                // behind would bring the old place back.
                e.solid->setInterpolationWorldTransform(body);
                e.motion->setWorldTransform(body);
                // A sleeping body would hang at its new place, so a dynamic one is woken; a static
                // one needs its bounding box refreshed by hand.
                if (e.dynamic)
                    e.solid->activate(true);
                else
                    dynamics_->updateSingleAabb(e.solid.get());
            }
        }
        if (e.trigger) {
            e.trigger->setWorldTransform(pose * e.trigger_offset);
            dynamics_->updateSingleAabb(e.trigger.get());
        }
    }
}

void BulletPhysics::push_poses() {
    for (auto& ptr : entries_) {
        BodyEntry& e = *ptr;
        engine::GameObject* o = e.object.get();
        // Static and kinematic bodies are skipped, as their poses come from the game.
        if (!o || !e.dynamic || !e.solid) continue;
        engine::Rigidbody* rb = e.rigidbody.get();
        // Undoes the offset applied on the way in: a body at height 6 with an offset of 1 puts an
        // unrotated object at height 5.
        const btTransform pose = e.solid->getWorldTransform() * e.solid_offset.inverse();
        engine::Transform& t = o->transform();
        if (e.solid->isActive()) {
            t.set_position(to_glm(pose.getOrigin()));
            t.set_rotation(to_glm(pose.getRotation()));
        }
        // Read back from the transform rather than from Bullet, so any rounding in the transform
        // does not look like a move by the game in the next step.
        e.last_position = t.position();
        e.last_rotation = t.rotation();
        if (rb) {
            rb->velocity = to_glm(e.solid->getLinearVelocity());
            rb->angular_velocity = to_glm(e.solid->getAngularVelocity());
        }
        // The trigger has to follow here, because the pose just stored makes `pull_poses` skip
        // this object.
        if (e.trigger) {
            e.trigger->setWorldTransform(to_bt(e.last_position, e.last_rotation) * e.trigger_offset);
            dynamics_->updateSingleAabb(e.trigger.get());
        }
    }
}

void BulletPhysics::collect_contacts(std::vector<engine::ContactEvent>& began) {
    std::set<std::tuple<int, const void*, const void*>> now;
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // Bullet can keep a manifold for a pair that is merely near. With no points the pair is
        // left out of `now`, which ends the touch.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        auto* ea = static_cast<BodyEntry*>(a->getUserPointer());
        auto* eb = static_cast<BodyEntry*>(b->getUserPointer());
        // Both sides share an entry when an object's own solid overlaps its own trigger, which is
        // no contact between objects.
        if (!ea || !eb || ea == eb) continue;
        engine::GameObject* oa = ea->object.get();
        engine::GameObject* ob = eb->object.get();
        if (!oa || !ob) continue;
        const bool trigger = a->hasContactResponse() == false || b->hasContactResponse() == false;
        const int kind =
            static_cast<int>(trigger ? engine::ContactEvent::Kind::trigger : engine::ContactEvent::Kind::collision);
        // Address order gives a pair the same key whichever side Bullet lists first. The kind is
        // part of the key, so two objects can touch as solids and as triggers at once.
        const void* lo = std::min<const void*>(oa, ob);
        const void* hi = std::max<const void*>(oa, ob);
        const auto key = std::make_tuple(kind, lo, hi);
        // Finds the lowest distance within the limit, negative meaning overlap. Of solid points at
        // 0.015, -0.01 and 0.03 the second wins; a trigger with a single point at 0.015 has none
        // and does not begin.
        int deepest = -1;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btScalar d = m->getContactPoint(k).getDistance();
            if (d <= (trigger ? btScalar(0) : solid_touch) &&
                (deepest < 0 || d < m->getContactPoint(deepest).getDistance()))
                deepest = k;
        }
        // A pair already touching stays so whatever its distance: solids that met at 0.01 and
        // drift to 0.03 raise no second event while Bullet keeps a point.
        if (touching_.count(key)) {
            now.insert(key);
            continue;
        }
        // One pair can appear in several manifolds, for instance when each object's trigger
        // overlaps the other's solid; the first that qualifies raises the event.
        if (deepest < 0 || now.count(key)) continue;
        now.insert(key);
        engine::ContactEvent ev;
        ev.kind = static_cast<engine::ContactEvent::Kind>(kind);
        ev.a = engine::Ref<engine::GameObject>(oa);
        ev.b = engine::Ref<engine::GameObject>(ob);
        ev.point = to_glm(m->getContactPoint(deepest).getPositionWorldOnA());
        btVector3 va(0, 0, 0), vb(0, 0, 0);
        // A trigger is not a rigid body, so the upcast gives null and its velocity counts as zero.
        // Velocities are read after the step, so they include the solver's response.
        if (const btRigidBody* ra = btRigidBody::upcast(a)) va = ra->getLinearVelocity();
        if (const btRigidBody* rb = btRigidBody::upcast(b)) vb = rb->getLinearVelocity();
        ev.relative_velocity = to_glm(va - vb);
        began.push_back(std::move(ev));
    }
    // Replacing the whole set forgets pairs that parted, so they can begin again later.
    touching_ = std::move(now);
}

void BulletPhysics::step(engine::World& /*world*/, double dt, std::vector<engine::ContactEvent>& began) {
    // Objects destroyed without telling (their tree went in one go) leave empty handles behind.
    for (auto& e : entries_)
        if (!e->object.get()) detach(*e);
    // The map goes first, because its test reads the entries that the next line frees.
    std::erase_if(by_object_, [](const auto& kv) { return !kv.second->object.get(); });
    std::erase_if(entries_, [](const auto& e) { return !e->object.get(); });

    // Game moves must reach Bullet before it simulates, and results are written back before
    // contacts are gathered.
    pull_poses();
    vehicles_.before_step();
    // One substep as long as `dt` makes a call advance the world by exactly that time, with no
    // remainder carried over or interpolated.
    dynamics_->stepSimulation(btScalar(dt), 1, btScalar(dt));
    vehicles_.after_step();
    push_poses();
    collect_contacts(began);
}

} // namespace bullet
