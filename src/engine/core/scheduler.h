#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Time;

/// Delayed calls and timed routines. Both count game time, both belong to a component, and
/// both are run in frame step 4, in the order they became due.
class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}

    /// Starts a routine and runs its first step now.
    RoutineId start(Component& owner, Routine routine, std::string name);
    void stop(const Component& owner, RoutineId id);
    void stop(const Component& owner, std::string_view name);
    /// Ends every routine of the component (its object was deactivated).
    void stop_all(const Component& owner);
    /// Number of routines still running for the component.
    int routine_count(const Component& owner) const;

    /// Calls `method` of the component after `seconds` of game time.
    void invoke(Component& owner, std::string_view method, double seconds);
    void cancel_invoke(const Component& owner, std::string_view method);
    void cancel_all_invokes(const Component& owner);
    bool is_invoking(const Component& owner, std::string_view method) const;

    /// Forgets everything of a component that is going away.
    void forget(const Component& owner);

    /// Frame step 4: due delayed calls, then routines whose wait is over.
    void run_due();

  private:
    struct RoutineEntry {
        unsigned long long id;
        Component* owner;
        std::string name;
        Routine routine;
        double due = 0;
        unsigned long long not_before_frame = 0;
        unsigned long long seq = 0;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::string method;
        double due;
        unsigned long long seq;
        bool cancelled = false;
    };
    void step(RoutineEntry& entry);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<InvokeEntry> invokes_;
    unsigned long long next_id_ = 1;
    unsigned long long next_seq_ = 1;
};

} // namespace engine
