#pragma once

namespace engine {

class World;

/// Draws a frame from the world's state; it reads and never changes the simulation.
class Renderer {
  public:
    virtual ~Renderer() = default;
    /// Frame step 6.
    virtual void render(World& world) = 0;
};

} // namespace engine
