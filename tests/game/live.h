#pragma once
// Whether a scene object is on screen: the one question every game test asks of a panel.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game_test {

/// True when the object is set and active in the hierarchy.
inline bool live(const engine::Ref<engine::GameObject>& o) { return o && o->active_in_hierarchy(); }

} // namespace game_test
