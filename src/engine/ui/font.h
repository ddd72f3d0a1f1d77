#pragma once
#include <string>

#include "engine/core/asset.h"

namespace engine {

/// A TrueType face for Texts. Texts draw with the font named "Default".
class Font : public Asset {
  public:
    /// The .ttf file relative to the content folder.
    std::string file;
};

} // namespace engine
