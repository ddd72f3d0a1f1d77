#pragma once
#include "engine/core/component.h"

namespace menus {

/// Keeps its object (with everything below it and its routines) alive across scene loads; the
/// menu music rides on such an object from the splash to level selection.
class DontDestroy : public engine::Component {
  public:
    /// Hands the object's tree to the keep-alive set as soon as it wakes.
    void awake() override;
};

} // namespace menus
