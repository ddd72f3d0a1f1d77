#pragma once

namespace engine {
/// The component types scene data may name.
class Registry;
} // namespace engine

namespace vehicle {

/// Makes the vehicle package's components known to scene data.
void register_types(engine::Registry& registry);

} // namespace vehicle
