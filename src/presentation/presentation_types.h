#pragma once

namespace engine {
/// The component types scene data may name.
class Registry;
} // namespace engine

namespace presentation {

/// Makes the cameras and the scene dressing known to scene data.
void register_types(engine::Registry& registry);

/// Puts the class-wide day flag back as a fresh program run has it (night).
void reset_statics();

} // namespace presentation
