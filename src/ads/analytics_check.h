#pragma once
#include <functional>
#include <memory>

#include "platform/analytics.h"

namespace engine {
/// Declared elsewhere; only named here.
class World;
} // namespace engine

namespace ads {

/// The two analytics components' shared first steps: the SDK's dependency check, with the error
/// logged when it fails; `available` runs with the SDK only when the check succeeded.
void check_analytics(engine::World& world, std::function<void(platform::Analytics&)> available);

} // namespace ads
