/*
 * Wires one run's ad services together: an overlay on its own persistent canvas, the network that
 * draws on it, and the consent service that gates the network's requests. The host owns the
 * network and the consent service through shared pointers, and the callbacks between the parts
 * hold weak ones. Overlay and network share the host's queue, so the host is installed first.
 */
#include "backends/adnet/adnet_install.h"

#include "backends/adnet/ad_network.h"
#include "backends/adnet/local_consent.h"
#include "engine/core/world.h"
#include "engine/reflect/registry.h"
#include "engine/ui/canvas.h"
#include "platform/sdk_host.h"

namespace adnet {

namespace {
/// Above any scene's canvas: ads and the consent form cover the game's UI.
constexpr int overlay_sort_order = 30000;
} // namespace

void register_types(engine::Registry& registry) { registry.add<AdOverlay>("AdNetwork"); }

void install(engine::World& world, const AdNetworkSettings& settings, const std::filesystem::path& data_dir) {
    // The overlay's buttons name its type; a run that did not register it still gets working buttons.
    if (!world.registry().find("AdNetwork")) register_types(world.registry());
    platform::SdkHost& host = platform::install_sdk_host(world);
    engine::GameObject& object = world.create_object("AdNetwork");
    world.dont_destroy_on_load(object);
    auto& canvas = object.add_component<engine::Canvas>();
    canvas.sort_order = overlay_sort_order;
    canvas.platform_layer = true;
    AdOverlay& overlay = object.add_component<AdOverlay>();
    overlay.settings = settings;
    overlay.queue = host.queue;
    auto network = std::make_shared<AdNetwork>(settings, host.queue, overlay);
    host.ads = network;
    std::weak_ptr<AdNetwork> weak_network = network;
    // Weak, so the overlay's frame callback does not keep the network alive; after its release the
    // callback does nothing.
    overlay.on_frame = [weak_network] {
        if (auto n = weak_network.lock()) n->release_due();
    };
    auto consent = std::make_shared<LocalConsent>(
        network, data_dir.empty() ? std::filesystem::path() : data_dir / "consent" / "answer",
        settings.consent_required);
    host.consent = consent;
    std::weak_ptr<LocalConsent> weak = consent;
    network->set_consent_check([weak] {
        auto c = weak.lock();
        // With the consent service gone, requests count as allowed.
        return !c || c->can_request_ads();
    });
}

} // namespace adnet
