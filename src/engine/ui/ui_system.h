#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/app/input.h"
#include "engine/core/ref.h"

namespace engine {

class World;
class GameObject;
class Button;
class Slider;
class RectTransform;
class Canvas;

/// Lays out every active canvas for the screen, routes pointer events to buttons and sliders,
/// and answers what is topmost at a point. Layout is computed when asked, so it always reflects
/// the current tree and screen size. Draw order: live canvases by sort_order, ties in load
/// order; inside a canvas depth-first pre-order, so later siblings and children lie on top.
class UiSystem {
  public:
    /// The screen (window or, headless, the virtual 1280x720 screen) in pixels.
    void set_screen_size(int width, int height);
    /// The current screen size in pixels.
    glm::ivec2 screen_size() const { return screen_; }

    /// Frame step 1: takes the input's pointer events and delivers them (clicks run their bindings).
    /// A press remembers the button or slider under it; releasing over the same button clicks it,
    /// and a slider follows the pointer from the press until the release. Escape then clicks the
    /// back button (back_button), unless the application is paused.
    void process(World& world, Input& input);
    /// The button Escape presses now: of the live, interactable buttons marked `back_key`, the
    /// topmost one whose centre the game's own UI leaves uncovered (an open panel covers the
    /// buttons beneath it); the platform's overlay does not count. nullptr when there is none.
    Button* back_button(World& world) const;

    /// The screen rectangle of a RectTransform: x, y of the top-left corner, width, height.
    glm::vec4 screen_rect(const RectTransform& rect) const;
    /// The screen rectangle an object covers: its RectTransform's, else the nearest parent's.
    glm::vec4 screen_rect_of(const GameObject& object) const;
    /// Screen pixels per canvas unit for the canvas the object lies in (1 outside any canvas).
    float canvas_scale(const GameObject& object) const;
    /// The topmost object at a screen point that receives pointers (active, raycast target), or
    /// nullptr. While the application is paused only the platform layer's canvases take pointers.
    GameObject* hit_test(World& world, glm::vec2 point) const;
    /// The button that a press at that point would land on (the hit object or a parent with an
    /// interactable, live Button), or nullptr.
    Button* button_at(World& world, glm::vec2 point) const;
    /// Every object of the live canvases that is active in the hierarchy, bottom to top (the
    /// renderer draws their Images and Texts in this order).
    std::vector<GameObject*> draw_order(World& world) const;

    /// A pointer held down now, wherever it went down (on-screen pedals read these).
    struct HeldPointer {
        /// Which pointer.
        int pointer = 0;
        /// Where it went down, in screen pixels.
        glm::vec2 start{0.0f};
        /// Where it is now.
        glm::vec2 point{0.0f};
    };
    /// The pointers held down after this frame's UI step.
    const std::vector<HeldPointer>& held_pointers() const { return held_; }

  private:
    /// A pointer held down on a button or slider.
    struct Press {
        /// Which pointer.
        int pointer;
        /// The button it went down on (clicks if released over it).
        Ref<Button> button;
        /// The slider it drags.
        Ref<Slider> slider;
    };
    /// The canvas an object's layout hangs from, and its scale.
    struct Frame {
        /// The outermost canvas object, or nullptr outside any.
        const GameObject* canvas = nullptr;
        /// Screen pixels per canvas unit.
        float scale = 1.0f;
        /// The screen in canvas units.
        glm::vec2 size{0.0f};
    };
    /// The nearest live Button or Slider at or above the hit object.
    struct Handler {
        /// The button found, if the nearest handler is one.
        Button* button = nullptr;
        /// The slider found, if the nearest handler is one.
        Slider* slider = nullptr;
    };
    /// The frame of the canvas the object lies in.
    Frame frame_of(const GameObject& object) const;
    /// The frame of that canvas object (nullptr: the bare screen).
    Frame frame_of_canvas(const GameObject* canvas_object) const;
    /// The object's rectangle in canvas units, y up.
    glm::vec4 canvas_rect(const GameObject& object, const Frame& frame) const;
    /// Canvas units (y up) to screen pixels (top-left origin).
    glm::vec4 to_screen(const glm::vec4& rect, const Frame& frame) const;
    /// The live outermost canvases in draw order; for pointers while the application is paused,
    /// only the platform layer's.
    std::vector<Canvas*> canvases(World& world, bool for_pointers) const;
    /// Visits every active object of those canvases bottom to top, with its screen rect.
    void walk(World& world, bool for_pointers,
              const std::function<void(GameObject&, const glm::vec4&)>& visit) const;
    /// The same over the given canvases.
    void walk(const std::vector<Canvas*>& canvases,
              const std::function<void(GameObject&, const glm::vec4&)>& visit) const;
    /// The button or slider a press at that point lands on.
    Handler handler_at(World& world, glm::vec2 point) const;
    /// The nearest live button or slider at or above the object a press hit.
    static Handler handler_of(GameObject* hit);
    /// Sets a slider from the pointer's position across it.
    void drag(Slider& slider, glm::vec2 point) const;

    /// Screen size in pixels.
    glm::ivec2 screen_{1280, 720};
    /// The world's live canvases in load order as last listed, and the world and its
    /// live_version() then: a scene's thousands of components are gone through only when
    /// something came to life or stopped.
    mutable std::vector<Canvas*> live_canvases_;
    mutable const World* canvases_world_ = nullptr;
    mutable uint64_t canvases_version_ = 0;
    /// Every pointer held down, wherever it went down, at its latest point.
    std::vector<HeldPointer> held_;
    /// Pointers held down, one entry each.
    std::vector<Press> presses_;
};

} // namespace engine
