#pragma once

namespace engine {
class Registry;
}

namespace vehicle {

/// Makes the vehicle package's components known to scene data.
void register_types(engine::Registry& registry);

} // namespace vehicle
