#include "backends/sdl_gl/frames_in_flight.h"

#include <cstdint>

#include "backends/sdl_gl/gl.h"

namespace sdl_gl {

namespace {

/// Long enough for any frame; a lost context does not hang the game.
constexpr uint64_t wait_limit_ns = 1'000'000'000;

} // namespace

FramesInFlight::~FramesInFlight() {
    for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
}

void FramesInFlight::wait_for_room() {
    while (static_cast<int>(fences_.size()) >= frames_) {
        auto oldest = static_cast<GLsync>(fences_.front());
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, wait_limit_ns);
        glDeleteSync(oldest);
        fences_.pop_front();
    }
}

void FramesInFlight::submitted() { fences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)); }

} // namespace sdl_gl
