#pragma once
#include "level/mission_controller.h"

namespace level {

/// The snow mission controller (scene "SnowMode").
class ModeTwo_Scripts final : public MissionController<progress::ModeNumber::snow> {};

} // namespace level
