#pragma once
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;
struct Collision;

/// Identifies one started routine, for stopping it later.
struct RoutineId {
    unsigned long long value = 0;
    bool operator==(const RoutineId&) const = default;
};

/// Base of every behaviour that sits on a game object. The engine calls the hooks below in the
/// order of the runtime contract; each call runs inside the callback guard.
class Component : public Object {
  public:
    ~Component() override = default;

    /// Once, when the object is first active in the hierarchy.
    virtual void awake() {}
    /// Each time the component becomes live (enabled on an object active in the hierarchy).
    virtual void on_enable() {}
    /// Once, just before the first update.
    virtual void start() {}
    /// Every frame while live. (The base versions of the three per-frame hooks note that the
    /// class has nothing to do there, and the frame loop stops calling them: a scene of
    /// thousands of props then costs nothing per frame for them.)
    virtual void update() { idle_hooks_ |= idle_update; }
    /// Every physics step while live, before the step.
    virtual void fixed_update() { idle_hooks_ |= idle_fixed_update; }
    /// Every frame after all updates, routines and delayed calls.
    virtual void late_update() { idle_hooks_ |= idle_late_update; }
    /// When the component stops being live.
    virtual void on_disable() {}
    /// Last, when the component or its object is destroyed.
    virtual void on_destroy() {}
    /// A trigger collider of either object started touching the other object.
    virtual void on_trigger_enter(GameObject& /*other*/) {}
    /// A solid contact with another object began.
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    /// The application went to the background (true) or came back (false).
    virtual void on_application_pause(bool /*paused*/) {}
    /// True for the platform layer (the SDK queue, the ad overlay): its update runs while the
    /// application is paused, when the world's other components stand still.
    virtual bool runs_while_paused() const { return false; }

    /// The object this component sits on.
    GameObject& game_object() const { return *object_; }
    /// That object's transform.
    Transform& transform() const;
    /// The runtime this component lives in.
    World& world() const;
    /// The reflected type (its name, fields and methods).
    const TypeInfo& type() const { return *type_; }
    /// The type's name as scene data writes it ("Controller_Script").
    const std::string& type_name() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the component; a live change runs on_enable / on_disable.
    void set_enabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool is_live() const { return live_; }

    /// Starts a routine now: its first step runs before this call returns.
    RoutineId start_routine(Routine routine);
    /// The same, under a name that stop_routine(name) and error lines use.
    RoutineId start_routine(Routine routine, std::string name);
    /// Starts the routine the method table names; an unknown name throws.
    RoutineId start_routine(std::string_view name);
    /// Stops one routine (no effect when it already ended).
    void stop_routine(RoutineId id);
    /// Stops every routine this component started by that name.
    void stop_routine(std::string_view name);
    /// Stops every routine of this component.
    void stop_all_routines();

    /// Calls the named method of this component after `seconds` of game time.
    void invoke(std::string_view method, double seconds);
    /// Cancels the pending calls of that method.
    void cancel_invoke(std::string_view method);
    /// Cancels every pending call of this component.
    void cancel_invoke();
    /// True while a call of that method is pending.
    bool is_invoking(std::string_view method) const;

  private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool awoken_ = false;
    bool started_ = false;
    /// Waiting in the world's list of components to start.
    bool start_queued_ = false;
    bool destroying_ = false;
    /// The per-frame hooks left to the base class, learnt at their first call.
    unsigned char idle_hooks_ = 0;
    /// Bits of idle_hooks_.
    static constexpr unsigned char idle_update = 1, idle_fixed_update = 2, idle_late_update = 4;
    /// Where the world's component list holds this component, so a destroy clears it in one step.
    size_t world_slot_ = 0;
};

/// A solid contact as the physics reports it.
struct Collision {
    /// The other object of the contact.
    Ref<GameObject> other;
    /// Where and how hard they met (zero for scripted contacts).
    float point[3] = {0, 0, 0};
    float relative_velocity[3] = {0, 0, 0};
    GameObject& game_object() const;
};

} // namespace engine
