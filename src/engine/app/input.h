#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The keys the game and the vehicle controls use.
enum class Key { unknown, a, d, p, s, w, space, escape, enter, left, right, up, down, f3, f12, count };

/// The gamepad controls the driving uses, each a value the backend keeps up to date.
enum class GamepadAxis {
    /// Left stick across: -1 left to 1 right.
    left_x,
    /// Right trigger: 0 released to 1 fully pulled.
    right_trigger,
    /// Left trigger: 0 released to 1 fully pulled.
    left_trigger,
    /// How many there are.
    count
};

/// Parses a key name as scripts write it ("P", "Space", "Left"); Key::unknown when unknown.
Key parse_key(std::string_view name);
/// The name of a key ("P").
std::string_view key_name(Key key);

/// One pointer event in screen pixels (origin top-left); a mouse is pointer 0, fingers 1 and up.
struct PointerEvent {
    enum class Type { down, move, up };
    Type type = Type::down;
    int pointer = 0;
    float x = 0, y = 0;
};

/// Keyboard state and pointer events for one frame. Backends (or scripts) feed it before the
/// frame; edges last for that frame only.
class Input {
  public:
    /// A key went down this frame.
    void press_key(Key key);
    /// A key went up this frame.
    void release_key(Key key);
    /// Held now.
    bool get_key(Key key) const;
    /// Went down during this frame.
    bool get_key_down(Key key) const;
    /// Went up during this frame (the key-released test).
    bool get_key_up(Key key) const;
    /// Went down during this frame and not taken yet in it: for an action that must happen once
    /// however many times the frame asks (the UI step can run twice in a frame). get_key_down
    /// still answers true after it.
    bool take_key_down(Key key);

    /// The backend's latest reading of a gamepad control (0 when no pad is connected).
    void set_gamepad_axis(GamepadAxis axis, float value);
    /// The latest reading of a gamepad control.
    float gamepad_axis(GamepadAxis axis) const;
    /// Queues a pointer event for this frame's UI step.
    void push_pointer(PointerEvent event) { pointer_events_.push_back(event); }
    /// Takes this frame's pointer events (the UI step does).
    std::vector<PointerEvent> take_pointer_events();

    /// Clears this frame's edges (end of frame).
    void end_frame();

  private:
    static constexpr int key_count = static_cast<int>(Key::count);
    bool held_[key_count] = {};
    bool down_[key_count] = {};
    bool up_[key_count] = {};
    bool taken_[key_count] = {};
    std::vector<PointerEvent> pointer_events_;
    float axes_[static_cast<int>(GamepadAxis::count)] = {};
};

} // namespace engine
