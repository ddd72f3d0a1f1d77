#pragma once
#include <array>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/named_enum.h"
#include "engine/reflect/type_info.h"
#include "engine/render/mesh.h"

namespace engine {

/// The collision shapes.
enum class ColliderShape { box, sphere, capsule, mesh, heightfield, convex };

/// Scene words of the shapes.
template <> struct EnumNames<ColliderShape> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 6> names{"box",  "sphere",      "capsule",
                                                           "mesh", "heightfield", "convex"};
};

/// A collision shape on its object, in the object's local space. A trigger reports overlaps
/// (checkpoints, finish lines) instead of pushing back.
class Collider : public Component {
  public:
    /// Which shape.
    ColliderShape shape = ColliderShape::box;
    /// Offset of the shape from the object's origin.
    glm::vec3 center{0.0f};
    /// Box edges; a heightfield's extent (x, max height, z). Sizes are never negative.
    glm::vec3 size{1.0f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule height along Y, end to end.
    float height = 2.0f;
    /// Reports overlaps instead of colliding.
    bool is_trigger = false;
    /// The mesh of a "mesh" (triangles) or "convex" (its hull) collider.
    Ref<Mesh> mesh;
    /// A heightfield's samples, 0 to 1, row by row from -Z to +Z, each row from -X to +X;
    /// empty means flat.
    List<float> heights;
    /// Samples across X in `heights` (the rows follow from the count).
    int heightfield_columns = 0;

    /// Makes it a trigger or a solid and tells the physics.
    void set_trigger(bool trigger);
    /// Tells the physics the shape members were changed.
    void shape_changed();

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("shape", &Collider::shape),
                          field("center", &Collider::center),
                          field("size", &Collider::size).at_least(0),
                          field("radius", &Collider::radius).at_least(0),
                          field("height", &Collider::height).at_least(0),
                          field("is_trigger", &Collider::is_trigger),
                          field("mesh", &Collider::mesh),
                          field("heights", &Collider::heights),
                          field("heightfield_columns", &Collider::heightfield_columns)};
    }

    /// Joins the simulation.
    void on_enable() override;
    /// Leaves the simulation.
    void on_disable() override;
};

} // namespace engine
