#pragma once
#include <string>
#include <tuple>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// A button's way to another scene, for screens with no controller of their own: bind the
/// button's click to `load` and name the scene in data.
class SceneLink : public Component {
  public:
    /// The scene to load, by its build-list name.
    std::string scene;

    /// Loads `scene` at the end of the frame (a name outside the build list is logged and ignored).
    void load();

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{scene_field("scene", &SceneLink::scene)}; }
    /// What buttons may call.
    static constexpr auto methods() { return std::tuple{method("load", &SceneLink::load)}; }
};

} // namespace engine
