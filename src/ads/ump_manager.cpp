#include "ads/ump_manager.h"

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/sdk_host.h"

namespace ads {

void UmpManager::start() { invoke("FuncStart", 0.25); }

void UmpManager::FuncStart() {
    platform::ConsentRequestParameters parameters;
    parameters.tag_for_under_age_of_consent = false;
    engine::Ref<UmpManager> self(this);
    engine::World* run = &world();
    platform::consent_service(world()).request_consent_info_update(
        parameters, [self, run](std::optional<platform::FormError> error) {
            // The start-up scene may be gone by the time a slow answer comes; the step still finishes.
            if (UmpManager* ump = self.get())
                ump->OnConsentInfoUpdated(std::move(error));
            else
                continue_after_update(*run, std::move(error));
        });
}

void UmpManager::OnConsentInfoUpdated(std::optional<platform::FormError> error) {
    continue_after_update(world(), std::move(error));
}

void UmpManager::continue_after_update(engine::World& world, std::optional<platform::FormError> error) {
    if (error) {
        engine::log_error("Consent information update failed: " + error->message);
        return;
    }
    // The form may outlive this scene (the player answers whenever), so its answer holds on to the
    // consent service, not to this component.
    std::shared_ptr<platform::ConsentService> consent = platform::shared_consent_service(world);
    consent->load_and_show_consent_form_if_required([consent](std::optional<platform::FormError> form_error) {
        if (form_error) {
            engine::log_error("Consent form failed: " + form_error->message);
            return;
        }
        if (consent->can_request_ads() && AdsManager::instance) AdsManager::instance->InitializeAdmob();
    });
}

} // namespace ads
