/*
 * Forwards a component's requests to the world it lives in. The object leads to the world, and the
 * world's scheduler receives each routine or delayed call together with the component itself. Both
 * object_ and type_ stay null until a game object fills them in, so a constructor must not use
 * these methods.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return object_->world(); }

const std::string& Component::type_name() const { return type_->name; }

void Component::set_enabled(bool enabled) {
    // Setting the value the flag already has stops here, so the world refreshes liveness only on a
    // real change.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().refresh_live(*this);
}

RoutineId Component::start_routine(Routine routine) {
    return world().scheduler().start(*this, std::move(routine), std::string());
}

RoutineId Component::start_routine(Routine routine, std::string name) {
    return world().scheduler().start(*this, std::move(routine), std::move(name));
}

RoutineId Component::start_routine(std::string_view name) {
    const MethodInfo* m = type_->find_method(name);
    // Both checks run before the scheduler is reached, so a refused name starts nothing. A plain
    // method in the table is refused just like an unknown name.
    if (!m || !m->is_routine) throw EngineError("no routine '" + std::string(name) + "' on " + type_name());
    // Without a maker the routine cannot be built from its name alone.
    if (!m->make_routine) throw EngineError("routine '" + std::string(name) + "' needs an argument");
    return world().scheduler().start(*this, m->make_routine(*this), std::string(name));
}

void Component::stop_routine(RoutineId id) { world().scheduler().stop(*this, id); }
void Component::stop_routine(std::string_view name) { world().scheduler().stop(*this, name); }
void Component::stop_all_routines() { world().scheduler().stop_all(*this); }

void Component::invoke(std::string_view method, double seconds) {
    world().scheduler().invoke(*this, method, seconds);
}
void Component::cancel_invoke(std::string_view method) { world().scheduler().cancel_invoke(*this, method); }
void Component::cancel_invoke() { world().scheduler().cancel_all_invokes(*this); }
bool Component::is_invoking(std::string_view method) const {
    return world().scheduler().is_invoking(*this, method);
}

GameObject& Collision::game_object() const { return *other; }

} // namespace engine
