#include "ads/analytics_check.h"

#include <string>

#include "engine/core/log.h"
#include "platform/sdk_host.h"

namespace ads {

void check_analytics(engine::World& world, std::function<void(platform::Analytics&)> available) {
    std::shared_ptr<platform::Analytics> sdk = platform::shared_analytics(world);
    // The continuation holds the SDK, not the component: it touches only the SDK and the log.
    sdk->check_and_fix_dependencies([sdk, available = std::move(available)](int status) {
        if (status != platform::Analytics::available) {
            engine::log_error("Could not resolve all analytics dependencies: " + std::to_string(status));
            return;
        }
        available(*sdk);
    });
}

} // namespace ads
