#pragma once
#include "level/mission_controller.h"

namespace level {

/// The desert mission controller (scene "DesertScene").
class DesertMode_Script final : public MissionController<progress::ModeNumber::desert> {};

} // namespace level
