#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/reflect/field_traits.h"

namespace engine {

/// A picture for an Image: a texture, or a part of one.
class Sprite : public Asset {
  public:
    /// The texture file relative to the content folder.
    std::string texture;
    /// The part of the texture in its pixels, top-left origin; an empty rect means all of it.
    Rect rect;
    /// Nine-slice borders in texture pixels (left, bottom, right, top): the corners they cut keep
    /// their size, the edges stretch along one axis and the middle along both. All zero stretches
    /// the whole picture.
    glm::vec4 border{0.0f};
    /// Texture pixels per canvas unit at the borders: 2 for a picture drawn at twice the layout's
    /// resolution, so its corners stay crisp on a large screen.
    float pixels_per_unit = 1.0f;

    /// True when it is drawn as nine slices.
    bool sliced() const { return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f; }
};

} // namespace engine
