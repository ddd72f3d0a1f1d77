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
    while (true) {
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
        world.frame(settings.dt);
        if (settings.paced) {
            next_frame += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(settings.dt));
            std::this_thread::sleep_until(next_frame);
        }
    }
    world.shutdown();
    return script ? script->exit_code() : 0;
}

} // namespace offroad
