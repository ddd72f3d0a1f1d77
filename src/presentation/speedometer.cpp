#include "presentation/speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"

namespace presentation {

namespace {
// Below this a parked vehicle's creep on its tyres would read as motion.
constexpr float standing_kmh = 1.5f;
} // namespace

void Speedometer::late_update() {
    float kmh = 0.0f;
    for (auto& car : cars) {
        if (!car->active_in_hierarchy()) continue;
        // Ground speed: a vehicle settling on its springs, or one rocking at rest, reads 0.
        if (const auto* body = car->get_component<engine::Rigidbody>())
            kmh = glm::length(glm::vec2(body->velocity.x, body->velocity.z)) * 3.6f;
        break;
    }
    if (kmh < standing_kmh) kmh = 0.0f;
    const std::string text = std::to_string(static_cast<int>(std::lround(kmh)));
    // Set only on a change, so the figure keeps its baked glyphs between frames.
    if (reading->text != text) reading->text = text;
    bar->fill_amount = full_scale_kmh > 0.0f ? std::clamp(kmh / full_scale_kmh, 0.0f, 1.0f) : 0.0f;
}

} // namespace presentation
