#pragma once

namespace engine {
/// The component types scene data may name.
class Registry;
} // namespace engine

namespace level {

/// Makes the level-play components known to scene data under the game's names.
void register_types(engine::Registry& registry);

/// Puts every class-wide value of level play back as a fresh program run has it: the four
/// modes' outcome flags and the shared checkpoint sequencer.
void reset_statics();

} // namespace level
