#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

/// World::find_component<T>() for a caller that asks every step: the answer is kept and the
/// scene walked again only once the world's live set has changed (a scene load, a level or a
/// vehicle switched on or off), which a drive sees a handful of times a minute. Between changes
/// the first live T in load order cannot be another one, so the kept answer is the walk's.
template <class T> class LiveLookup {
  public:
    /// The first live component of type T in `world`'s load order, or nullptr.
    T* get(const World& world) {
        if (world_ != &world || version_ != world.live_version()) {
            world_ = &world;
            version_ = world.live_version();
            found_ = Ref<T>(world.find_component<T>());
        }
        return found_.get();
    }

  private:
    const World* world_ = nullptr;
    uint64_t version_ = 0;
    Ref<T> found_;
};

} // namespace engine
