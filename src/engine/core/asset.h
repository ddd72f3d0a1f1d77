#pragma once
#include <string>

#include "engine/core/object.h"

namespace engine {

/// Base of the shared things scene data names from the asset registry (materials, meshes,
/// clips, sprites, fonts). One asset serves every user: changing it changes them all.
class Asset : public Object {
  public:
    /// The registry name scene data uses.
    std::string name;
};

} // namespace engine
