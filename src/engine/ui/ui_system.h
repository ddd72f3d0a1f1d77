#pragma once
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
/// and answers what is topmost at a point.
class UiSystem {
public:
    /// The screen (window or, headless, the virtual 1280x720 screen) in pixels.
    void set_screen_size(int width, int height);
    glm::ivec2 screen_size() const { return screen_; }

    /// Frame step 1: takes the input's pointer events and delivers them (clicks run their bindings).
    void process(World& world, Input& input);

    /// The screen rectangle of a RectTransform: x, y of the top-left corner, width, height.
    glm::vec4 screen_rect(const RectTransform& rect) const;
    /// The topmost object at a screen point that receives pointers (active, raycast target), or nullptr.
    GameObject* hit_test(World& world, glm::vec2 point) const;
    /// The button that a press at that point would land on (the hit object or a parent with an
    /// interactable, live Button), or nullptr.
    Button* button_at(World& world, glm::vec2 point) const;

private:
    struct Press {
        int pointer;
        Ref<Button> button;
        Ref<Slider> slider;
    };
    glm::ivec2 screen_{1280, 720};
    std::vector<Press> presses_;
};

} // namespace engine
