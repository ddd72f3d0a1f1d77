/*
 * Polls SDL's queue until it is empty and sends each event by type to a small step that translates
 * it. Keys and pad controls end as presses and releases on the world's Input; mouse and finger
 * events go there as pointer events and, when there is a renderer, to its pointer state too. Maps
 * of fingers, axis keys and open controllers carry state from one event to the next, and every
 * pause or resume passes through one flag. The F3 and F12 actions read Input rather than SDL, so
 * they run after the queue has been drained.
 */
#include "backends/sdl_gl/sdl_event_pump.h"

#include <cmath>
#include <ctime>

#include <SDL2/SDL.h>

#include "backends/sdl_gl/gl_renderer.h"
#include "backends/sdl_gl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace sdl_gl {

namespace {

// Scancodes name a key's place on the board, not its letter, so W, A, S and D keep their shape on
// other keyboard layouts.
engine::Key key_of(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_A: return engine::Key::a;
    case SDL_SCANCODE_D: return engine::Key::d;
    case SDL_SCANCODE_P: return engine::Key::p;
    case SDL_SCANCODE_S: return engine::Key::s;
    case SDL_SCANCODE_W: return engine::Key::w;
    case SDL_SCANCODE_SPACE: return engine::Key::space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return engine::Key::escape; // a phone's back key
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return engine::Key::enter;
    case SDL_SCANCODE_LEFT: return engine::Key::left;
    case SDL_SCANCODE_RIGHT: return engine::Key::right;
    case SDL_SCANCODE_UP: return engine::Key::up;
    case SDL_SCANCODE_DOWN: return engine::Key::down;
    case SDL_SCANCODE_F3: return engine::Key::f3;
    case SDL_SCANCODE_F12: return engine::Key::f12;
    default: return engine::Key::unknown;
    }
}

// Buttons without a mapping become unknown, which pad_key drops.
engine::Key pad_button_key(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return engine::Key::left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return engine::Key::right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return engine::Key::up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return engine::Key::down;
    case SDL_CONTROLLER_BUTTON_A: return engine::Key::space;
    case SDL_CONTROLLER_BUTTON_B: return engine::Key::escape;
    case SDL_CONTROLLER_BUTTON_Y: return engine::Key::p; // headlights
    case SDL_CONTROLLER_BUTTON_START: return engine::Key::enter;
    default: return engine::Key::unknown;
    }
}

/// Pushed past this an axis holds its key; it lets go below the lower value.
constexpr float axis_press = 0.5f;
// The gap stops a control resting near one threshold from chattering: a raw 16384 (just over 0.5)
// presses, 13000 (about 0.4) changes nothing, and 9830 (just under 0.3) releases.
constexpr float axis_release = 0.3f;

} // namespace

SdlEventPump::SdlEventPump(SdlWindow& window, engine::World& world, GlRenderer* renderer,
                           std::filesystem::path screenshot_dir)
    : window_(window), world_(world), renderer_(renderer), screenshot_dir_(std::move(screenshot_dir)) {
    // Fingers arrive as touch events; the mouse events SDL makes up from them would click twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction: a mouse click must not also arrive as a finger, or it would act as
    // pointer 0 and pointer 1 at once.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Failure only costs gamepads; keyboard, mouse and touch go on. Pads already plugged in need
    // no search here, since SDL reports them with added events as well.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::log_warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
    // Gives the UI its size before the first size event arrives.
    sync_screen_size();
#ifdef __EMSCRIPTEN__
    // SDL keeps this raw pointer, so the destructor has to take the watch off again.
    SDL_AddEventWatch(page_hidden_watch, this);
#endif
}

#ifdef __EMSCRIPTEN__
// A hidden page gets no more animation frames, so the pause (and the store's flush with it)
// cannot wait for the next pump: it happens while the browser tells the page it is hidden.
int SdlEventPump::page_hidden_watch(void* pump, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN)
        static_cast<SdlEventPump*>(pump)->set_paused(true);
    else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN)
        static_cast<SdlEventPump*>(pump)->set_paused(false);
    // SDL ignores a watch's result; the event still reaches the queue, where window_event has no
    // case for hidden or shown.
    return 0;
}
#endif

