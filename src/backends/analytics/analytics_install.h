#pragma once
#include <filesystem>

namespace engine {
/// Declared elsewhere; only named here.
class World;
} // namespace engine

namespace analytics {

/// Puts the local analytics sink into the run's SDK host, writing below `data_dir`.
void install(engine::World& world, const std::filesystem::path& data_dir);

} // namespace analytics
