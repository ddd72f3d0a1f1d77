#pragma once
#include <string>

#include "engine/reflect/field_traits.h"
#include "engine/scene/asset.h"

namespace engine {

/// A picture for an Image: a texture, or a part of one.
class Sprite : public Asset {
  public:
    /// The texture file relative to the content folder.
    std::string texture;
    /// The part of the texture in its pixels, top-left origin; an empty rect means all of it.
    Rect rect;
};

} // namespace engine
