#pragma once
#include <filesystem>

#include "backends/adnet/adnet_settings.h"

namespace engine {
/// Declared elsewhere; only named here.
class World;
/// Declared elsewhere; only named here.
class Registry;
} // namespace engine

namespace adnet {

/// Makes the overlay's type known as "AdNetwork", so scripts can read it and press its buttons.
void register_types(engine::Registry& registry);

/// Puts the local ad network and its consent service into the run's SDK host, with their overlay
/// on a keep-alive canvas above every scene. `data_dir` empty keeps the consent answer in memory.
void install(engine::World& world, const AdNetworkSettings& settings, const std::filesystem::path& data_dir);

} // namespace adnet
