#include "vehicle/vehicle_recovery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/finite.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/recovery_fade.h"
#include "vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

// Up vector's height below which the vehicle lies on its side or roof: tipped past about 72
// degrees, which no slope a vehicle can drive asks for.
constexpr float upside_up = 0.3f;
// Up vector's height above which it stands on its wheels for a safe pose.
constexpr float upright_up = 0.9f;
// Throttle either way beyond this counts as held.
constexpr float throttle_held = 0.5f;
// Farther off the route than this, the point passed last is kept: a player cutting across
// country is still on the way from there.
constexpr float route_reach = 25.0f;
// Off every terrain and this far under the lowest one's base, the vehicle has left the world.
constexpr float off_terrain_drop = 5.0f;
// Why a vehicle on the throttle that makes no headway is set down.
constexpr const char* held_fast = "no headway with the throttle held";
// Seconds between safe poses.
constexpr float safe_every = 0.5f;
// Steps between searches for a route or terrain while one is missing (a second at 60 Hz).
constexpr int search_every = 60;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// Distance on the ground from `at` to the segment a-b, and how far along it (0 to 1) it is.
float to_segment(glm::vec2 at, glm::vec2 a, glm::vec2 b, float& along) {
    const glm::vec2 seg = b - a;
    const float len2 = glm::dot(seg, seg);
    along = len2 > 0.0f ? glm::dot(at - a, seg) / len2 : 1.0f;
    return glm::length(at - (a + seg * std::clamp(along, 0.0f, 1.0f)));
}

// A rotation about the vertical only, facing `direction` on the ground (+Z when it has none).
glm::quat facing(glm::vec3 direction) {
    const glm::vec2 d = flat(direction);
    const float yaw = glm::length(d) > 1e-4f ? std::atan2(d.x, d.y) : 0.0f;
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0));
}

} // namespace

void VehicleRecovery::on_enable() {
    route_.reset();
    terrains_.clear();
    search_in_ = 0;
    passed_ = 0;
    along_ = 0.0f;
    on_route_ = false;
    upside_for_ = stuck_for_ = 0.0f;
    pending_.clear();
    has_safe_ = false;
    safe_in_ = 0.0f;
    // The last resort for a vehicle lost before it ever had a safe pose.
    enabled_position_ = transform().position();
}

void VehicleRecovery::look_around() {
    bool lost = route_ && !route_->is_live();
    lost = lost || terrains_.lost();
    if (lost) {
        route_.reset();
        terrains_.clear();
        search_in_ = 0;
    }
    if ((route_ && !terrains_.empty()) || search_in_-- > 0) return;
    search_in_ = search_every;
    if (!route_) {
        route_ = engine::Ref<VehicleRoute>(world().find_component<VehicleRoute>());
        if (route_) passed_ = -1; // not placed on it yet
    }
    if (terrains_.empty()) terrains_.search(world());
}

void VehicleRecovery::follow_route(glm::vec3 at) {
    const auto& pts = route_->points.items();
    const int n = static_cast<int>(pts.size());
    on_route_ = false;
    if (n < 2) {
        passed_ = 0;
        return;
    }
    const glm::vec2 p = flat(at);
    // Near the point passed last first, so a route that doubles back on itself (a switchback)
    // does not hand the vehicle to the leg beside it; the whole route only when that fails.
    auto nearest = [&](int from, int to, float& along) {
        int best = -1;
        float best_distance = std::numeric_limits<float>::max();
        for (int k = std::max(from, 0); k <= std::min(to, n - 2); ++k) {
            float t = 0.0f;
            const float d = to_segment(p, flat(pts[size_t(k)]), flat(pts[size_t(k + 1)]), t);
            if (d < best_distance) {
                best_distance = d;
                best = k;
                along = t;
            }
        }
        return best_distance <= route_reach ? best : -1;
    };
    float along = 0.0f;
    int k = passed_ >= 0 ? nearest(passed_ - 2, passed_ + 4, along) : -1;
    if (k < 0) k = nearest(0, n - 2, along);
    if (k >= 0) {
        passed_ = along >= 1.0f ? k + 1 : k;
        on_route_ = true;
        along_ = 0.0f;
        for (int i = 0; i < k; ++i) along_ += glm::length(flat(pts[size_t(i + 1)]) - flat(pts[size_t(i)]));
        along_ += std::clamp(along, 0.0f, 1.0f) * glm::length(flat(pts[size_t(k + 1)]) - flat(pts[size_t(k)]));
    } else if (passed_ < 0) {
        passed_ = 0;
    }
}

