#pragma once
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

/// One beginning of contact between two objects, collected during a physics step and delivered
/// after it to the live components of both.
struct ContactEvent {
    enum class Kind { trigger, collision };
    Kind kind = Kind::trigger;
    Ref<GameObject> a;
    Ref<GameObject> b;
    glm::vec3 point{0.0f};
    glm::vec3 relative_velocity{0.0f};
};

} // namespace engine
