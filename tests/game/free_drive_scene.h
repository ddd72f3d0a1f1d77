#pragma once
// A free-drive scene built in code as the scene editor would set it up: the controller with its
// panels, label and slider, three inactive vehicles each carrying the checkpoint rule and a rigid
// body, and three checkpoint markers tagged "Checkpoint".
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/free_mode.h"
#include "level/free_mode_player.h"

namespace free_drive_test {

/// The objects of one built scene.
struct FreeDriveScene {
    /// The controller.
    level::FreeMode* game = nullptr;
    /// The three vehicles, in shop order.
    std::array<engine::GameObject*, 3> vehicles{};
    /// Three checkpoint markers.
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    engine::GameObject* c = nullptr;
    /// The inactive marker every vehicle's `old` names before its first pass.
    engine::GameObject* first_old = nullptr;
};

/// An object in the active scene, active or not.
inline engine::GameObject& object(engine::World& world, const char* name, bool active = true) {
    engine::GameObject& o = world.create_object(name);
    o.set_active(active);
    return o;
}

/// Builds the scene with `total_seconds` on the clock; it starts with the next frame.
inline FreeDriveScene build_free_drive(engine::World& world, int total_seconds) {
    FreeDriveScene s;
    engine::GameObject& game = object(world, "Game");
    level::FreeMode& fm = game.add_component<level::FreeMode>();
    s.game = &fm;
    fm.settingsPanel = object(world, "SettingsPanel", false);
    fm.adLoading = object(world, "AdLoading", false);
    fm.failPanel = object(world, "FailPanel", false);
    fm.pausePanel = object(world, "PausePanel", false);
    fm.loadingPanel = object(world, "LoadingPanel", false);
    fm.steeringActive = object(world, "Steering");
    fm.touchActive = object(world, "LeftRight", false);
    fm.totalSeconds = total_seconds;
    fm.timer = object(world, "Timer").add_component<engine::Text>();
    fm.soundSlider = object(world, "Volume").add_component<engine::Slider>();
    fm.moreGamesUrl = "https://offroadmissions.example/developer";
    s.a = &object(world, "CheckpointA");
    s.b = &object(world, "CheckpointB");
    s.c = &object(world, "CheckpointC");
    for (engine::GameObject* cp : {s.a, s.b, s.c}) cp->tag = "Checkpoint";
    s.first_old = &object(world, "FirstMarker", false);
    const char* names[3] = {"Vehicle0", "Vehicle1", "Vehicle2"};
    for (int v = 0; v < 3; ++v) {
        engine::GameObject& car = object(world, names[v], false);
        car.tag = "Player";
        car.add_component<engine::Rigidbody>();
        level::FreeModePlayer& rule = car.add_component<level::FreeModePlayer>();
        rule.game = fm;
        rule.old = *s.first_old;
        fm.player.push_back(car);
        s.vehicles[static_cast<size_t>(v)] = &car;
    }
    return s;
}

/// Delivers the vehicle's entry into a trigger now, as the physics would.
inline void enter(engine::World& world, engine::GameObject& vehicle, engine::GameObject& trigger) {
    engine::ContactEvent e;
    e.kind = engine::ContactEvent::Kind::trigger;
    e.a = engine::Ref<engine::GameObject>(vehicle);
    e.b = engine::Ref<engine::GameObject>(trigger);
    world.deliver_contact(e);
}

} // namespace free_drive_test
