#include "vehicle/road_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vehicle {

namespace {
// The grid never grows past this many squares a side, however long the line: a longer line gets
// larger squares.
constexpr float most_squares = 256.0f;

glm::vec2 across(const glm::vec3& v) { return {v.x, v.z}; }

// Whether p lies within reach of the stretch from point i to the next (the last point alone).
// Both the grid and the plain search ask this one function, so they agree to the last bit.
bool within(const std::vector<glm::vec3>& points, size_t i, glm::vec2 p, float reach) {
    const glm::vec2 a = across(points[i]);
    const glm::vec2 b = i + 1 < points.size() ? across(points[i + 1]) : a;
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 off = p - (a + ab * t);
    return glm::dot(off, off) <= reach;
}

float reach_of(float road_width) {
    const float half = road_width * 0.5f;
    return half * half;
}
} // namespace

bool RoadGrid::on_road_everywhere(const std::vector<glm::vec3>& points, float road_width, glm::vec3 point) {
    const float reach = reach_of(road_width);
    const glm::vec2 p = across(point);
    for (size_t i = 0; i < points.size(); ++i)
        if (within(points, i, p, reach)) return true;
    return false;
}

bool RoadGrid::built_for(const std::vector<glm::vec3>& points, float road_width) const {
    // Bit for bit, so a width that is not a number still counts as the same width.
    return std::memcmp(&road_width, &road_width_, sizeof road_width) == 0 && points.size() == points_.size() &&
           (points.empty() || std::memcmp(points.data(), points_.data(), points.size() * sizeof points[0]) == 0);
}

void RoadGrid::build(const std::vector<glm::vec3>& points, float road_width) {
    points_ = points;
    road_width_ = road_width;
    first_.clear();
    stretches_.clear();
    const float reach = reach_of(road_width);
    usable_ = !points.empty() && std::isfinite(reach);
    glm::vec2 low(INFINITY), high(-INFINITY);
    float largest = 0.0f;
    for (const glm::vec3& v : points) {
        const glm::vec2 p = across(v);
        usable_ = usable_ && std::isfinite(p.x) && std::isfinite(p.y);
        low = glm::min(low, p);
        high = glm::max(high, p);
        largest = std::max({largest, std::abs(p.x), std::abs(p.y)});
    }
    if (!usable_) return;
    // Each stretch is filed under every square its box, widened by half the road, touches. The
    // extra margin swallows the rounding of the distance, so no point the plain search finds on
    // the road can lie outside its stretch's squares.
    const float half = std::sqrt(reach);
    const float margin = half * 1.001f + 1e-3f * (1.0f + largest);
    low -= glm::vec2(margin);
    high += glm::vec2(margin);
    cell_ = std::max({2.0f * margin, (high.x - low.x) / most_squares, (high.y - low.y) / most_squares});
    origin_ = low;
    columns_ = static_cast<int>(std::floor((high.x - low.x) / cell_)) + 1;
    rows_ = static_cast<int>(std::floor((high.y - low.y) / cell_)) + 1;
    const auto square = [&](float at, float from) { return static_cast<int>(std::floor((at - from) / cell_)); };
    std::vector<int> count(static_cast<size_t>(columns_) * static_cast<size_t>(rows_) + 1, 0);
    const auto each_square = [&](size_t i, auto&& visit) {
        const glm::vec2 a = across(points[i]);
        const glm::vec2 b = i + 1 < points.size() ? across(points[i + 1]) : a;
        const glm::vec2 lo = glm::min(a, b) - glm::vec2(margin), hi = glm::max(a, b) + glm::vec2(margin);
        const int x0 = std::max(0, square(lo.x, origin_.x)), x1 = std::min(columns_ - 1, square(hi.x, origin_.x));
        const int z0 = std::max(0, square(lo.y, origin_.y)), z1 = std::min(rows_ - 1, square(hi.y, origin_.y));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(z) * static_cast<size_t>(columns_) + x);
    };
    for (size_t i = 0; i < points.size(); ++i) each_square(i, [&](size_t k) { ++count[k + 1]; });
    for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
    first_ = count;
    stretches_.resize(static_cast<size_t>(count.back()));
    for (size_t i = 0; i < points.size(); ++i)
        each_square(i, [&](size_t k) { stretches_[static_cast<size_t>(count[k]++)] = static_cast<int>(i); });
}

bool RoadGrid::on_road(glm::vec3 point) const {
    if (!usable_ || !std::isfinite(point.x) || !std::isfinite(point.z))
        return on_road_everywhere(points_, road_width_, point);
    const float fx = std::floor((point.x - origin_.x) / cell_);
    const float fz = std::floor((point.z - origin_.y) / cell_);
    if (fx < 0.0f || fz < 0.0f || fx >= static_cast<float>(columns_) || fz >= static_cast<float>(rows_))
        return false;
    const size_t k = static_cast<size_t>(fz) * static_cast<size_t>(columns_) + static_cast<size_t>(fx);
    const float reach = reach_of(road_width_);
    const glm::vec2 p = across(point);
    for (int s = first_[k]; s < first_[k + 1]; ++s)
        if (within(points_, static_cast<size_t>(stretches_[static_cast<size_t>(s)]), p, reach)) return true;
    return false;
}

} // namespace vehicle