SdlEventPump::~SdlEventPump() {
#ifdef __EMSCRIPTEN__
    // Comes first, so no event can call into a pump that is being torn down.
    SDL_DelEventWatch(page_hidden_watch, this);
#endif
    // Pads are closed while their subsystem is still running.
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEventPump::sync_screen_size() {
    const glm::ivec2 size = window_.drawable_size();
    world_.ui().set_screen_size(size.x, size.y);
}

// On a high-density display the two sizes differ: with an 800x600 window and a 1600x1200 drawable,
// (100, 50) becomes (200, 100). The window size is raised to at least 1 to avoid dividing by zero.
glm::vec2 SdlEventPump::to_pixels(int x, int y) const {
    const glm::vec2 window(glm::max(window_.window_size(), glm::ivec2(1)));
    const glm::vec2 drawable(window_.drawable_size());
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * drawable / window;
}

void SdlEventPump::set_paused(bool paused) {
    // One action can raise several events. Minimising may report both minimised and focus lost,
    // and only the first gets through to the world.
    if (paused == paused_) return;
    paused_ = paused;
    world_.application_pause(paused);
}

void SdlEventPump::pad_key(engine::Key key, bool down) {
    if (key == engine::Key::unknown) return;
    if (down)
        world_.input().press_key(key);
    else
        world_.input().release_key(key);
}

void SdlEventPump::pad_axis(int axis, int16_t value) {
    const float v = static_cast<float>(value) / 32767.0f;
    auto follow = [&](engine::Key key, float amount) {
        // The first use of a key creates its entry as false, that is, not held.
        bool& held = axis_keys_[key];
        if (!held && amount > axis_press) {
            held = true;
            pad_key(key, true);
        } else if (held && amount < axis_release) {
            held = false;
            pad_key(key, false);
        }
    };
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        // Both directions are followed on every event, so a stick thrown from -0.8 straight to 0.8
        // releases left and presses right in one call.
        follow(engine::Key::left, -v);
        follow(engine::Key::right, v);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: follow(engine::Key::up, v); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: follow(engine::Key::down, v); break;
    default: break;
    }
}

