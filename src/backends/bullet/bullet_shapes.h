#pragma once
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

namespace engine {
class Collider;
}

namespace bullet {

/// A shape and everything it keeps alive (child shapes, triangle data).
struct OwnedShape {
    /// The shape handed to Bullet.
    std::unique_ptr<btCollisionShape> shape;
    /// Children of a compound, triangle arrays, height samples.
    std::vector<std::unique_ptr<btCollisionShape>> children;
    /// Triangle data a mesh shape points into.
    std::unique_ptr<btTriangleMesh> triangles;
    /// Height samples a heightfield points into.
    std::vector<float> heights;
};

/// Builds the shape of one collider at the object's world `scale`, centred as the collider
/// says. `dynamic` bodies get a convex hull where a static one would get triangles, since
/// Bullet cannot move a concave mesh. A large box that is `solid_static` (ground, not a trigger)
/// is built of triangles too: rays against a huge convex box are off by centimetres, which
/// makes wheels standing on it judder.
void build_collider_shape(const engine::Collider& collider, const glm::vec3& scale, bool dynamic, bool solid_static,
                          OwnedShape& into, btTransform& offset);

/// The vertices of the collider's mesh primitive, in the mesh's own space; triangles are
/// consecutive triples.
std::vector<glm::vec3> primitive_triangles(const engine::Collider& collider);

} // namespace bullet
