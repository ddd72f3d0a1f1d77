/*
 * Raises a camera point to the clearance height and never lowers it, using terrains that are
 * looked up once and kept until lost.
 */
#include "presentation/ground_clearance.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace presentation {

namespace {
constexpr int search_every = 60;
} // namespace

void GroundClearance::lift(engine::World& world, const engine::GameObject& camera, glm::vec3& point) {
    if (const auto* view = camera.get_component<engine::Camera>(); view && !view->is_live()) return;
    if (terrains_.lost()) {
        terrains_.clear();
        // Zero lets the search below run in this same call.
        search_in_ = 0;
    }
    // The counter only runs while no terrain is known: after a failed search, 60 calls pass before
    // the next one.
    if (terrains_.empty() && search_in_-- <= 0) {
        terrains_.search(world);
        search_in_ = search_every;
    }
    if (float ground = 0.0f; terrains_.ground_under(point, ground)) point.y = std::max(point.y, ground + clearance);
}

} // namespace presentation
