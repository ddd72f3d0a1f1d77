#pragma once
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {
class World;
class GameObject;
class Button;
class Image;
class Text;
} // namespace engine

namespace sdl_gl {

class FontFace;
class QuadBatch;
class TextureCache;
struct PointerState;

/// Draws every live canvas over the 3D view: Images and Texts in the UI system's draw order, at
/// the rectangles its layout gives, so what is drawn is exactly what pointers hit. A button's
/// look (held down, or not interactable) covers its whole subtree, so its label and icon go
/// with it.
class UiPainter {
  public:
    /// Uses the batch, textures and font given (the font may be null: texts are then skipped).
    UiPainter(QuadBatch& batch, TextureCache& textures, FontFace* font);

    /// Draws the world's UI onto a target of that size; `pointers` (may be null) gives held
    /// buttons their pressed look.
    void paint(engine::World& world, glm::ivec2 screen, const PointerState* pointers);

  private:
    /// How a button's state changes what lies on and under it.
    struct Look {
        /// Multiplies every colour.
        glm::vec4 tint{1.0f};
        /// How far colours go to grey, 0 to 1.
        float desaturation = 0.0f;
        /// Moves everything down by this many screen pixels.
        float drop = 0.0f;
    };
    /// The look of a button now: normal, pressed or not interactable.
    Look button_look(engine::World& world, const engine::Button& button, const PointerState* pointers) const;
    /// The look of the nearest live button at or above the object (normal when there is none).
    const Look& look_of(engine::World& world, const engine::GameObject& object, const PointerState* pointers);
    /// Draws the Image and the Text of one object.
    void paint_object(engine::World& world, engine::GameObject& object, const Look& look);
    /// Draws an Image into `rect` (screen pixels), in nine slices when its sprite has borders.
    void paint_image(const engine::Image& image, glm::vec4 rect, float canvas_scale, const Look& look);
    /// Draws a Text into `rect`, shrunk to fit when asked, over its shadow.
    void paint_text(const engine::Text& text, const glm::vec4& rect, float canvas_scale, const Look& look);

    /// Where quads go.
    QuadBatch& batch_;
    /// Sprite textures.
    TextureCache& textures_;
    /// The face texts use.
    FontFace* font_;
    /// This frame's looks of the buttons met so far.
    std::unordered_map<const engine::Button*, Look> looks_;
};

} // namespace sdl_gl
