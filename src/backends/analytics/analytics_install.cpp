/*
 * The analytics sink shares the SDK host's queue for its answers, so the host has to exist before
 * the sink is made.
 */
#include "backends/analytics/analytics_install.h"

#include "backends/analytics/local_analytics.h"
#include "platform/sdk_host.h"

namespace analytics {

void install(engine::World& world, const std::filesystem::path& data_dir) {
    platform::SdkHost& host = platform::install_sdk_host(world);
    host.analytics = std::make_shared<LocalAnalytics>(data_dir, host.queue);
}

} // namespace analytics
