/*
 * Feeds made-up SDL events through the event pump and checks what comes out: pause calls on
 * components, a quit request, held and released keys in the world's input, and the renderer's
 * overlay. The push helpers only queue an event; the world learns of it when the pump next runs,
 * so each test pumps, or runs a whole frame, before it checks. Where several events are queued
 * before one pump, the test covers how they are handled together.
 */
#include <gtest/gtest.h>

#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/game_object.h"
#include "render/render_world.h"

namespace {

const std::filesystem::path fixture = std::filesystem::path(OFFROAD_FIXTURES_DIR) / "render";

/// Remembers every pause and resume it is told of.
class PauseProbe : public engine::Component {
  public:
    std::vector<bool> calls;
    void on_application_pause(bool paused) override { calls.push_back(paused); }
};

void push_window_event(SDL_Window* window, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

void push_key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode is filled in and the keycode stays zero, so these tests rely on keys being
    // matched by scancode.
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

} // namespace

TEST(EventPump, WindowAndAppEventsPauseResumeAndQuitOncePerChange) {
    render_test::RenderWorld r(fixture, 160, 90);
    r.world->registry().add<PauseProbe>("PauseProbe");
    r.load("RedBox");
    auto& probe = r.world->create_object("Probe").add_component<PauseProbe>();

    push_window_event(r.window->handle(), SDL_WINDOWEVENT_MINIMIZED);
    push_window_event(r.window->handle(), SDL_WINDOWEVENT_FOCUS_LOST); // already paused: no second call
    r.pump->pump();
    EXPECT_TRUE(r.pump->minimised());
    push_window_event(r.window->handle(), SDL_WINDOWEVENT_RESTORED);
    r.pump->pump();
    // Both app events wait in the queue for a single pump, yet each must be reported: comparing
    // only the state before and after the pump would miss the pair. With the minimise and restore
    // above, that makes true, false, true, false.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&foreground);
    r.pump->pump();
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(r.world->quit_requested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    r.pump->pump();
    EXPECT_TRUE(r.world->quit_requested()) << "closing the window ends the run";
}

TEST(EventPump, KeysReachInputWithTheirReleaseAndF3TogglesTheOverlay) {
    render_test::RenderWorld r(fixture, 160, 90);
    r.load("RedBox");
    push_key(SDL_SCANCODE_P, true);
    r.pump->pump();
    EXPECT_TRUE(r.world->input().get_key(engine::Key::p));
    EXPECT_FALSE(r.world->input().get_key_up(engine::Key::p));
    r.world->frame(1.0 / 60.0);
    push_key(SDL_SCANCODE_P, false);
    r.pump->pump();
    EXPECT_TRUE(r.world->input().get_key_up(engine::Key::p)) << "the key-released test sees it this frame";

    EXPECT_FALSE(r.renderer->overlay_visible());
    // Press and release arrive in the same frame, so the overlay must toggle once for the pair;
    // toggling on both would leave it hidden again.
    push_key(SDL_SCANCODE_F3, true);
    push_key(SDL_SCANCODE_F3, false);
    r.frame();
    EXPECT_TRUE(r.renderer->overlay_visible());
    EXPECT_EQ(r.renderer->gl_error_count(), 0);
}

TEST(EventPump, APhonesBackKeyArrivesAsEscape) {
    render_test::RenderWorld r(fixture, 160, 90);
    r.load("RedBox");
    push_key(SDL_SCANCODE_AC_BACK, true);
    r.pump->pump();
    EXPECT_TRUE(r.world->input().get_key_down(engine::Key::escape));
    push_key(SDL_SCANCODE_AC_BACK, false);
    r.pump->pump();
    EXPECT_TRUE(r.world->input().get_key_up(engine::Key::escape));
}

TEST(EventPump, GamepadStickAndTriggersHoldDrivingKeysWithHysteresis) {
    render_test::RenderWorld r(fixture, 160, 90);
    r.load("RedBox");
    auto axis = [&](Uint8 which, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        // Takes -1 to 1 and scales it to SDL's signed 16-bit range: -0.8 becomes -26213. A value
        // beyond 1 would not fit the cast.
        e.caxis.value = static_cast<Sint16>(value * 32767.0f);
        SDL_PushEvent(&e);
        r.pump->pump();
    };
    const engine::Input& input = r.world->input();
    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
    EXPECT_TRUE(input.get_key(engine::Key::left));
    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.4f); // between the thresholds: still held
    EXPECT_TRUE(input.get_key(engine::Key::left));
    // The stick crosses to the other side in one event with no stop at the centre, so that event
    // must both release left and press right.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
    EXPECT_FALSE(input.get_key(engine::Key::left));
    EXPECT_TRUE(input.get_key(engine::Key::right));
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    EXPECT_TRUE(input.get_key(engine::Key::up)) << "the right trigger accelerates";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    EXPECT_FALSE(input.get_key(engine::Key::up));

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    SDL_PushEvent(&button);
    // SDL_PushEvent copies the event, so the same variable can be turned into the release without
    // altering the queued press.
    button.type = SDL_CONTROLLERBUTTONUP;
    SDL_PushEvent(&button);
    r.pump->pump();
    EXPECT_TRUE(input.get_key_up(engine::Key::p)) << "Y taps the lights key";
}
