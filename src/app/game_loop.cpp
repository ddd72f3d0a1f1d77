#include "app/game_loop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace offroad {

namespace {
std::atomic<bool> stop_requested{false};
extern "C" void on_stop_signal(int) { stop_requested.store(true); }

std::string seconds_text(double s) {
    std::string t = std::to_string(s);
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

int run_loop(engine::World& world, const LoopSettings& settings, engine::ScriptRunner* script) {
    using clock = std::chrono::steady_clock;
    auto next_frame = clock::now();
    auto last_frame = clock::now();
    while (true) {
        if (settings.before_frame) settings.before_frame();
        const double now = world.time().unscaled_time();
        if (script && !script->run_due(now)) break;
        if (world.quit_requested()) {
            if (script) script->stopped_early("the game quit at " + seconds_text(now) + " s");
            break;
        }
        if (settings.seconds && now + engine::time_epsilon >= *settings.seconds) {
            if (script) script->stopped_early("the run ended at " + seconds_text(*settings.seconds) + " s");
            break;
        }
        if (stop_requested.load()) {
            if (script) script->stopped_early("the run was stopped");
            break;
        }
        const auto frame_start = clock::now();
        double dt = settings.dt;
        if (settings.real_time) {
            // The first frame has no predecessor; it counts as one nominal frame.
            if (world.time().frame_count() > 0)
                dt = std::chrono::duration<double>(frame_start - last_frame).count();
            last_frame = frame_start;
        }
        if (settings.before_world_frame) settings.before_world_frame();
        const double clock_before = world.time().unscaled_time();
        world.frame(dt);
        if (settings.clock_moved) settings.clock_moved(world.time().unscaled_time() - clock_before);
        if (settings.after_frame)
            settings.after_frame(std::chrono::duration<double>(clock::now() - frame_start).count());
        if (settings.paced) {
            next_frame += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(settings.dt));
            std::this_thread::sleep_until(next_frame);
        }
    }
    world.shutdown();
    return script ? script->exit_code() : 0;
}

} // namespace offroad
