#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace vehicle {

/// Which stretches of a driving line pass near each square of the ground, so asking whether a
/// point lies on the road tries the few stretches near it instead of the whole line. Built once
/// for a line and a road width; its answer is exactly that of trying every stretch.
class RoadGrid {
  public:
    /// Whether the grid was built for these points and this width.
    bool built_for(const std::vector<glm::vec3>& points, float road_width) const;
    /// Sorts the line's stretches into squares of the ground.
    void build(const std::vector<glm::vec3>& points, float road_width);
    /// Whether the world point lies within half the road's width of the line, across the ground.
    bool on_road(glm::vec3 point) const;

    /// The same answer from every stretch of the line in turn: what the grid must always agree with.
    static bool on_road_everywhere(const std::vector<glm::vec3>& points, float road_width, glm::vec3 point);

  private:
    /// The points and width it was built for.
    std::vector<glm::vec3> points_;
    float road_width_ = 0.0f;
    /// False when the line or width cannot be sorted into squares (empty, not finite): every
    /// stretch is tried then.
    bool usable_ = false;
    /// The grid's corner on the ground (world x, z), its squares' edge and its size in squares.
    glm::vec2 origin_{0.0f};
    float cell_ = 1.0f;
    int columns_ = 0;
    int rows_ = 0;
    /// For square k, its stretches are stretches_[first_[k]] up to stretches_[first_[k + 1]].
    std::vector<int> first_;
    std::vector<int> stretches_;
};

} // namespace vehicle
