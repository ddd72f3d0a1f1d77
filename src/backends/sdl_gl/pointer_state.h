#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace sdl_gl {

/// The pointers held down right now, as the event pump saw them; the UI painter reads it to give
/// a held button its pressed look.
struct PointerState {
    /// One held pointer.
    struct Held {
        /// Which pointer (0 the mouse, 1 and up fingers).
        int pointer = 0;
        /// Where it went down, in screen pixels.
        glm::vec2 down_at{0.0f};
        /// Where it is now, in screen pixels.
        glm::vec2 now_at{0.0f};
    };
    /// Every held pointer.
    std::vector<Held> held;

    /// Records a press.
    void press(int pointer, glm::vec2 at) {
        release(pointer);
        held.push_back({pointer, at, at});
    }
    /// Records a move of a held pointer.
    void move(int pointer, glm::vec2 at) {
        for (Held& h : held)
            if (h.pointer == pointer) h.now_at = at;
    }
    /// Records a release.
    void release(int pointer) {
        std::erase_if(held, [&](const Held& h) { return h.pointer == pointer; });
    }
};

} // namespace sdl_gl
