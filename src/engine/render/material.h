#pragma once
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/reflect/named_enum.h"

namespace engine {

/// The shader programs the renderer offers. Water and ice are see-through surfaces whose mesh
/// carries the depth under them; `color` is their shallow colour and opacity.
enum class ShaderKind { lit, unlit, transparent, sky, water, ice };

/// Scene words of the shaders.
template <> struct EnumNames<ShaderKind> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 6> names{"lit", "unlit", "transparent", "sky", "water", "ice"};
};

/// How a surface looks. Renderers share it, so a colour change (day and night, a highlighted
/// vehicle) reaches every renderer that uses the material.
class Material : public Asset {
  public:
    /// The program that draws it.
    ShaderKind shader = ShaderKind::lit;
    /// The main colour, multiplied with the texture; alpha matters for "transparent".
    glm::vec4 color{1.0f};
    /// The texture file relative to the content folder; empty for a flat colour.
    std::string texture;
    /// A second texture blended over the first by height and slope (ground); empty for none.
    std::string blend_texture;
    /// Where the second texture takes over: from and to a world height in metres, and from and
    /// to a slope (0 flat, 1 a wall); a range whose ends are equal plays no part. A falling
    /// height range (from above to) puts the second texture low down.
    glm::vec4 blend{0.0f};
    /// The second texture's repeats per repeat of the first, so the two do not tile together.
    float blend_scale = 1.0f;
    /// How bright the sun's highlight on it is (0 matte); a glossy paint takes more.
    float gloss = 0.18f;
    /// How much of the sun's (or the moon's) light it mirrors where it turns away from the eye, in
    /// shade as in sun: the edge that keeps a painted body's shape readable against dark ground
    /// and at night (0 none).
    float sheen = 0.0f;
};

/// One of a material's blend ranges as a rate and an offset (0 at its start, 1 at its end), the
/// form the surface shader takes; a range whose ends are equal stays below its start everywhere.
glm::vec2 blend_ramp(float from, float to);

/// How much of the material's second texture shows at a world height and a slope (0 flat, 1 a
/// wall), 0 to 1, as the surface shader has it before the first texture frays the border; 0 for
/// a material without a second texture.
float blend_weight(const Material& material, float height, float slope);

} // namespace engine
