#pragma once
// The ad service a player always meets (the start-up scene leaves it behind), on a local network
// that fills nothing, so no ad covers the screen under test.
#include "ads/ads_manager.h"
#include "backends/adnet/adnet_install.h"
#include "engine/core/world.h"

namespace ads_test {

/// Installs a network that fills no request and puts the ad service in the world.
inline ads::AdsManager& quiet_ad_service(engine::World& world) {
    adnet::AdNetworkSettings no_fill;
    no_fill.fill_rate = 0.0;
    no_fill.consent_required = false;
    adnet::install(world, no_fill, {});
    return world.create_object("AdsManager").add_component<ads::AdsManager>();
}

} // namespace ads_test
