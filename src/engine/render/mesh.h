#pragma once
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/core/list.h"
#include "engine/reflect/named_enum.h"
#include "engine/render/model_geometry.h"

namespace engine {

/// The shapes a mesh is generated from; the game's geometry is built from these.
enum class MeshPrimitive { box, plane, cylinder, sphere, capsule, terrain, road, model };

/// Scene words of the primitives.
template <> struct EnumNames<MeshPrimitive> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 8> names{"box",     "plane",   "cylinder", "sphere",
                                                           "capsule", "terrain", "road",     "model"};
};

/// A shape the renderer generates, centred on the object's origin (a road runs through its
/// waypoints instead; a model is read from a file in the content folder). Each primitive reads
/// the parameters that make sense for it and ignores the rest.
class Mesh : public Asset {
  public:
    /// Which shape.
    MeshPrimitive primitive = MeshPrimitive::box;
    /// Box edges; a plane uses x and z (it lies flat, facing +Y); a terrain's extent
    /// (x, max height, z), as on a heightfield collider.
    glm::vec3 size{1.0f};
    /// Sphere, cylinder and capsule radius.
    float radius = 0.5f;
    /// Cylinder and capsule height along Y, end to end.
    float height = 2.0f;
    /// Texture repeats across the surface; a road repeats it uv_scale.y times per width of length.
    glm::vec2 uv_scale{1.0f};
    /// A terrain's samples, 0 to 1, row by row from -Z to +Z, each row from -X to +X, laid out
    /// like a heightfield collider's so that the same list gives the picture and the ground the
    /// wheels touch; empty means flat.
    List<float> heights;
    /// Samples across X in `heights` (the rows follow from the count).
    int heightfield_columns = 0;
    /// The points a road runs through, in the object's space.
    List<glm::vec3> waypoints;
    /// A road's width in metres.
    float width = 6.0f;
    /// A model's file, relative to the content folder (Wavefront OBJ).
    std::string file;
    /// The object of that file a model takes (its "o" name); empty takes the whole file.
    std::string part;
    /// A model's triangles, read from `file` when the registry loads the asset.
    ModelGeometry geometry;
    /// The object of the same file drawn for the model when it is only a few pixels across; empty
    /// draws `part` at every distance.
    std::string far_part;
    /// The coarse stand-in's triangles, read from `file` with `far_part`.
    ModelGeometry far_geometry;
};

} // namespace engine
