#include "presentation/chase_start.h"

#include "engine/app/prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "presentation/chase_step.h"
#include "presentation/follow_math.h"
#include "presentation/smoothfollow.h"
#include "presentation/smoothfollow2.h"
#include "progress/keys.h"

namespace presentation {

namespace {

// The chase camera's vehicle by the "vehicle" key, as its own step picks it, and in `at` the point
// straight behind it at the follow height (easing rates times a second of 1 land the chase step on
// its goal); nullptr when it has no vehicle.
template <class Follow>
engine::Transform* behind(const engine::Transform& camera, const Follow& follow, engine::World& world,
                          glm::vec3& at) {
    const int index = world.prefs().get_int(progress::keys::vehicle);
    engine::Transform* target = index >= 0 && index < follow.player.size() ? follow.player[index].get() : nullptr;
    if (target) at = chase_goal(camera, *target, follow.distance, follow.height, 1.0f, 1.0f, 1.0f).point;
    return target;
}

} // namespace

void ChaseStart::update() {
    engine::Transform& camera = transform();
    engine::Transform* target = nullptr;
    glm::vec3 at{0.0f};
    if (const auto* f2 = game_object().get_component<smoothfollow2>()) {
        target = behind(camera, *f2, world(), at);
        // Where the area holds the camera back, its own step would hold it there too.
        using follow_math::clamp;
        at.x = clamp(at.x, f2->areaLimits.x, f2->areaLimits.x + f2->areaLimits.width);
        at.z = clamp(at.z, f2->areaLimits.y, f2->areaLimits.y + f2->areaLimits.height);
    } else if (const auto* f = game_object().get_component<smoothfollow>()) {
        target = behind(camera, *f, world(), at);
    }
    if (!target) return;
    camera.set_position(at);
    camera.look_at(target->position());
    set_enabled(false);
}

} // namespace presentation
