#include "engine/app/input.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// In the order of the Key enum.
constexpr std::array<std::string_view, static_cast<size_t>(Key::count)> key_names{
    "Unknown", "A", "D", "P", "S", "W", "Space", "Escape", "Enter", "Left", "Right", "Up", "Down", "F3", "F12"};

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// Returns -1 for Key::unknown, Key::count and values outside the enum, so callers must test the
// sign before indexing the key arrays.
int index_of(Key key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(Key::count) ? i : -1;
}

} // namespace

// Case is ignored, and the position in the table becomes the enum value: "up" matches entry 11,
// which is Key::up. A name added out of enum order would yield the wrong key.
Key parse_key(std::string_view name) {
    for (size_t k = 1; k < key_names.size(); ++k)
        if (same_letters(name, key_names[k])) return static_cast<Key>(k);
    return Key::unknown;
}

std::string_view key_name(Key key) {
    const int i = index_of(key);
    return i < 0 ? key_names[0] : key_names[static_cast<size_t>(i)];
}

void Input::press_key(Key key) {
    const int i = index_of(key);
    if (i < 0 || held_[i]) return; // auto-repeat of a held key is not a new press
    held_[i] = true;
    down_[i] = true;
}

void Input::release_key(Key key) {
    const int i = index_of(key);
    // A release without a recorded press leaves no up edge.
    if (i < 0 || !held_[i]) return;
    held_[i] = false;
    // A tap inside one frame keeps its down edge too, so the press is not lost.
    up_[i] = true;
}

bool Input::get_key(Key key) const {
    const int i = index_of(key);
    return i >= 0 && held_[i];
}

bool Input::get_key_down(Key key) const {
    const int i = index_of(key);
    return i >= 0 && down_[i];
}

bool Input::get_key_up(Key key) const {
    const int i = index_of(key);
    return i >= 0 && up_[i];
}

bool Input::take_key_down(Key key) {
    const int i = index_of(key);
    if (i < 0 || !down_[i] || taken_[i]) return false;
    taken_[i] = true;
    return true;
}

// The exchange leaves the queue empty, so a second call returns nothing until more events are
// pushed.
std::vector<PointerEvent> Input::take_pointer_events() { return std::exchange(pointer_events_, {}); }

void Input::set_gamepad_axis(GamepadAxis axis, float value) {
    const int i = static_cast<int>(axis);
    if (i >= 0 && i < static_cast<int>(GamepadAxis::count)) axes_[i] = value;
}

float Input::gamepad_axis(GamepadAxis axis) const {
    const int i = static_cast<int>(axis);
    return i >= 0 && i < static_cast<int>(GamepadAxis::count) ? axes_[i] : 0.0f;
}

void Input::end_frame() {
    for (int k = 0; k < key_count; ++k) down_[k] = up_[k] = taken_[k] = false;
}

} // namespace engine
