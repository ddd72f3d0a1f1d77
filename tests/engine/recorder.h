#pragma once
// A component that writes every callback it receives to one shared log as "Obj:Type:callback",
// so a test reads back the exact order the engine called things in, across objects, components
// and frame steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backends/null/null_services.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace contract {

inline std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

/// Counts coroutine frames released, so a test sees that an ended routine freed its locals.
inline int& routine_frames_freed() {
    static int n = 0;
    return n;
}

class Recorder : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    engine::List<int> values;
    int number = 0;

    /// Per-test behaviour, run right after a callback is recorded (its name is the argument).
    std::function<void(Recorder&, std::string_view)> hook;
    /// The last collision received, for checking what the engine handed over.
    engine::Collision last_collision;

    void record(std::string_view what) {
        events().push_back(game_object().name + ":" + type_name() + ":" + std::string(what));
        if (hook) hook(*this, what);
    }

    void awake() override { record("awake"); }
    void on_enable() override { record("on_enable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void fixed_update() override { record("fixed_update"); }
    void late_update() override { record("late_update"); }
    void on_disable() override { record("on_disable"); }
    void on_destroy() override { record("on_destroy"); }
    void on_trigger_enter(engine::GameObject& other) override { record("trigger:" + other.name); }
    void on_application_pause(bool paused) override { record(paused ? "pause" : "resume"); }
    void on_collision_enter(const engine::Collision& collision) override {
        last_collision = collision;
        record("collision:" + collision.other->name);
    }

    void Ping() { record("Ping"); }
    void Pong() { record("Pong"); }
    void Pang() { record("Pang"); }
    void Boom() {
        (void)values[values.size()];
        record("Boom:unreachable");
    }

    engine::Routine DelayP() {
        struct Freed {
            ~Freed() { ++routine_frames_freed(); }
        } freed;
        record("DelayP:begin");
        co_await engine::wait_seconds(1);
        record("DelayP:end");
    }
    engine::Routine Ticker() {
        for (;;) {
            record("tick");
            co_await engine::wait_seconds(0.5);
        }
    }
    engine::Routine Faulty() {
        struct Freed {
            ~Freed() { ++routine_frames_freed(); }
        } freed;
        record("Faulty:begin");
        co_await engine::wait_seconds(1);
        (void)target->name;
        record("Faulty:unreachable");
    }
    engine::Routine FaultyAtOnce() {
        (void)target->name;
        record("FaultyAtOnce:unreachable");
        co_return;
    }

    static constexpr auto fields() {
        return std::tuple{engine::field("target", &Recorder::target), engine::field("values", &Recorder::values),
                          engine::field("number", &Recorder::number)};
    }
    static constexpr auto methods() {
        return std::tuple{
            engine::method("Ping", &Recorder::Ping),     engine::method("Pong", &Recorder::Pong),
            engine::method("Pang", &Recorder::Pang),     engine::method("Boom", &Recorder::Boom),
            engine::method("DelayP", &Recorder::DelayP), engine::method("Ticker", &Recorder::Ticker),
            engine::method("Faulty", &Recorder::Faulty), engine::method("FaultyAtOnce", &Recorder::FaultyAtOnce)};
    }
};

/// A second type name, so a log line tells two components of one object apart.
class Sidekick : public Recorder {};

/// A recorder of the platform layer: its update runs while the application is paused.
class Platform : public Recorder {
  public:
    bool runs_while_paused() const override { return true; }
};

inline int count_of(std::string_view event) {
    return static_cast<int>(std::count(events().begin(), events().end(), event));
}

/// Position of the first occurrence of `event`, or -1.
inline int index_of(std::string_view event) {
    auto it = std::find(events().begin(), events().end(), event);
    return it == events().end() ? -1 : static_cast<int>(it - events().begin());
}

/// The events since the last call, and a fresh log.
inline std::vector<std::string> take() {
    std::vector<std::string> out = std::move(events());
    events().clear();
    return out;
}

/// Lines of the process log that contain `text`.
inline std::vector<std::string> log_lines_with(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::get().lines())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

/// A fresh world on null backends, an empty event log and a quiet, empty process log.
class ContractTest : public ::testing::Test {
  protected:
    ContractTest() {
        events().clear();
        routine_frames_freed() = 0;
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
    }

    static constexpr double dt = 1.0 / 60.0;

    engine::GameObject& object(std::string name, engine::GameObject* parent = nullptr) {
        return world.create_object(std::move(name), parent);
    }
    template <class T = Recorder> T& recorder(engine::GameObject& o) { return o.add_component<T>(); }

    void frames(int n, double delta = dt) {
        for (int i = 0; i < n; ++i) world.frame(delta);
    }
    size_t errors() const { return engine::Log::get().count(engine::LogLevel::error); }

    engine::World world{engine::make_null_services()};
};

} // namespace contract
