#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/render_settings.h"

namespace engine {

/// A loaded scene: its root objects in order and its render settings.
class Scene {
  public:
    std::string name;
    /// Position in the build list, -1 for scenes outside it (keep-alive, scratch).
    int build_index = -1;
    RenderSettings render_settings;
    std::vector<std::unique_ptr<GameObject>> roots;

    /// The object at "A/B/C" from the scene root, or nullptr.
    GameObject* find(std::string_view path) const;
    /// Adds a root object and returns it.
    GameObject& adopt(std::unique_ptr<GameObject> object);
};

} // namespace engine
