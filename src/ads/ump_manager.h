#pragma once
#include <memory>
#include <optional>
#include <tuple>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"
#include "platform/consent_service.h"

namespace engine {
/// Declared elsewhere; only named here.
class World;
} // namespace engine

namespace ads {

/// Handle to a consent form the SDK hands out; the game never uses one.
class ConsentForm {};

/// The consent step of the start-up scene: asks the consent service, shows its form when one is
/// required, and starts the ad service once ads may be requested.
class UmpManager : public engine::Component {
  public:
    /// Never used.
    std::shared_ptr<ConsentForm> _consentForm;

    /// Schedules "FuncStart" a quarter second after the scene starts.
    void start() override;
    /// Asks the consent service to update its information.
    void FuncStart();
    /// The update's answer: on to the form, or the error logged.
    void OnConsentInfoUpdated(std::optional<platform::FormError> error);

    /// The steps after the update, also when this component's scene is gone by then.
    static void continue_after_update(engine::World& world, std::optional<platform::FormError> error);

    /// What scripts may read.
    static constexpr auto fields() { return std::tuple{engine::field("_consentForm", &UmpManager::_consentForm)}; }
    /// What delayed calls may call.
    static constexpr auto methods() { return std::tuple{engine::method("FuncStart", &UmpManager::FuncStart)}; }
};

} // namespace ads
