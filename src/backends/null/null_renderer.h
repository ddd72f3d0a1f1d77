#pragma once
#include <cstdint>

#include "engine/render/renderer.h"

namespace engine {

/// Draws nothing; counts the frames it was asked to draw.
class NullRenderer final : public Renderer {
  public:
    /// Counts the frame.
    void render(World& /*world*/) override { ++frames_; }
    /// Frames rendered so far.
    uint64_t frames_rendered() const { return frames_; }

  private:
    /// Frames rendered.
    uint64_t frames_ = 0;
};

} // namespace engine
