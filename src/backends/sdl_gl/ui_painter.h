#pragma once
#include <memory>

#include <glm/glm.hpp>

namespace engine {
class World;
class GameObject;
class Button;
} // namespace engine

namespace sdl_gl {

class FontFace;
class QuadBatch;
class TextureCache;
struct PointerState;

/// Draws every live canvas over the 3D view: Images and Texts in the UI system's draw order, at
/// the rectangles its layout gives, so what is drawn is exactly what pointers hit.
class UiPainter {
  public:
    /// Uses the batch, textures and font given (the font may be null: texts are then skipped).
    UiPainter(QuadBatch& batch, TextureCache& textures, FontFace* font);

    /// Draws the world's UI onto a target of that size; `pointers` (may be null) gives held
    /// buttons their pressed look.
    void paint(engine::World& world, glm::ivec2 screen, const PointerState* pointers);

  private:
    /// The tint an Image on a button's object gets: normal, pressed or not interactable.
    glm::vec4 button_tint(engine::World& world, const engine::Button& button,
                          const PointerState* pointers) const;
    /// Draws the Image and the Text of one object.
    void paint_object(engine::World& world, engine::GameObject& object, const PointerState* pointers);

    /// Where quads go.
    QuadBatch& batch_;
    /// Sprite textures.
    TextureCache& textures_;
    /// The face texts use.
    FontFace* font_;
};

} // namespace sdl_gl
