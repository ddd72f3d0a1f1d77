#pragma once
#include <memory>

#include "engine/core/component.h"
#include "platform/ad_sdk.h"
#include "platform/analytics.h"
#include "platform/consent_service.h"
#include "platform/main_thread_queue.h"

namespace engine {
/// Declared elsewhere; only named here.
class World;
} // namespace engine

namespace platform {

/// Carries the SDKs of a run on a keep-alive object and drains their callback queue once a frame,
/// so every SDK answer reaches the game on the main thread, in frame step 3.
class SdkHost : public engine::Component {
  public:
    /// The advertising SDK, or empty when the run has none.
    std::shared_ptr<AdSdk> ads;
    /// Its consent service.
    std::shared_ptr<ConsentService> consent;
    /// The analytics and crash-reporting SDK.
    std::shared_ptr<Analytics> analytics;
    /// Where SDK threads post their callbacks.
    std::shared_ptr<MainThreadQueue> queue = std::make_shared<MainThreadQueue>();

    /// Runs the callbacks posted since the last frame, each in its own guard.
    void update() override;
    /// Platform layer: SDK answers (an ad's close among them) arrive while the game is paused.
    bool runs_while_paused() const override { return true; }
    /// Runs the posted callbacks now (tests and the frame's update).
    void drain();
};

/// The run's SDK host: made on first use as the keep-alive object "Sdks".
SdkHost& install_sdk_host(engine::World& world);
/// The run's SDK host, or nullptr when none was installed.
SdkHost* find_sdk_host(const engine::World& world);
/// The advertising SDK; throws EngineError when the run has none.
AdSdk& ad_sdk(const engine::World& world);
/// The consent service; throws EngineError when the run has none.
ConsentService& consent_service(const engine::World& world);
/// The analytics SDK; throws EngineError when the run has none.
Analytics& analytics(const engine::World& world);
/// The consent service as a shared handle (completions that outlive their caller keep it).
std::shared_ptr<ConsentService> shared_consent_service(const engine::World& world);
/// The analytics SDK as a shared handle.
std::shared_ptr<Analytics> shared_analytics(const engine::World& world);

} // namespace platform
