#pragma once
#include "level/mission_controller.h"

namespace level {

/// The jungle mission controller (scene "junglemode").
class Controller_Script final : public MissionController<progress::ModeNumber::jungle> {};

} // namespace level