float VehicleRecovery::lowest_ground() const {
    float lowest = safe_position_.y;
    if (route_)
        for (const glm::vec3& p : route_->points) lowest = std::min(lowest, p.y);
    return std::min(lowest, terrains_.lowest_base());
}

bool VehicleRecovery::no_headway(glm::vec3 at, float dt) {
    // Progress along the route either way (a player may turn back), so rocking on whatever holds
    // the vehicle, or spinning on the spot, is no headway however much it moves; off the route,
    // the distance from where the count began.
    const float gone =
        on_route_ && headway_on_route_ ? std::abs(along_ - headway_along_) : glm::length(at - headway_from_);
    if (stuck_for_ <= 0.0f || on_route_ != headway_on_route_ || gone >= headway_metres) {
        headway_from_ = at;
        headway_along_ = along_;
        headway_on_route_ = on_route_;
        stuck_for_ = 0.0f;
    }
    stuck_for_ += dt;
    return stuck_for_ + 1e-4f >= stuck_seconds;
}

std::string VehicleRecovery::trouble(glm::vec3 at, float dt, bool& at_once) {
    float ground = 0.0f;
    const bool over = terrains_.ground_under(at, ground);
    at_once = true;
    if (over && at.y < ground - below_terrain_metres) return "below the terrain";
    if (at.y < lowest_ground() - fall_metres) return "fell below the world";
    if (!over && !terrains_.empty() && at.y < terrains_.lowest_base() - off_terrain_drop)
        return "fell off the terrain";
    at_once = false;

    const engine::Transform& t = transform();
    const VehicleController* car = car_.find(&game_object());
    if (t.up().y < upside_up)
        upside_for_ += dt;
    else
        upside_for_ = 0.0f;
    if (upside_for_ + 1e-4f >= upside_seconds) return "on its side or roof";

    if (car && std::abs(car->last_input().throttle) > throttle_held) {
        if (no_headway(at, dt)) return held_fast;
    } else {
        stuck_for_ = 0.0f;
    }

    // A pose on four wheels over the ground, for levels without a route.
    safe_in_ -= dt;
    if (car && car->wheels_on_ground() >= 4 && t.up().y > upright_up && safe_in_ <= 0.0f) {
        safe_in_ = safe_every;
        has_safe_ = true;
        safe_position_ = at;
        safe_rotation_ = t.rotation();
    }
    return {};
}

