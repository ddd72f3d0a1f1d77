#include "vehicle/on_screen_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace vehicle {

namespace {

bool inside(const glm::vec4& r, glm::vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

// A control counts only while shown; an empty reference is simply not there.
const engine::GameObject* shown(const engine::Ref<engine::GameObject>& o) {
    const engine::GameObject* g = o.get();
    return g && g->active_in_hierarchy() ? g : nullptr;
}

float signed_degrees(glm::vec2 from, glm::vec2 to) {
    float d = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    return d * 180.0f / 3.14159265358979f;
}

} // namespace

void OnScreenControls::set_control_type(int type) {
    shown_type = type;
    show_type();
}

void OnScreenControls::on_enable() { show_type(); }

void OnScreenControls::show_type() {
    const bool wheel_type = shown_type == platform::DrivingControls::steering_wheel;
    if (engine::GameObject* w = wheel.get()) w->set_active(wheel_type);
    if (engine::GameObject* l = left.get()) l->set_active(!wheel_type);
    if (engine::GameObject* r = right.get()) r->set_active(!wheel_type);
}

DriverInput OnScreenControls::input() const {
    DriverInput d;
    const engine::UiSystem& ui = world().ui();
    auto held_on = [&](const engine::Ref<engine::GameObject>& o, const engine::UiSystem::HeldPointer& p) {
        const engine::GameObject* g = shown(o);
        return g && inside(ui.screen_rect_of(*g), p.start);
    };
    for (const auto& p : ui.held_pointers()) {
        if (held_on(accelerator, p)) d.throttle = 1.0f;
        if (held_on(brake, p)) d.brake = 1.0f;
        if (held_on(left, p)) d.steer -= 1.0f;
        if (held_on(right, p)) d.steer += 1.0f;
        if (held_on(wheel, p)) {
            // The wheel turns with the finger around its centre; screen y points down, so a
            // clockwise drag is a positive angle here and steers right.
            const glm::vec4 r = ui.screen_rect_of(*wheel);
            const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
            const float turned = signed_degrees(p.start - centre, p.point - centre);
            d.steer += std::clamp(turned / wheel_lock_degrees, -1.0f, 1.0f);
        }
    }
    // The brake pedal held at a standstill backs up, as on a phone racer.
    if (d.brake > 0.0f && d.throttle == 0.0f) {
        d.throttle = -1.0f;
        d.brake = 0.0f;
    }
    d.steer = std::clamp(d.steer, -1.0f, 1.0f);
    return d;
}

} // namespace vehicle
