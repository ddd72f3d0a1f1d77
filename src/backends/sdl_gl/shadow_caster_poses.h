#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace sdl_gl {

class GpuMesh;

/// One shape drawn into the shadow map, where it stood.
struct CasterPose {
    /// The uploaded shape.
    const GpuMesh* mesh;
    /// Its model matrix.
    glm::mat4 model;
};

/// The casters as the shadow map last drew them, to tell how far they have moved since: a
/// slowly turning showroom vehicle moves a shadow texel only every few frames, so the map need
/// not be redrawn for it every frame.
class ShadowCasterPoses {
  public:
    /// The farthest any point of any caster in `now` lies from where it stood when recorded, in
    /// metres (a bound, not the exact figure); infinite when other shapes cast now. `now` must
    /// keep the order the record was made in for casters that did not change.
    float largest_move(const std::vector<CasterPose>& now) const;
    /// Remembers `now` as what the map shows.
    void record(const std::vector<CasterPose>& now) { poses_ = now; }

  private:
    /// What the map shows.
    std::vector<CasterPose> poses_;
};

} // namespace sdl_gl
