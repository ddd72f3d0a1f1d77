#pragma once
#include <cstdint>
#include <filesystem>
#include <map>

#include <glm/glm.hpp>

#include "engine/app/input.h"

namespace engine {
class World;
}

/// SDL's events, which the pump's steps take by reference.
union SDL_Event;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_TouchFingerEvent;

namespace sdl_gl {

class SdlWindow;
class GlRenderer;

/// Turns SDL's events into the engine's: keys and gamepad buttons into Input keys, the mouse
/// and fingers into pointers in drawable pixels (the UI's screen), window and app life-cycle
/// events into application pause and resume, and a closed window into a quit request.
class SdlEventPump {
  public:
    /// Pumps for that window and world; `renderer` (may be null) gets F3, F12 and pointer state,
    /// and F12 screenshots land in `screenshot_dir`.
    SdlEventPump(SdlWindow& window, engine::World& world, GlRenderer* renderer,
                 std::filesystem::path screenshot_dir);
    /// Closes the opened game controllers.
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    /// Handles every waiting event (frame step 1, before the world's frame).
    void pump();
    /// F3 (the overlay) and F12 (a screenshot) as this frame's input has them, pressed on the
    /// keyboard or by a script; call once a frame after both, before the world's frame.
    void window_keys();
    /// Whether the window is minimised (the loop may idle).
    bool minimised() const { return minimised_; }
    /// Matches the UI's screen to the window's drawable.
    void sync_screen_size();

  private:
    /// Hands one event to the step that deals with its kind.
    void handle(const SDL_Event& e);
    /// Follows the window's size, minimising and focus (`event` is SDL's window event id).
    void window_event(uint8_t event);
    /// The left mouse button as pointer 0 going down or up.
    void mouse_button(const SDL_MouseButtonEvent& b);
    /// The mouse dragged with the left button held, as pointer 0 moving.
    void mouse_motion(const SDL_MouseMotionEvent& m);
    /// A finger going down, moving or lifting, as its pointer.
    void finger(const SDL_TouchFingerEvent& f);
    /// The pointer number of a finger: its own while down, a fresh one when it comes `down`,
    /// else 0 (a finger not followed).
    int finger_pointer(int64_t finger_id, bool down);
    /// Opens a controller plugged in at `device_index`.
    void controller_added(int32_t device_index);
    /// Closes the controller with that joystick instance id.
    void controller_removed(int32_t instance_id);
    /// Pauses or resumes the game once per change.
    void set_paused(bool paused);
#ifdef __EMSCRIPTEN__
    /// Pauses the moment the page is hidden (SDL's event watch, called as the event is sent).
    static int page_hidden_watch(void* pump, SDL_Event* e);
#endif
    /// A mouse position in window units to drawable pixels.
    glm::vec2 to_pixels(int x, int y) const;
    /// Presses or releases a key for a gamepad control.
    void pad_key(engine::Key key, bool down);
    /// Follows an analogue axis, with hysteresis, as a pair of keys.
    void pad_axis(int axis, int16_t value);
    /// Has the next frame saved as an F12 screenshot.
    void screenshot();

    /// The window.
    SdlWindow& window_;
    /// Where events go.
    engine::World& world_;
    /// The renderer, when there is one.
    GlRenderer* renderer_;
    /// Where F12 writes.
    std::filesystem::path screenshot_dir_;
    /// Fingers in use: SDL's id to the engine's pointer number (1 and up).
    std::map<int64_t, int> fingers_;
    /// Opened controllers by joystick instance id.
    std::map<int32_t, void*> controllers_;
    /// Keys held by gamepad axes.
    std::map<engine::Key, bool> axis_keys_;
    /// Whether the game is paused now.
    bool paused_ = false;
    /// Whether the window is minimised.
    bool minimised_ = false;
};

} // namespace sdl_gl
