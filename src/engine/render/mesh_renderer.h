#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

/// Draws a mesh at its object's transform. The material is shared with every other renderer
/// naming it; swapping in another material affects only this renderer.
class MeshRenderer : public Component {
  public:
    /// The shape to draw; nothing is drawn while empty.
    Ref<Mesh> mesh;
    /// How it looks; nothing is drawn while empty.
    Ref<Material> material;
    /// Whether it darkens what lies behind it from the sun.
    bool cast_shadows = true;
    /// Whether the sun's shadows fall on it (ground that no caster can reach draws cheaper without).
    bool receive_shadows = true;

    /// Uses another shared material from now on.
    void set_material(Ref<Material> shared) { material = std::move(shared); }

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("mesh", &MeshRenderer::mesh), field("material", &MeshRenderer::material),
                          field("cast_shadows", &MeshRenderer::cast_shadows),
                          field("receive_shadows", &MeshRenderer::receive_shadows)};
    }
};

} // namespace engine
