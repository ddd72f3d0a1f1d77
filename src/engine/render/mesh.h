#pragma once
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/reflect/named_enum.h"
#include "engine/scene/asset.h"

namespace engine {

/// The shapes a mesh is generated from; the game's geometry is built from these.
enum class MeshPrimitive { box, plane, cylinder, sphere, capsule };

/// Scene words of the primitives.
template <> struct EnumNames<MeshPrimitive> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 5> names{"box", "plane", "cylinder", "sphere", "capsule"};
};

/// A shape the renderer generates, centred on the object's origin. Each primitive reads the
/// parameters that make sense for it and ignores the rest.
class Mesh : public Asset {
  public:
    /// Which shape.
    MeshPrimitive primitive = MeshPrimitive::box;
    /// Box edges; a plane uses x and z (it lies flat, facing +Y).
    glm::vec3 size{1.0f};
    /// Sphere, cylinder and capsule radius.
    float radius = 0.5f;
    /// Cylinder and capsule height along Y, end to end.
    float height = 2.0f;
    /// Texture repeats across the surface (a long road tiles its texture).
    glm::vec2 uv_scale{1.0f};
};

} // namespace engine
