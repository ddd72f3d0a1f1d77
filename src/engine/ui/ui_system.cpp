/*
 * Turns each outermost canvas's object tree into screen rectangles, then uses them to find what
 * lies topmost at a point and to deliver pointer and Escape input. Rectangles are worked out in
 * two ways that have to agree: canvas_rect climbs the parents of a single object, while walk goes
 * down a whole tree and hands each rectangle to the children. Layout is not stored; the list of
 * live canvases is, and it is rebuilt when the world or its live version changes. process changes
 * the held pointers and presses, and looks up the target afresh for each press and release.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Half-open, so two buttons sharing an edge never both claim a point on it.
bool contains(const glm::vec4& rect, glm::vec2 p) {
    // A rectangle at x 100 with width 50 takes 100 but not 150, and one with zero width or height
    // contains no point.
    return p.x >= rect.x && p.x < rect.x + rect.z && p.y >= rect.y && p.y < rect.y + rect.w;
}

// A Button or Slider does not count by itself: the pointer has to hit a live Image or Text, and
// handler_of then climbs from there to the control.
bool receives_pointers(const GameObject& object) {
    if (const Image* image = object.get_component<Image>(); image && image->is_live() && image->raycast_target)
        return true;
    if (const Text* text = object.get_component<Text>(); text && text->is_live() && text->raycast_target)
        return true;
    return false;
}

// The outermost Canvas at or above the object: nested canvases belong to their outer one.
const GameObject* root_canvas_object(const GameObject& object) {
    const GameObject* found = nullptr;
    // The climb goes on past the first canvas it meets, so the last one stored is the outermost.
    // Liveness is not checked, so a canvas inside one that is not live still counts as nested and
    // canvases() leaves it out.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->get_component<Canvas>()) found = o;
    return found;
}

} // namespace

// A size of 0 or less is raised to 1, so scaling never works from an empty screen.
void UiSystem::set_screen_size(int width, int height) { screen_ = {std::max(width, 1), std::max(height, 1)}; }

UiSystem::Frame UiSystem::frame_of_canvas(const GameObject* canvas_object) const {
    Frame frame;
    frame.canvas = canvas_object;
    if (canvas_object)
        if (const CanvasScaler* scaler = canvas_object->get_component<CanvasScaler>(); scaler && scaler->enabled())
            frame.scale = scaler->scale_factor(glm::vec2(screen_));
    // The negated test also catches NaN, which a plain `<= 0` would let through to the division
    // below.
    if (!(frame.scale > 0.0f)) frame.scale = 1.0f;
    // A 1280x720 screen at scale 2 is 640x360 canvas units.
    frame.size = glm::vec2(screen_) / frame.scale;
    return frame;
}

UiSystem::Frame UiSystem::frame_of(const GameObject& object) const {
    return frame_of_canvas(root_canvas_object(object));
}

glm::vec4 UiSystem::canvas_rect(const GameObject& object, const Frame& frame) const {
    const glm::vec4 whole{0.0f, 0.0f, frame.size.x, frame.size.y};
    // The canvas itself always covers the screen, whatever its own RectTransform says.
    if (&object == frame.canvas) return whole;
    // The recursion ends at the canvas or, outside any canvas, at the topmost parent, which is
    // laid out in the whole screen. An object without a RectTransform takes over its parent's
    // rectangle unchanged.
    const glm::vec4 parent = object.parent() ? canvas_rect(*object.parent(), frame) : whole;
    const RectTransform* rect = object.get_component<RectTransform>();
    return rect ? rect->rect_in(parent) : parent;
}

glm::vec4 UiSystem::to_screen(const glm::vec4& rect, const Frame& frame) const {
    // Canvas units are y-up from the bottom; screen pixels are y-down from the top.
    const float s = frame.scale;
    // The top edge is y + height in canvas units. With a 720 pixel high screen and scale 2, y 10
    // and height 40 give a top of 720 - 50 * 2 = 620 and a height of 80.
    return {rect.x * s, static_cast<float>(screen_.y) - (rect.y + rect.w) * s, rect.z * s, rect.w * s};
}

glm::vec4 UiSystem::screen_rect(const RectTransform& rect) const { return screen_rect_of(rect.game_object()); }

glm::vec4 UiSystem::screen_rect_of(const GameObject& object) const {
    const Frame frame = frame_of(object);
    return to_screen(canvas_rect(object, frame), frame);
}

float UiSystem::canvas_scale(const GameObject& object) const { return frame_of(object).scale; }

std::vector<Canvas*> UiSystem::canvases(World& world, bool for_pointers) const {
    // A paused game is still drawn, but only the platform's overlay may be pressed.
    const bool platform_only = for_pointers && world.paused();
    // The cached list holds raw pointers, so it may only be used while both the world and its live
    // version are the ones it was built from.
    if (canvases_world_ != &world || canvases_version_ != world.live_version()) {
        live_canvases_.clear();
        for (Component* c : world.components())
            if (auto* canvas = component_as<Canvas>(c); canvas && canvas->is_live())
                live_canvases_.push_back(canvas);
        canvases_world_ = &world;
        canvases_version_ = world.live_version();
    }
    std::vector<Canvas*> out;
    // These filters run on every call and stay out of the cached list, so a change of the pause
    // state or of platform_layer takes effect at once.
    for (Canvas* canvas : live_canvases_)
        if ((!platform_only || canvas->platform_layer) &&
            root_canvas_object(canvas->game_object()) == &canvas->game_object())
            out.push_back(canvas);
    // Stability keeps load order among equals: sort orders 1, 0, 1 for A, B, C give B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

void UiSystem::walk(World& world, bool for_pointers,
                    const std::function<void(GameObject&, const glm::vec4&)>& visit) const {
    walk(canvases(world, for_pointers), visit);
}

void UiSystem::walk(const std::vector<Canvas*>& canvases,
                    const std::function<void(GameObject&, const glm::vec4&)>& visit) const {
    for (Canvas* canvas : canvases) {
        GameObject& root = canvas->game_object();
        const Frame frame = frame_of_canvas(&root);
        // Rectangles are carried down the tree so each is computed once.
        auto descend = [&](auto& self, GameObject& object, const glm::vec4& parent_rect) -> void {
            // Returning here skips the whole subtree, not just this object.
            if (!object.active_in_hierarchy()) return;
            glm::vec4 rect = parent_rect;
            // The root keeps the full screen rectangle, matching the special case in canvas_rect.
            if (&object != &root)
                if (const RectTransform* rt = object.get_component<RectTransform>())
                    rect = rt->rect_in(parent_rect);
            // Visiting before the children puts a parent beneath them. The children are being
            // iterated while visits run, so visitors should only record what they see and leave
            // the tree alone.
            visit(object, to_screen(rect, frame));
            for (const auto& child : object.children()) self(self, *child, rect);
        };
        descend(descend, root, glm::vec4(0.0f, 0.0f, frame.size.x, frame.size.y));
    }
}

GameObject* UiSystem::hit_test(World& world, glm::vec2 point) const {
    GameObject* top = nullptr;
    // Objects arrive bottom to top, so the last match to overwrite `top` is the topmost.
    walk(world, true, [&](GameObject& object, const glm::vec4& rect) {
        if (receives_pointers(object) && contains(rect, point)) top = &object;
    });
    return top;
}

std::vector<GameObject*> UiSystem::draw_order(World& world) const {
    std::vector<GameObject*> out;
    walk(world, false, [&](GameObject& object, const glm::vec4&) { out.push_back(&object); });
    return out;
}

UiSystem::Handler UiSystem::handler_of(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        // The search stops at the nearest live control even if it is not interactable; callers
        // test that themselves. On an object with both, the Button wins.
        if (Button* button = o->get_component<Button>(); button && button->is_live()) return {button, nullptr};
        if (Slider* slider = o->get_component<Slider>(); slider && slider->is_live()) return {nullptr, slider};
    }
    return {};
}

UiSystem::Handler UiSystem::handler_at(World& world, glm::vec2 point) const {
    return handler_of(hit_test(world, point));
}

Button* UiSystem::back_button(World& world) const {
    // Banners and the like lie over the screen, not in it: they never hide its way back.
    std::vector<Canvas*> game;
    for (Canvas* canvas : canvases(world, false))
        if (!canvas->platform_layer) game.push_back(canvas);
    // Everything is collected first because a button's centre may be covered by objects drawn
    // after it.
    std::vector<std::pair<GameObject*, glm::vec4>> drawn;
    walk(game, [&](GameObject& object, const glm::vec4& rect) { drawn.emplace_back(&object, rect); });
    Button* chosen = nullptr;
    for (const auto& [object, rect] : drawn) {
        Button* button = object->get_component<Button>();
        if (!button || !button->back_key || !button->is_live() || !button->interactable) continue;
        const glm::vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
        GameObject* top = nullptr;
        for (const auto& [other, other_rect] : drawn)
            if (receives_pointers(*other) && contains(other_rect, centre)) top = other;
        // Going through handler_of lets a button's own label or icon lie over its centre without
        // counting as cover. Later matches replace earlier ones, so the topmost button wins.
        if (handler_of(top).button == button) chosen = button;
    }
    return chosen;
}

Button* UiSystem::button_at(World& world, glm::vec2 point) const {
    Button* button = handler_at(world, point).button;
    return button && button->interactable ? button : nullptr;
}

void UiSystem::drag(Slider& slider, glm::vec2 point) const {
    // Checked on each drag, since the slider can be switched off while the pointer is still down.
    if (!slider.is_live() || !slider.interactable) return;
    const glm::vec4 rect = screen_rect_of(slider.game_object());
    if (rect.z <= 0.0f) return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25. Beyond the ends
    // the share passed on falls below 0 or above 1.
    slider.set_normalized_value((point.x - rect.x) / rect.z);
}

void UiSystem::process(World& world, Input& input) {
    for (const PointerEvent& event : input.take_pointer_events()) {
        const glm::vec2 point{event.x, event.y};
        auto held = std::find_if(held_.begin(), held_.end(),
                                 [&](const HeldPointer& h) { return h.pointer == event.pointer; });
        if (event.type == PointerEvent::Type::down) {
            // A second down without an up between replaces the old entry, keeping one entry per
            // pointer.
            if (held != held_.end()) held_.erase(held);
            held_.push_back({event.pointer, point, point});
        } else if (held != held_.end()) {
            if (event.type == PointerEvent::Type::up)
                held_.erase(held);
            else
                held->point = point;
        }
        auto press = std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.pointer == event.pointer; });
        switch (event.type) {
        case PointerEvent::Type::down: {
            if (press != presses_.end()) presses_.erase(press);
            const Handler handler = handler_at(world, point);
            Press fresh{event.pointer, nullptr, nullptr};
            // A greyed-out button still swallows the press, so nothing behind it reacts.
            if (handler.button && handler.button->interactable) fresh.button = Ref<Button>(handler.button);
            if (handler.slider && handler.slider->interactable) fresh.slider = Ref<Slider>(handler.slider);
            if (!fresh.button && !fresh.slider) break;
            presses_.push_back(fresh);
            if (Slider* slider = fresh.slider.get()) drag(*slider, point);
            break;
        }
        case PointerEvent::Type::move:
            // No hit test is made here, so the slider keeps following a pointer that has left its
            // rectangle.
            if (press != presses_.end())
                if (Slider* slider = press->slider.get()) drag(*slider, point);
            break;
        case PointerEvent::Type::up: {
            if (press == presses_.end()) break;
            // Copied because the erase invalidates `press`, and erased before click() so that the
            // button's bindings run with this press already finished.
            const Press done = *press;
            presses_.erase(press);
            Button* pressed = done.button.get();
            // Released over the same live, interactable button: sliding off cancels the click.
            if (pressed && button_at(world, point) == pressed) pressed->click();
            break;
        }
        }
    }
    // A paused game takes no back key, as it takes no press: a full-screen ad is up, or the
    // window is away.
    if (!world.paused() && input.take_key_down(Key::escape))
        if (Button* back = back_button(world)) back->click();
}

} // namespace engine
