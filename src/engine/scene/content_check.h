#pragma once
#include <iosfwd>

namespace engine {

class World;

/// Reads the assets and every scene of the build list from the world's content folder without
/// bringing any of them to life, prints each problem on its own line and a closing summary
/// ("content ok: N scenes" or "content: K errors"). Returns 0 when the content is sound, else 1.
/// The component types must already be registered with the world.
int check_content(World& world, std::ostream& out);

} // namespace engine
