#include "app/frame_driver.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace offroad {

namespace {

int run_to_end(PlayRun& run) {
    while (run.loop->step()) run.loop->pace();
    return run.loop->finish();
}

#ifdef __EMSCRIPTEN__
// The page may show its own word when the game ends (it quit, or a script finished).
EM_JS(void, offroad_run_ended, (int code), {
    if (typeof Module.onRunEnded == "function") Module.onRunEnded(code);
});

// The page counts frames (its loading screen goes at the first; tests and benchmarks read them).
EM_JS(void, offroad_frame_done, (), {
    if (typeof Module.offroadFrameDone == "function") Module.offroadFrameDone();
});

void browser_frame(void* arg) {
    auto* run = static_cast<PlayRun*>(arg);
    if (run->loop->step()) {
        offroad_frame_done();
        return;
    }
    const int code = run->loop->finish();
    emscripten_cancel_main_loop();
    delete run;
    offroad_run_ended(code);
}
#endif

} // namespace

int drive_frames(std::unique_ptr<PlayRun> run) {
#ifdef __EMSCRIPTEN__
    if (run->runtime && run->runtime->windowed()) {
        // 0 frames a second: the browser's animation frames pace it. The call does not return to
        // here (it unwinds main), which is why the run lives on the heap.
        emscripten_set_main_loop_arg(browser_frame, run.release(), 0, true);
        return 0;
    }
#endif
    return run_to_end(*run);
}

} // namespace offroad
