#pragma once
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_info.h"
#include "engine/render/ground_marks.h"
#include "vehicle/wheel_contacts.h"

namespace vehicle {

class VehicleController;

/// The tracks the wheels of the vehicle it sits on (beside its VehicleController) leave in soft
/// ground: a strip behind each wheel, in the ground's own track shade (its GroundSurface's
/// `marks`), none on firm ground, ice or the packed road. Each wheel keeps a ring of points, the
/// oldest making way for a new one, so the strips cost the same however far the vehicle drives;
/// a track fades out over `lifetime` seconds and over the last `fade_metres` of its length.
class WheelTracks : public engine::GroundMarks {
  public:
    /// Points a wheel's track keeps; kept within 2..hard_cap.
    int max_points = 80;
    /// Metres between two points of a track.
    float spacing = 0.6f;
    /// Seconds a track lasts.
    float lifetime = 30.0f;
    /// The track thins to nothing over its oldest metres, so the ring's end never shows.
    float fade_metres = 12.0f;
    /// Width of a track, metres (a tyre's tread).
    float width = 0.32f;
    /// Height of the strips above the ground, metres, against the ground showing through.
    float lift = 0.04f;

    /// The most points any wheel's track keeps, whatever the scene asks.
    static constexpr int hard_cap = 256;

    /// The tracks' triangles as they look now.
    std::vector<engine::MarkVertex> marks() const;
    /// Appends them.
    void write_marks(std::vector<engine::MarkVertex>& out) const override;

    /// Finds the controller beside it.
    void start() override;
    /// Lays the tracks on.
    void update() override;
    /// The tracks go with the vehicle (a failed or finished level).
    void on_disable() override;

    /// Scene fields.
    static constexpr auto fields() {
        using C = WheelTracks;
        return std::tuple{
            engine::field("max_points", &C::max_points), engine::field("spacing", &C::spacing),
            engine::field("lifetime", &C::lifetime),     engine::field("fade_metres", &C::fade_metres),
            engine::field("width", &C::width),           engine::field("lift", &C::lift)};
    }

  private:
    /// One point of a track.
    struct Point {
        /// The tread's middle there, lifted off the ground.
        glm::vec3 position{0.0f};
        /// Half the track's width, across it.
        glm::vec3 across{0.0f};
        /// The ground's track colour and how full the track is there.
        glm::vec4 shade{1.0f, 1.0f, 1.0f, 0.0f};
        /// Game time it was laid.
        double laid = 0.0;
        /// Metres along the wheel's tracks so far.
        float metres = 0.0f;
        /// Whether it carries on from the point before (a wheel that lifted or left soft ground
        /// starts a new track).
        bool joined = false;
    };
    /// One wheel's ring of points.
    struct Track {
        /// The points, oldest at `first`.
        std::vector<Point> points;
        /// Where the oldest lies once the ring is full.
        size_t first = 0;
        /// Whether the newest point follows the wheel (the track is being laid).
        bool laying = false;
        /// Metres laid so far.
        float metres = 0.0f;
        /// The point `k` places after the oldest.
        Point& at(size_t k) { return points[(first + k) % points.size()]; }
        const Point& at(size_t k) const { return points[(first + k) % points.size()]; }
    };
    /// Adds a point at the wheel's end of its track, over the oldest once the ring is full.
    void push(Track& track, const Point& p) const;
    /// Follows one wheel: moves the newest point with it and lays new ones.
    void follow(Track& track, const WheelContact& wheel, glm::vec3 forward, glm::vec3 up, double now) const;

    /// The wheels of the last update, kept to be refilled.
    std::vector<WheelContact> wheels_;
    /// One track a wheel.
    std::vector<Track> tracks_;
    /// The controller beside it.
    engine::Ref<VehicleController> controller_;
    /// The rigid body beside it, if any.
    engine::Ref<engine::Rigidbody> body_;
};

} // namespace vehicle
