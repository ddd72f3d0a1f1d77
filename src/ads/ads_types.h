#pragma once

namespace engine {
/// Declared elsewhere; only named here.
class Registry;
} // namespace engine

namespace ads {

/// Makes the ad and analytics components known to scene data under the game's names.
void register_types(engine::Registry& registry);

/// Clears the class-wide values (the ad service's instance), as a fresh program run has them.
void reset_statics();

} // namespace ads
