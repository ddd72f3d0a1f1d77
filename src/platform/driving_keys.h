#pragma once
#include <array>

#include "engine/app/input.h"

namespace platform {

/// The keyboard's driving keys, one pair a control: the vehicle package drives from them, and
/// whatever teaches the controls (the tutorial) listens for the same ones.
struct DrivingKeys {
    /// A control's two keys: an arrow and its letter.
    using Pair = std::array<engine::Key, 2>;
    /// Throttle, the on-screen "GAS" pedal.
    static constexpr Pair throttle{engine::Key::up, engine::Key::w};
    /// Brake, then reverse at a standstill, the on-screen "BRAKE" pedal.
    static constexpr Pair reverse{engine::Key::down, engine::Key::s};
    /// Steer left.
    static constexpr Pair left{engine::Key::left, engine::Key::a};
    /// Steer right.
    static constexpr Pair right{engine::Key::right, engine::Key::d};

    /// Either key of the control is held now.
    static bool held(const engine::Input& input, const Pair& keys) {
        return input.get_key(keys[0]) || input.get_key(keys[1]);
    }
    /// Either key of the control went down this frame.
    static bool pressed(const engine::Input& input, const Pair& keys) {
        return input.get_key_down(keys[0]) || input.get_key_down(keys[1]);
    }
};

} // namespace platform
