/*
 * Moves the camera each frame part of the way towards a point behind and above the followed
 * vehicle, then aims it there. The look-up runs first, so a vehicle found this frame is followed
 * at once.
 */
#include "vehicle/vehicle_camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "platform/player_vehicle_source.h"

namespace vehicle {

void VehicleCamera::look_up() {
    if (world().active_scene().name != "FreeMode") return;
    for (engine::Component* c : world().components())
        if (c && c->is_live())
            if (auto* source = dynamic_cast<platform::PlayerVehicleSource*>(c)) {
                player = engine::Ref<engine::Transform>(source->player_vehicle());
                return;
            }
}

void VehicleCamera::late_update() {
    engine::Transform* p = player.get();
    if (!p || !p->game_object().get_component<engine::Rigidbody>()) look_up();
    p = player.get();
    if (!p) return;
    const glm::vec3 at = p->position();
    glm::vec3 back = p->forward();
    back.y = 0.0f;
    // Pointing straight up or down leaves no heading once y is dropped; +z stands in, as
    // normalizing zero gives NaN.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    const glm::vec3 goal = at - back * distance + glm::vec3(0, height, 0);
    const bool fresh = followed_.get() != p;
    followed_ = player;
    // Rate 4 over a 0.02 s frame closes 0.08 of the gap; the clamp stops a long frame
    // overshooting.
    const float k =
        fresh ? 1.0f : std::clamp(follow_speed * static_cast<float>(world().time().delta_time()), 0.0f, 1.0f);
    const glm::vec3 from = transform().position();
    transform().set_position(from + (goal - from) * k);
    transform().look_at(at + glm::vec3(0, look_height, 0));
}

} // namespace vehicle
