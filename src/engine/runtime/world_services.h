#pragma once
#include <chrono>
#include <memory>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/app/prefs.h"
#include "engine/core/frame_services.h"
#include "engine/core/world.h"
#include "engine/runtime/services.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"

namespace engine {

/// The part of a world that owns the services: the backends, the application, input, the store,
/// the asset registry, the scene manager and the UI, with the frame's turns for each of them.
/// Only the files that build a world or reach every service at once include this.
class WorldServices final : public FrameServices {
  public:
    /// Builds the services of `world` on the given backends.
    WorldServices(World& world, Services backends);

    void process_input() override;
    void step_physics(double dt, std::vector<ContactEvent>& contacts) override;
    void render() override;
    void end_frame(bool paused) override;
    void pause_changed(bool paused) override;
    void shutdown() override;

    /// What the player reads while the game cannot reach its saved progress.
    static constexpr const char* unsaved_progress_notice = "Progress cannot be saved right now";

    /// Real seconds since launch, by the backends' clock when they have one.
    double real_now() const;

    Services backends;
    AssetRegistry assets;
    Input input;
    UiSystem ui;
    Prefs prefs;
    Application application;
    SceneManager scenes;
    /// The global listener volume last handed to the audio device.
    float listener_volume = 1.0f;

  private:
    World& world_;
    std::chrono::steady_clock::time_point launch_ = std::chrono::steady_clock::now();
};

} // namespace engine