void VehicleRecovery::fixed_update() {
    const engine::Rigidbody* body = body_.find(&game_object());
    // Frozen by the game (at the goal, on a parked stand): not ours to move.
    if (!body || body->is_kinematic) {
        upside_for_ = stuck_for_ = 0.0f;
        pending_.clear();
        return;
    }
    look_around();
    const glm::vec3 at = transform().position();
    // A position or turn of NaN or infinity (the physics fed an absurd force or speed) answers no
    // test below, so it would stay lost for good, and everything reading it would read NaN too.
    if (!engine::is_finite(at) || !engine::is_finite(transform().rotation())) {
        const std::string where = set_down();
        engine::log_error("Vehicle '" + game_object().path() +
                          "' lost its position (not a finite number): set down " + where);
        return;
    }
    // Until it stands on its wheels, where the level put it is the safe place: a vehicle that
    // never found ground falls back there rather than for ever.
    if (!has_safe_) {
        has_safe_ = true;
        safe_position_ = at;
        safe_rotation_ = transform().rotation();
    }
    if (route_) follow_route(at);
    const float dt = static_cast<float>(world().time().fixed_delta_time());
    bool at_once = false;
    const std::string why = trouble(at, dt, at_once);
    if (!pending_.empty()) {
        // Going black: only falling through the ground cannot wait for it.
        pending_in_ -= dt;
        if (!at_once && pending_in_ > 1e-4f) return;
        const std::string waited = at_once ? why : pending_;
        const bool behind = !at_once && pending_behind_;
        pending_.clear();
        recover(waited, behind);
        return;
    }
    if (why.empty()) return;
    const bool caught = why == held_fast;
    if (at_once || fade_seconds <= 0.0f) {
        recover(why, caught);
        return;
    }
    // On its roof or held fast: the picture goes black first, and the vehicle moves in the dark.
    pending_ = why;
    pending_behind_ = caught;
    pending_in_ = fade_seconds;
    RecoveryFade::play(world(), fade_seconds, fade_seconds);
}

void VehicleRecovery::recover(const std::string& why, bool behind) {
    const std::string where = set_down(behind);
    engine::log_info("Recovered '" + game_object().path() + "' (" + why + "): set down " + where);
    // Black already when the fade went first; at once otherwise, coming back from black.
    RecoveryFade::play(world(), 0.0f, fade_seconds);
}

std::string VehicleRecovery::set_down(bool behind) {
    engine::Transform& t = transform();
    glm::vec3 place = engine::is_finite(t.position()) ? t.position() : enabled_position_;
    glm::quat turn = facing(t.forward());
    std::string where = "where it was";
    const auto* pts = route_ ? &route_->points.items() : nullptr;
    if (behind && pts && pts->size() >= 2) {
        // On the line, far enough back that whatever held it is ahead, not underneath.
        float left = std::max(along_ - set_back_metres, 0.0f);
        const int n = static_cast<int>(pts->size());
        int k = 0;
        for (; k + 2 < n; ++k) {
            const float len = glm::length(flat((*pts)[size_t(k + 1)]) - flat((*pts)[size_t(k)]));
            if (left <= len) break;
            left -= len;
        }
        const glm::vec3 a = (*pts)[size_t(k)], b = (*pts)[size_t(k + 1)];
        const float len = glm::length(flat(b - a));
        place = a + (b - a) * (len > 0.0f ? std::min(left / len, 1.0f) : 0.0f);
        turn = facing(b - a);
        passed_ = k;
        where = "on the route " +
                std::to_string(static_cast<int>(std::lround(std::max(along_ - set_back_metres, 0.0f)))) +
                " m from its start";
    } else if (pts && !pts->empty()) {
        const int n = static_cast<int>(pts->size());
        const int k = std::clamp(passed_, 0, n - 1);
        place = (*pts)[size_t(k)];
        if (n >= 2) turn = facing(k + 1 < n ? (*pts)[size_t(k + 1)] - place : place - (*pts)[size_t(k - 1)]);
        where = "at route point " + std::to_string(k);
    } else if (has_safe_) {
        place = safe_position_;
        turn = facing(safe_rotation_ * glm::vec3(0, 0, 1));
        where = "where it last stood on its wheels";
    }
    float ground = place.y - set_down_height;
    if (float h = 0.0f; terrains_.ground_under(place, h)) ground = std::max(ground, h);
    if (pts && !pts->empty()) ground = std::max(ground, place.y);
    place.y = ground + set_down_height;

    t.set_position(place);
    t.set_rotation(turn);
    if (auto* body = game_object().get_component<engine::Rigidbody>()) {
        body->set_velocity(glm::vec3(0.0f));
        body->set_angular_velocity(glm::vec3(0.0f));
    }
    upside_for_ = stuck_for_ = 0.0f;
    pending_.clear();
    ++recoveries_;
    return where;
}

} // namespace vehicle
