#pragma once

namespace engine {
/// The component types scene data may name.
class Registry;
} // namespace engine

namespace presentation {

/// Makes the cameras and the scene dressing known to scene data.
void register_types(engine::Registry& registry);

} // namespace presentation
