#pragma once
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/reflect/named_enum.h"
#include "engine/scene/asset.h"

namespace engine {

/// The shader programs the renderer offers.
enum class ShaderKind { lit, unlit, transparent, sky };

/// Scene words of the shaders.
template <> struct EnumNames<ShaderKind> {
    /// In the enum's order.
    static constexpr std::array<std::string_view, 4> names{"lit", "unlit", "transparent", "sky"};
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
};

} // namespace engine
