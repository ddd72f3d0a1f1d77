#pragma once
#include <string>

#include "engine/core/asset.h"

namespace engine {

/// A sound as the asset registry names it. The device loads the file itself; the engine only
/// needs the length to know when a one-shot is over.
class AudioClip : public Asset {
  public:
    /// The sound file, relative to the content folder ("sounds/engine.ogg").
    std::string file;
    /// Length in seconds; 0 when unknown.
    float length = 0.0f;
};

} // namespace engine
