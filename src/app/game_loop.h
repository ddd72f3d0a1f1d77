#pragma once
#include <chrono>
#include <functional>
#include <optional>

#include "engine/core/world.h"
#include "engine/script/script_runner.h"

namespace offroad {

/// How a run paces and ends.
struct LoopSettings {
    /// Fixed real seconds a frame (headless) ...
    double dt = 1.0 / 60.0;
    /// ... run as fast as the CPU allows, or paced to the wall clock.
    bool paced = false;
    /// End after this much unscaled time.
    std::optional<double> seconds;
    /// Each frame's delta is the wall-clock time since the previous frame (a window); the
    /// engine clamps a stall to Time::max_delta, so it slows the game instead of piling up steps.
    bool real_time = false;
    /// Runs before each frame (the window's event pump); it may ask the world to quit.
    std::function<void()> before_frame;
    /// Runs after the frame's script commands, just before the world's frame, so what reacts
    /// to keys outside the world (the window's F3 and F12) sees the script's keys too.
    std::function<void()> before_world_frame;
    /// Runs after each world frame with the unscaled seconds the run's clock moved in it.
    std::function<void(double)> clock_moved;
    /// Runs after each frame with the real seconds the frame took.
    std::function<void(double)> after_frame;
};

/// The frames of a run, one at a time: a desktop calls step() in a loop, a browser once an
/// animation frame, so both run the same frame.
class FrameLoop {
  public:
    FrameLoop(engine::World& world, LoopSettings settings, engine::ScriptRunner* script);

    /// Runs one frame; false (and no frame run) once the script has ended, the game quit, the
    /// time is up or a stop signal arrived. Stays false after that.
    bool step();
    /// Sleeps until the next frame is due when the run is paced to the clock.
    void pace();
    /// Shuts the world down (once); the exit code: the script's, else 0.
    int finish();

  private:
    using clock = std::chrono::steady_clock;
    /// Marks the run over; false, for step() to return.
    bool end();

    engine::World& world_;
    LoopSettings settings_;
    engine::ScriptRunner* script_;
    /// When the next paced frame is due.
    clock::time_point next_frame_;
    /// When the last real-time frame started.
    clock::time_point last_frame_;
    /// Set once step() has said the run is over.
    bool over_ = false;
    /// Set once the world is shut down.
    bool shut_down_ = false;
};

/// Runs frames until the script ends, the game quits, the time is up or a stop signal arrives.
/// Returns the exit code (the script's, else 0).
int run_loop(engine::World& world, const LoopSettings& settings, engine::ScriptRunner* script);

/// Set by SIGINT/SIGTERM: the loop ends after the current frame and the store is flushed.
void install_stop_signals();

} // namespace offroad
