/*
 * Advances the world one frame per step() until the script, the game, a time limit or a stop
 * signal ends the run. Callers repeat step() and pace() while step() returns true, then call
 * finish(), as run_loop does. A signal only sets a shared flag read before each frame, so a frame
 * under way completes first.
 */
#include "app/game_loop.h"

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

namespace offroad {

namespace {
std::atomic<bool> stop_requested{false};
extern "C" void on_stop_signal(int) { stop_requested.store(true); }

std::string seconds_text(double s) {
    std::string t = std::to_string(s);
    // to_string writes six decimals: 2.500000 becomes 2.5, while 10.000000 stops at "10." and then
    // loses the point, so the zero of 10 survives.
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}
} // namespace

void install_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

FrameLoop::FrameLoop(engine::World& world, LoopSettings settings, engine::ScriptRunner* script)
    : world_(world), settings_(std::move(settings)), script_(script), next_frame_(clock::now()),
      last_frame_(clock::now()) {}

bool FrameLoop::step() {
    if (over_) return false;
    if (settings_.before_frame) settings_.before_frame();
    const double now = world_.time().unscaled_time();
    // The script goes before the other checks, so when it ends the run itself, stopped_early is
    // not called.
    if (script_ && !script_->run_due(now)) return end();
    if (world_.quit_requested()) {
        if (script_) script_->stopped_early("the game quit at " + seconds_text(now) + " s");
        return end();
    }
    // The epsilon absorbs rounding: ten added steps of 0.1 come to slightly under 1.0 and would
    // otherwise cost an extra frame.
    if (settings_.seconds && now + engine::time_epsilon >= *settings_.seconds) {
        if (script_) script_->stopped_early("the run ended at " + seconds_text(*settings_.seconds) + " s");
        return end();
    }
    if (stop_requested.load()) {
        if (script_) script_->stopped_early("the run was stopped");
        return end();
    }
    const auto frame_start = clock::now();
    double dt = settings_.dt;
    if (settings_.real_time) {
        // The first frame has no predecessor; it counts as one nominal frame.
        if (world_.time().frame_count() > 0) dt = std::chrono::duration<double>(frame_start - last_frame_).count();
        last_frame_ = frame_start;
    }
    if (settings_.before_world_frame) settings_.before_world_frame();
    const double clock_before = world_.time().unscaled_time();
    world_.frame(dt);
    if (settings_.clock_moved) settings_.clock_moved(world_.time().unscaled_time() - clock_before);
    if (settings_.after_frame)
        settings_.after_frame(std::chrono::duration<double>(clock::now() - frame_start).count());
    return true;
}

void FrameLoop::pace() {
    if (!settings_.paced) return;
    // The deadline moves on from the previous one, not from now, so oversleeping does not add up;
    // after a slow frame the sleep returns at once until the loop catches up.
    next_frame_ += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(settings_.dt));
    std::this_thread::sleep_until(next_frame_);
}

int FrameLoop::finish() {
    if (!shut_down_) {
        shut_down_ = true;
        world_.shutdown();
    }
    return script_ ? script_->exit_code() : 0;
}

bool FrameLoop::end() {
    over_ = true;
    return false;
}

int run_loop(engine::World& world, const LoopSettings& settings, engine::ScriptRunner* script) {
    FrameLoop loop(world, settings, script);
    while (loop.step()) loop.pace();
    return loop.finish();
}

} // namespace offroad
