#pragma once

namespace engine {
class World;
class Slider;
} // namespace engine

namespace progress {

/// A screen's sound slider and the stored volume, kept together every frame: the slider's value is
/// what the listener hears and what the store keeps. When the saved progress arrives late (the
/// store was locked at launch), the slider first takes the saved volume, so its stale value does
/// not land over it.
class VolumeSetting {
  public:
    /// Once a frame: catches up with a late read, then applies and stores the slider's value.
    void apply(engine::World& world, engine::Slider& slider);

  private:
    /// The store's revision the slider last caught up with.
    unsigned revision_ = 0;
};

} // namespace progress
