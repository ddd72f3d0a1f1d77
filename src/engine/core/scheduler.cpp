/*
 * Runs component coroutines and delayed method calls against game time. A routine takes its first
 * step inside start; after each step that leaves it waiting, it gets a due time, an earliest frame
 * and a fresh sequence number, and run_due later resumes it. Stopping and cancelling only set
 * flags, so callbacks may stop or add entries while run_due is working. Erasing is left to
 * compact, at the end of run_due.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/time.h"
#include "engine/reflect/type_info.h"

namespace engine {

RoutineId Scheduler::start(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) throw EngineError("cannot start an empty routine");
    if (!owner.game_object().active_in_hierarchy())
        throw EngineError("routine '" + name + "' cannot start: '" + owner.game_object().path() + "' is inactive");
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = next_id_++;
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    // The entry lives on the heap, so this reference survives the vector growing when the first
    // step starts further routines.
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    RoutineId id{ref.id};
    step(ref);
    return id;
}

void Scheduler::step(RoutineEntry& entry) {
    // Marks the coroutine as executing, so forget and compact leave it alone: destroying one that
    // is not suspended is undefined behaviour.
    entry.running = true;
    bool ok = guarded(entry.owner, entry.name.empty() ? "routine" : entry.name, [&] { entry.routine.resume(); });
    entry.running = false;
    if (!ok || entry.routine.done()) {
        entry.stopped = true;
        return;
    }
    // A new number after each step puts the routine behind others with the same due time.
    entry.seq = next_seq_++;
    if (entry.routine.wait() == Routine::Wait::seconds) {
        // Counts from the current time, not the previous due time: a 1 s wait due at 3.0 but
        // resumed at 3.01 is next due at 4.01.
        entry.due = time_.time() + entry.routine.wait_seconds();
        entry.not_before_frame = 0;
    } else {
        // A frame wait (or a bare suspend) resumes at the next frame's routine step.
        entry.due = time_.time();
        // A frame wait made in frame 10 gets 11 here, so run_due passes it over for the rest of
        // frame 10.
        entry.not_before_frame = time_.frame_count() + 1;
    }
}

void Scheduler::stop(const Component& owner, RoutineId id) {
    for (auto& r : routines_)
        if (r->owner == &owner && r->id == id.value) r->stopped = true;
}

void Scheduler::stop(const Component& owner, std::string_view name) {
    for (auto& r : routines_)
        if (r->owner == &owner && r->name == name) r->stopped = true;
}

void Scheduler::stop_all(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->stopped = true;
}

int Scheduler::routine_count(const Component& owner) const {
    int n = 0;
    for (const auto& r : routines_) n += r->owner == &owner && !r->stopped;
    return n;
}

void Scheduler::invoke(Component& owner, std::string_view method, double seconds) {
    // Looked up now so that a wrong name throws at the caller, and run_due can use its own lookup
    // unchecked.
    const MethodInfo* m = owner.type().find_method(method);
    if (!m || m->arg != MethodArg::Kind::none)
        throw EngineError("no method '" + std::string(method) + "' without arguments on " + owner.type_name());
    // A negative or NaN delay counts as 0. A call queued by a method that run_due is running still
    // waits for the next run_due.
    invokes_.push_back({&owner, std::string(method), time_.time() + (seconds > 0 ? seconds : 0), next_seq_++});
}

void Scheduler::cancel_invoke(const Component& owner, std::string_view method) {
    for (auto& i : invokes_)
        if (i.owner == &owner && i.method == method) i.cancelled = true;
}

void Scheduler::cancel_all_invokes(const Component& owner) {
    for (auto& i : invokes_)
        if (i.owner == &owner) i.cancelled = true;
}

bool Scheduler::is_invoking(const Component& owner, std::string_view method) const {
    for (const auto& i : invokes_)
        if (i.owner == &owner && i.method == method && !i.cancelled) return true;
    return false;
}

void Scheduler::forget(const Component& owner) {
    stop_all(owner);
    cancel_all_invokes(owner);
    // Routines of a component that is going away must not outlive it even for the rest of the
    // frame: their frames may hold references into it.
    for (auto& r : routines_)
        if (r->owner == &owner && !r->running) r->routine = Routine();
}

void Scheduler::run_due() {
    const double now = time_.time() + time_epsilon;
    const unsigned long long frame = time_.frame_count();

    // Delayed calls first: take the ones due now, in the order they became due.
    std::vector<std::pair<double, unsigned long long>> due_calls;
    for (const auto& i : invokes_)
        if (!i.cancelled && i.due <= now) due_calls.push_back({i.due, i.seq});
    // Pairs compare by due time, then by sequence number, so ties run in the order they were
    // queued.
    std::sort(due_calls.begin(), due_calls.end());
    for (const auto& due_call : due_calls) {
        const unsigned long long seq = due_call.second;
        // The vector may grow while calls run; look the entry up afresh each time.
        auto it =
            std::find_if(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) { return e.seq == seq; });
        if (it == invokes_.end() || it->cancelled) continue;
        // Set before the call, so the method sees itself as no longer pending and may invoke
        // itself again.
        it->cancelled = true;
        Component* owner = it->owner;
        // Copied because the call may grow the vector and invalidate the iterator.
        std::string method = it->method;
        const MethodInfo* m = owner->type().find_method(method);
        guarded(owner, method, [&] { m->call(*owner, MethodArg{}); });
    }

    // Gathered after the delayed calls, so routines they stopped are left out and ones they
    // started with a zero wait can resume in this pass.
    std::vector<std::pair<double, unsigned long long>> due_routines;
    for (const auto& r : routines_)
        if (!r->stopped && r->due <= now && r->not_before_frame <= frame) due_routines.push_back({r->due, r->seq});
    std::sort(due_routines.begin(), due_routines.end());
    for (const auto& due_routine : due_routines) {
        const unsigned long long seq = due_routine.second;
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [&](const std::unique_ptr<RoutineEntry>& e) { return e->seq == seq; });
        // A routine resumed earlier in this loop may have stopped this one.
        if (it == routines_.end() || (*it)->stopped) continue;
        RoutineEntry& entry = **it;
        step(entry);
    }
    compact();
}

void Scheduler::compact() {
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.cancelled; });
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return r->stopped && !r->running; });
}

} // namespace engine
