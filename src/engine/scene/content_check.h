#pragma once
#include <iosfwd>

namespace engine {

class World;

/// Reads the assets and every scene of the build list from the world's content folder without
/// bringing any of them to life, prints each problem on its own line and a closing summary
/// ("content ok: N scenes" or "content: K errors"). Returns 0 when the content is sound, else 1.
/// Every scene a component of those scenes can load must be in the build list: the ones its
/// type's code loads (TypeInfo::scene_loads) and the ones its scene data names (fields marked
/// with scene_field, click bindings to a scene_method). A scene the SceneManager's
/// screen_components() names must carry a component of its type. The component types must already be
/// registered with the world.
int check_content(World& world, std::ostream& out);

} // namespace engine
