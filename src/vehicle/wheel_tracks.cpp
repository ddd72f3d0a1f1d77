#include "vehicle/wheel_tracks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "vehicle/ground_surface.h"
#include "vehicle/vehicle_controller.h"

namespace vehicle {

namespace {
// Below this a track would not show: the wheel lays none and ends the one it laid.
constexpr float faint = 0.02f;
// A wheel that moved further than this in one frame was put somewhere else (a recovery, the next
// level's start): its track starts again there rather than cross the ground in between.
constexpr float jump_metres = 4.0f;
// A wheel less than this from its track's newest point stands still.
constexpr float still_metres = 0.01f;
// A track keeps its full shade for the first share of its life, then fades to nothing.
constexpr float full_share = 0.6f;
} // namespace

void WheelTracks::start() {
    controller_ = engine::Ref<VehicleController>(game_object().require_component<VehicleController>());
    body_ = engine::Ref<engine::Rigidbody>(game_object().get_component<engine::Rigidbody>());
}

void WheelTracks::push(Track& track, const Point& p) const {
    const auto cap = static_cast<size_t>(std::clamp(max_points, 2, hard_cap));
    if (track.points.size() < cap) {
        track.points.push_back(p);
        return;
    }
    track.points[track.first] = p;
    track.first = (track.first + 1) % track.points.size();
}

void WheelTracks::follow(Track& track, const WheelContact& wheel, glm::vec3 forward, glm::vec3 up,
                         double now) const {
    const GroundSurface* ground = wheel.grounded ? wheel.loose : nullptr;
    const float full = ground ? std::min(wheel.marks * ground->marks.a, 1.0f) : 0.0f;
    if (full < faint) {
        track.laying = false;
        return;
    }
    Point p;
    p.position = wheel.contact + up * lift;
    const glm::vec3 side = glm::cross(forward, up);
    p.across = (glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1, 0, 0)) * (width * 0.5f);
    p.shade = glm::vec4(glm::vec3(ground->marks), full);
    p.laid = now;
    if (track.laying && !track.points.empty()) {
        Point& tip = track.at(track.points.size() - 1);
        const float moved = glm::distance(tip.position, p.position);
        // A wheel at rest lays nothing: its track ages as the rest does.
        if (moved < still_metres) return;
        if (moved <= jump_metres) {
            track.metres += moved;
            p.metres = track.metres;
            p.joined = true;
            // The newest point follows the wheel, so the track reaches the tyre; once it is a
            // spacing past the point before, it stays and a new newest point carries on.
            const Point& before = track.at(track.points.size() - 2);
            tip = p;
            if (glm::distance(before.position, p.position) >= spacing) push(track, p);
            return;
        }
    }
    // A new track: its first point and the newest one that follows the wheel from there.
    p.metres = track.metres;
    push(track, p);
    p.joined = true;
    push(track, p);
    track.laying = true;
}

std::vector<engine::MarkVertex> WheelTracks::marks() const {
    std::vector<engine::MarkVertex> out;
    write_marks(out);
    return out;
}

void WheelTracks::write_marks(std::vector<engine::MarkVertex>& out) const {
    const double now = world().time().time();
    const float life = std::max(lifetime, 1e-3f);
    const float longest = static_cast<float>(std::clamp(max_points, 2, hard_cap) - 1) * spacing;
    for (const Track& track : tracks_) {
        const size_t n = track.points.size();
        if (n < 2) continue;
        const float newest = track.at(n - 1).metres;
        auto shade_of = [&](const Point& p) {
            const float age = static_cast<float>(now - p.laid) / life;
            const float by_age = std::clamp((1.0f - age) / (1.0f - full_share), 0.0f, 1.0f);
            // The ring holds `longest` metres: the oldest of them fade before the ring drops them.
            const float by_length =
                std::clamp((p.metres - (newest - longest)) / std::max(fade_metres, 1e-3f), 0.0f, 1.0f);
            return glm::vec4(glm::vec3(p.shade), p.shade.a * by_age * by_length);
        };
        for (size_t k = 1; k < n; ++k) {
            const Point& a = track.at(k - 1);
            const Point& b = track.at(k);
            if (!b.joined) continue;
            const glm::vec4 sa = shade_of(a), sb = shade_of(b);
            if (sa.a < faint && sb.a < faint) continue;
            const engine::MarkVertex corners[4] = {{a.position - a.across, sa, {-1.0f, a.metres}},
                                                   {a.position + a.across, sa, {1.0f, a.metres}},
                                                   {b.position + b.across, sb, {1.0f, b.metres}},
                                                   {b.position - b.across, sb, {-1.0f, b.metres}}};
            for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
        }
    }
}

void WheelTracks::update() {
    const VehicleController& car = *controller_;
    wheel_contacts(car, body_.get(), wheels_);
    tracks_.resize(wheels_.size());
    const engine::Transform& frame = car.transform();
    const double now = world().time().time();
    for (size_t w = 0; w < wheels_.size(); ++w) follow(tracks_[w], wheels_[w], frame.forward(), frame.up(), now);
}

void WheelTracks::on_disable() { tracks_.clear(); }

} // namespace vehicle
