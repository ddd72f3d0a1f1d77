#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

class Scene;

/// Keeps the children of its object in a file of their own, read when the object first comes to
/// life: a scene that holds many parts of which one at a time is played (a mission's levels)
/// reads and builds only the part being played. The file is a scene part
/// (`{ "objects": [ ... ] }`, see load_scene_part_file), named from the content folder; put the
/// component last on its object, so the object's other components wake before its children.
class DeferredChildren : public Component {
  public:
    /// The part's file, relative to the content folder ("levels/junglemode/Level3.json").
    std::string file;

    /// Reads the part in and lets its objects join the frame; a part that fails to load is
    /// logged, and the object stays without it.
    void awake() override;

    /// Builds the part under the object unless it is there already; the objects join the frame
    /// only when the object is in it. False, with messages, when the part cannot be read.
    bool build(std::vector<std::string>& errors);
    /// True once the part stands under the object.
    bool built() const { return built_; }

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{field("file", &DeferredChildren::file)}; }

  private:
    bool built_ = false;
};

/// Builds every part of `scene` that waits in a file of its own, those inside such parts too,
/// bringing nothing to life unless the scene is live: what checking content, or looking at every
/// part of a scene, needs. Appends the problems of each part that fails.
void build_deferred_children(Scene& scene, std::vector<std::string>& errors);

} // namespace engine
