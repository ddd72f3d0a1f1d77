#pragma once
#include "level/mission_controller.h"

namespace level {

/// The mountain mission controller (scene "MountainScene").
class MountainMode_Script final : public MissionController<progress::ModeNumber::mountain> {};

} // namespace level