void SdlEventPump::screenshot() {
    if (!renderer_) return;
    // A link planted in the data folder's place for the shots would take them anywhere.
    std::string error;
    if (!engine::make_private_folder(screenshot_dir_, error)) {
        engine::log_error("Screenshot not saved: " + error);
        return;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    // Only the path is handed over here; the picture comes from the next frame the renderer draws.
    renderer_->screenshot_next_frame(screenshot_dir_ / (std::string("offroad-") + stamp + ".png"));
}

void SdlEventPump::window_keys() {
    const engine::Input& input = world_.input();
    if (input.get_key_down(engine::Key::f3) && renderer_) renderer_->toggle_overlay();
    if (input.get_key_up(engine::Key::f12)) screenshot();
}

void SdlEventPump::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void SdlEventPump::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: world_.request_quit(); break;
    case SDL_APP_WILLENTERBACKGROUND: set_paused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: set_paused(false); break;
    case SDL_WINDOWEVENT: window_event(e.window.event); break;
    case SDL_KEYDOWN:
        // The system's auto-repeat would otherwise press a held key again and again.
        if (e.key.repeat) break;
        world_.input().press_key(key_of(e.key.keysym.scancode));
        break;
    case SDL_KEYUP: world_.input().release_key(key_of(e.key.keysym.scancode)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouse_button(e.button); break;
    case SDL_MOUSEMOTION: mouse_motion(e.motion); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(e.tfinger); break;
    // SDL gives `which` two meanings: a device index when a controller is added, an instance id
    // when it is removed.
    case SDL_CONTROLLERDEVICEADDED: controller_added(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: controller_removed(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        pad_key(pad_button_key(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: pad_axis(e.caxis.axis, e.caxis.value); break;
    default: break;
    }
}

void SdlEventPump::window_event(uint8_t event) {
    switch (event) {
    // SDL sends this for every change of size, including those made by the program itself, unlike
    // the plain resized event.
    case SDL_WINDOWEVENT_SIZE_CHANGED: sync_screen_size(); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Kept apart from the pause flag, because losing focus pauses the game without minimising
        // the window.
        minimised_ = true;
        set_paused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        minimised_ = false;
        set_paused(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: set_paused(true); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: set_paused(false); break;
    default: break;
    }
}

void SdlEventPump::mouse_button(const SDL_MouseButtonEvent& b) {
    // Mouse events made from touches are dropped here too, as the finger events already cover
    // them.
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    const glm::vec2 p = to_pixels(b.x, b.y);
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    world_.input().push_pointer(
        {down ? engine::PointerEvent::Type::down : engine::PointerEvent::Type::up, 0, p.x, p.y});
    if (renderer_) {
        if (down)
            renderer_->pointers().press(0, p);
        else
            renderer_->pointers().release(0);
    }
}

void SdlEventPump::mouse_motion(const SDL_MouseMotionEvent& m) {
    // Movement with no left button held is not passed on, so the engine sees no hovering.
    if (m.which == SDL_TOUCH_MOUSEID || !(m.state & SDL_BUTTON_LMASK)) return;
    const glm::vec2 p = to_pixels(m.x, m.y);
    world_.input().push_pointer({engine::PointerEvent::Type::move, 0, p.x, p.y});
    if (renderer_) renderer_->pointers().move(0, p);
}

int SdlEventPump::finger_pointer(int64_t finger_id, bool down) {
    if (auto it = fingers_.find(finger_id); it != fingers_.end()) return it->second;
    // A move or lift from a finger whose press was never seen. Zero is the mouse's number, so
    // finger() must stop there and not push it.
    if (!down) return 0;
    // The lowest free number, so a second finger is 2 while the first stays down.
    auto used = [&](int n) {
        for (const auto& [id, taken] : fingers_)
            if (taken == n) return true;
        return false;
    };
    // With fingers 1, 2 and 3 down, lifting 2 frees that number and the next finger gets 2, not 4.
    int pointer = 1;
    while (used(pointer)) ++pointer;
    fingers_[finger_id] = pointer;
    return pointer;
}

void SdlEventPump::finger(const SDL_TouchFingerEvent& f) {
    // Finger positions are 0..1 of the window; the UI works in drawable pixels.
    const glm::vec2 p = glm::vec2(f.x, f.y) * glm::vec2(window_.drawable_size());
    const int pointer = finger_pointer(f.fingerId, f.type == SDL_FINGERDOWN);
    if (pointer == 0) return;
    using Type = engine::PointerEvent::Type;
    const Type type = f.type == SDL_FINGERDOWN ? Type::down : f.type == SDL_FINGERUP ? Type::up : Type::move;
    world_.input().push_pointer({type, pointer, p.x, p.y});
    if (renderer_) {
        if (type == Type::down)
            renderer_->pointers().press(pointer, p);
        else if (type == Type::move)
            renderer_->pointers().move(pointer, p);
        else
            renderer_->pointers().release(pointer);
    }
    // Erased last, because the lift itself still had to carry the finger's number.
    if (type == Type::up) fingers_.erase(f.fingerId);
}

void SdlEventPump::controller_added(int32_t device_index) {
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) return;
    // Keyed by instance id, which stays with the pad while it is connected; device indices shift
    // as others come and go.
    controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    const char* name = SDL_GameControllerName(pad);
    engine::log_info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlEventPump::controller_removed(int32_t instance_id) {
    auto it = controllers_.find(instance_id);
    // A pad that could not be opened was never stored, so its removal ends here.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    controllers_.erase(it);
}

} // namespace sdl_gl
