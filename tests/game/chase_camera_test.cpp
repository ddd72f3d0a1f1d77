// The chase cameras and the camera button: heading and height easing, the area limits, the
// vehicle chosen by the "vehicle" key, and cycling the three views.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/null/null_services.h"
#include "engine/app/prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine_types.h"
#include "presentation/camerascript.h"
#include "presentation/camerascript1.h"
#include "presentation/chase_start.h"
#include "presentation/follow_math.h"
#include "presentation/presentation_types.h"
#include "presentation/smoothfollow.h"
#include "presentation/smoothfollow2.h"

using engine::GameObject;
using presentation::smoothfollow;
using presentation::smoothfollow2;

namespace {

// The tests' frame step, 1/60 s. Dividing a wanted share by it gives a damping whose product with
// the step is that share: 0.5 / dt is 30, so one frame covers half of the way.
constexpr double dt = 1.0 / 60.0;

// A world on null services with the engine's and the cameras' types registered. The world lives
// for a whole test, so tests that loop over cases destroy their objects and run a frame before
// building the next set.
class ChaseCameraTest : public ::testing::Test {
  protected:
    ChaseCameraTest() {
        engine::Log::get().set_echo(false);
        engine::register_engine_types(world.registry());
        presentation::register_types(world.registry());
        // The key is an index into a camera's player list, so 0 follows the first car passed to
        // camera().
        world.prefs().set_int("vehicle", 0);
    }
    engine::World world{engine::make_null_services()};

    // A vehicle here is an object with no more than its transform, since position and heading are
    // what the cameras follow. Heading 0 faces +Z and 90 faces +X.
    GameObject& car(const char* name, glm::vec3 at, float heading) {
        GameObject& o = world.create_object(name);
        o.transform().set_position(at);
        o.transform().set_euler_angles({0, heading, 0});
        return o;
    }
    /// A chase camera of type T at `at` facing `heading`, following `cars` in shop order.
    template <class T> T& camera(glm::vec3 at, float heading, std::initializer_list<GameObject*> cars) {
        GameObject& o = world.create_object("ChaseCamera");
        o.transform().set_position(at);
        o.transform().set_euler_angles({0, heading, 0});
        T& c = o.add_component<T>();
        // A null car still takes a slot, so the later cars keep the index that the "vehicle" key
        // selects them by.
        for (GameObject* g : cars) c.player.push_back(g ? engine::Ref<engine::Transform>(g->transform()) : nullptr);
        return c;
    }
    void frame() { world.frame(dt); }
    /// The heading from the camera to the vehicle on the ground, 0 to 360.
    static float heading_behind(const engine::Transform& cam, const engine::Transform& target) {
        // Measured from the camera towards the vehicle, so a camera straight behind gives the
        // vehicle's own heading. With x as the first argument, atan2 yields 0 along +Z and 90
        // along +X; its negative half is moved up a turn, -90 becoming 270.
        const glm::vec3 d = target.position() - cam.position();
        float h = glm::degrees(std::atan2(d.x, d.z));
        return h < 0 ? h + 360.0f : h;
    }
    /// True when the camera looks straight at the point.
    static bool looks_at(const engine::Transform& cam, glm::vec3 point) {
        // A dot product of 0.9999 between unit vectors allows an error of about 0.8 degrees.
        return glm::dot(cam.forward(), glm::normalize(point - cam.position())) > 0.9999f;
    }
};

// Each case runs one frame and reads the eased heading back from where the camera ends up. The
// share is taken of the shorter turn: from 350 to 10 that is +20, half of it reaches 360, which is
// heading 0. From 270 to 90 the tie counts as +180, so half again reaches 360.
TEST_F(ChaseCameraTest, HeadingEasesTheShortWay) {
    struct Case {
        const char* name;
        float camera_heading, vehicle_heading, damping_times_dt, expected;
    };
    const Case cases[] = {
        {"350 to 10 goes through 0", 350, 10, 0.5f, 0},
        {"10 to 350 goes back through 0", 10, 350, 0.5f, 0},
        {"exactly 180 apart turns positive", 0, 180, 0.5f, 90},
        {"exactly 180 apart from 270", 270, 90, 0.5f, 0},
        {"damping 0 keeps the heading", 40, 100, 0.0f, 40},
        {"damping x dt of 1 snaps", 40, 100, 1.0f, 100},
        {"damping x dt above 1 snaps, no overshoot", 40, 100, 3.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& v = car("Car", {5, 0, 7}, c.vehicle_heading);
        // The camera starts right above the car, so its starting position favours no heading and
        // only its own rotation feeds the easing.
        auto& cam = camera<smoothfollow>({5, 5, 7}, c.camera_heading, {&v});
        cam.rotationDamping = c.damping_times_dt / float(dt);
        frame();
        float got = heading_behind(cam.transform(), v.transform());
        float want = std::fmod(c.expected + 360.0f, 360.0f);
        // The difference is taken round the circle: 359.98 against a wanted 0 is 359.98 apart one
        // way and 0.02 the other, and the smaller one counts.
        float diff = std::fmod(std::abs(got - want), 360.0f);
        EXPECT_LT(std::min(diff, 360.0f - diff), 0.05f) << "got " << got;
        // Placed exactly at the distance behind, and looking at the vehicle.
        const glm::vec3 flat = v.transform().position() - cam.transform().position();
        // The distance is not set by this test, so 10 is the camera's default.
        EXPECT_NEAR(std::hypot(flat.x, flat.z), 10.0f, 1e-3f);
        EXPECT_TRUE(looks_at(cam.transform(), v.transform().position()));
        world.destroy(cam.game_object());
        world.destroy(v);
        frame();
    }
}

TEST_F(ChaseCameraTest, AngleMathsAtItsEdges) {
    using namespace presentation::follow_math;
    // A plain remainder would keep the sign and give -20; repeat brings it into the range from 0
    // up to, but not including, 360, which is why 720 gives 0.
    EXPECT_FLOAT_EQ(repeat(-20, 360), 340);
    EXPECT_FLOAT_EQ(repeat(720, 360), 0);
    EXPECT_FLOAT_EQ(lerp_angle(350, 10, 1), 370); // not wrapped: the caller's transform wraps it
    // A share below 0 is held at 0, so the result stays at the start value and does not run
    // backwards to -10.
    EXPECT_FLOAT_EQ(lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(clamp(5, 10, 0), 10); // min above max: below min gives min
    // 20 is not below the min of 10, so the max is compared next and gives 0.
    EXPECT_FLOAT_EQ(clamp(20, 10, 0), 0);
}

// The wanted height is 2 + 5 = 7. From 0, the height damping goes half way to 3.5, and the move
// towards that point covers half again, 1.75. The camera is already 10 behind, so z must not
// change.
TEST_F(ChaseCameraTest, HeightEasesTwiceInTheLimitedCamera) {
    GameObject& v = car("Car", {0, 2, 0}, 0);
    auto& cam = camera<smoothfollow2>({0, 0, -10}, 0, {&v});
    // The rectangle is a corner in x and z followed by its width and depth, here -100 to 100 on
    // both axes, wide enough to leave this camera alone.
    cam.areaLimits = {-100, -100, 200, 200};
    cam.heightDamping = 0.5f / float(dt); // half way to 2 + 5
    cam.moveSpeed = 0.5f / float(dt);     // and half of that move
    frame();
    EXPECT_NEAR(cam.transform().position().y, 1.75f, 1e-4f);
    EXPECT_NEAR(cam.transform().position().z, -10.0f, 1e-4f);
    EXPECT_TRUE(looks_at(cam.transform(), v.transform().position()));
}

TEST_F(ChaseCameraTest, BothCamerasStayAboveTheTerrainTheyPassOver) {
    // A slope rising behind the car: 10 m high at z -100, 5 m under the car at z 0, 0 at z 100.
    GameObject& hill = world.create_object("Terrain");
    auto& ground = hill.add_component<engine::Collider>();
    ground.shape = engine::ColliderShape::heightfield;
    ground.size = {200, 20, 200};
    // Samples are shares of the 20 m height, so 0.5 stands for 10 m. With two columns the four
    // samples form two rows, the first at z -100.
    ground.heights = {0.5f, 0.5f, 0.0f, 0.0f};
    ground.heightfield_columns = 2;
    GameObject& v = car("Car", {0, 5, 0}, 0);
    auto& high = camera<smoothfollow2>({0, 6, -10}, 0, {&v});
    high.areaLimits = {-100, -100, 200, 200};
    // At z -40 the ground is 5 + 2 = 7 m, while the follow height is the car's 5 plus 1, so the
    // camera would be under the terrain if nothing lifted it.
    high.distance = 40.0f; // where the ground lies 1 m above the follow height
    high.height = 1.0f;
    // Starting at another x changes nothing about the ground, as the slope runs along z only.
    auto& plain = camera<smoothfollow>({5, 6, -10}, 0, {&v});
    plain.distance = 40.0f;
    plain.height = 1.0f;
    // Four seconds of frames let the default dampings settle before the positions are compared.
    for (int k = 0; k < 240; ++k) frame();
    for (const engine::Transform* cam : {&high.transform(), &plain.transform()}) {
        const glm::vec3 at = cam->position();
        // The ground under the camera, from the samples' plane: 10 m at z -100 down to 0 at z 100.
        const float under = 5.0f - at.z * 0.05f;
        EXPECT_NEAR(at.y, under + presentation::GroundClearance::clearance, 0.05f) << "z " << at.z;
        // Proves the camera really went up the slope: from z -20 backwards the ground is higher
        // than the follow height, so the height check above is decided by the clearance.
        EXPECT_LT(at.z, -30.0f);
        EXPECT_TRUE(looks_at(*cam, v.transform().position()));
    }
}

// The wanted spot is 10 behind the vehicle, then held inside the limits. For the vehicle at (100,
// -100) that is (100, -110), which the range -20 to 20 turns into (20, -20). An all-zero rectangle
// does not mean unlimited: it pins the camera to x 0, z 0. Height is not limited.
TEST_F(ChaseCameraTest, AreaLimitsHoldTheCameraAtTheNearestEdges) {
    struct Case {
        const char* name;
        engine::Rect limits;
        glm::vec3 vehicle;
        float x, z;
    };
    const Case cases[] = {
        {"beyond both edges", {-20, -20, 40, 40}, {100, 0, -100}, 20, -20},
        {"inside in x, beyond in z", {-20, -20, 40, 40}, {5, 0, 200}, 5, 20},
        {"left at all zeros", {0, 0, 0, 0}, {30, 0, 40}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& v = car("Car", c.vehicle, 0);
        auto& cam = camera<smoothfollow2>({c.vehicle.x, 10, c.vehicle.z - 10}, 0, {&v});
        cam.areaLimits = c.limits;
        // Both shares are 1, so the camera arrives within one frame and the edges can be compared
        // exactly.
        cam.moveSpeed = 1.0f / float(dt);
        cam.heightDamping = 1.0f / float(dt);
        frame();
        const glm::vec3 p = cam.transform().position();
        EXPECT_NEAR(p.x, c.x, 1e-3f);
        EXPECT_NEAR(p.z, c.z, 1e-3f);
        EXPECT_NEAR(p.y, c.vehicle.y + 5, 1e-3f);
        EXPECT_TRUE(looks_at(cam.transform(), c.vehicle));
        world.destroy(cam.game_object());
        world.destroy(v);
        frame();
    }
}

TEST_F(ChaseCameraTest, FollowsTheChosenVehicleAndHoldsWithoutOne) {
    GameObject& a = car("CarA", {0, 0, 0}, 0);
    GameObject& b = car("CarB", {50, 0, 50}, 90);
    auto& cam = camera<smoothfollow>({0, 5, -10}, 0, {&a, nullptr, &b});
    // Turning in full each frame puts the camera at its final place one frame after the key
    // changes.
    cam.rotationDamping = 1.0f / float(dt);
    frame();
    EXPECT_EQ(cam.target.get(), &a.transform());
    world.prefs().set_int("vehicle", 2);
    frame();
    EXPECT_EQ(cam.target.get(), &b.transform());
    EXPECT_NEAR(cam.transform().position().x, 40.0f, 1e-3f); // 10 behind a car heading +X
    // Slot 1 is the empty one: the camera must stay where it is and not fall back to another
    // vehicle.
    world.prefs().set_int("vehicle", 1);
    const glm::vec3 held = cam.transform().position();
    frame();
    EXPECT_EQ(cam.transform().position(), held);
    world.prefs().set_int("vehicle", 2);
    world.destroy(b);
    // The hold is checked over the frame right after the destroy call and the one following it.
    frame();
    frame();
    EXPECT_EQ(cam.transform().position(), held);
}

TEST_F(ChaseCameraTest, ChaseStartPutsEitherCameraStraightBehindOnItsFirstFrameOnly) {
    struct Case {
        const char* name;
        bool limited;
        engine::Rect limits;
        glm::vec3 expected;
    };
    // A vehicle at (5, 1, 7) heading +X; 10 behind it is x = -5, at height 1 + 5.
    const Case cases[] = {
        {"smoothfollow", false, {}, {-5, 6, 7}},
        {"smoothfollow2 inside its area", true, {-100, -100, 200, 200}, {-5, 6, 7}},
        {"smoothfollow2 held by its area", true, {0, -100, 200, 200}, {0, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& v = car("Car", {5, 1, 7}, 90);
        GameObject& o = world.create_object("ChaseCamera");
        o.transform().set_position({40, 30, -60}); // where a scene might leave it, facing away
        o.transform().set_euler_angles({10, 200, 0});
        // Added before the follow camera exists, so the vehicle can only be found once the frame
        // runs.
        auto& start = o.add_component<presentation::ChaseStart>();
        if (c.limited) {
            auto& f = o.add_component<smoothfollow2>();
            f.player.push_back(engine::Ref<engine::Transform>(v.transform()));
            // In the third case the left edge is x 0, so the wanted x of -5 is held at 0.
            f.areaLimits = c.limits;
        } else {
            o.add_component<smoothfollow>().player.push_back(engine::Ref<engine::Transform>(v.transform()));
        }
        frame();
        const glm::vec3 p = o.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
        EXPECT_TRUE(looks_at(o.transform(), v.transform().position()));
        EXPECT_FALSE(start.enabled()) << "done after placing once";
        // From then on the follow step eases as before: a turn of the vehicle swings it round slowly.
        v.transform().set_euler_angles({0, 0, 0});
        frame();
        // The vehicle turned from 90 to 0. A second placement would read 0 here; one frame of
        // default easing still leaves more than 80.
        EXPECT_GT(heading_behind(o.transform(), v.transform()), 80.0f);
        world.destroy(o);
        world.destroy(v);
        frame();
    }
}

TEST_F(ChaseCameraTest, ChaseStartWaitsForAVehicle) {
    GameObject& o = world.create_object("ChaseCamera");
    o.transform().set_position({1, 2, 3});
    auto& start = o.add_component<presentation::ChaseStart>();
    auto& f = o.add_component<smoothfollow2>();
    f.areaLimits = {-100, -100, 200, 200};
    // The key is 0 and slot 0 exists but is empty, so neither component has anything to place the
    // camera by.
    f.player.push_back(nullptr);
    frame();
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(start.enabled());
    GameObject& v = car("Car", {0, 0, 20}, 0);
    f.player[0] = engine::Ref<engine::Transform>(v.transform());
    // The late vehicle is picked up on the next frame: 10 behind z 20 is z 10, after which the
    // start component switches itself off.
    frame();
    EXPECT_NEAR(o.transform().position().z, 10.0f, 1e-3f);
    EXPECT_FALSE(start.enabled());
}

// Serves both camera buttons: camerascript switches the Camera components, camerascript1 whole
// objects. The flag passed to the helpers chooses which of the two is prepared and read.
class CameraViewsTest : public ChaseCameraTest {
  protected:
    /// Five views; views 1 to 4 start with their camera (or object) off as the scene stores them.
    std::vector<GameObject*> views(bool objects_off) {
        std::vector<GameObject*> out;
        for (int k = 0; k < 5; ++k) {
            GameObject& o = world.create_object("View" + std::to_string(k));
            o.add_component<engine::Camera>();
            if (k > 0) {
                if (objects_off)
                    o.set_active(false);
                else
                    o.get_component<engine::Camera>()->set_enabled(false);
            }
            out.push_back(&o);
        }
        return out;
    }
    // The index of the single view that is on. Otherwise a negative number that matches no index:
    // -1 when none is on, -3 when two are.
    static int shown(const std::vector<GameObject*>& v, bool by_object) {
        int n = -1, count = 0;
        for (size_t k = 0; k < v.size(); ++k) {
            const bool on =
                by_object ? v[k]->active_in_hierarchy() : v[k]->get_component<engine::Camera>()->enabled();
            if (on) {
                n = int(k);
                ++count;
            }
        }
        return count == 1 ? n : -count - 1;
    }
};

TEST_F(CameraViewsTest, ButtonCyclesThroughTheFirstThreeViewsOnly) {
    for (bool by_object : {false, true}) {
        SCOPED_TRACE(by_object ? "camerascript1" : "camerascript");
        auto v = views(by_object);
        GameObject& switcher = world.create_object("CameraButton");
        // The two scripts are separate types, so their calls are wrapped to share one loop. The
        // wrappers refer to the component and must not be called once the switcher is destroyed.
        std::function<void()> press;
        std::function<int()> index;
        if (by_object) {
            auto& s = switcher.add_component<presentation::camerascript1>();
            for (GameObject* g : v) s.Allcameras.push_back(engine::Ref<GameObject>(g));
            press = [&s] { s.camerabtn(); };
            index = [&s] { return s.view_index(); };
        } else {
            auto& s = switcher.add_component<presentation::camerascript>();
            for (GameObject* g : v) s.Allcameras.push_back(engine::Ref<GameObject>(g));
            press = [&s] { s.camerabtn(); };
            index = [&s] { return s.view_index(); };
        }
        frame();
        EXPECT_EQ(shown(v, by_object), 0);
        // Two full rounds show the wrap from 2 to 0. Views 3 and 4 must stay off throughout, or
        // shown() would turn negative.
        const int expected[] = {1, 2, 0, 1, 2, 0};
        for (int want : expected) {
            // No frame runs between the press and the checks, so the switch has to take effect at
            // once.
            press();
            EXPECT_EQ(shown(v, by_object), want);
            EXPECT_EQ(index(), want);
        }
        world.destroy(switcher);
        for (GameObject* g : v) world.destroy(*g);
        frame();
    }
}

TEST_F(CameraViewsTest, HiddenChaseCameraKeepsUpOnlyWhenItsObjectStaysOn) {
    for (bool by_object : {false, true}) {
        SCOPED_TRACE(by_object ? "camerascript1" : "camerascript");
        GameObject& v = car("Car", {0, 0, 0}, 0);
        auto& chase = camera<smoothfollow2>({0, 5, -10}, 0, {&v});
        chase.areaLimits = {-1000, -1000, 2000, 2000};
        // The Camera sits on the same object as the follow script. Switching off the component
        // leaves the script running, while switching off the object stops both.
        chase.game_object().add_component<engine::Camera>();
        GameObject& other1 = world.create_object("Other1");
        other1.add_component<engine::Camera>();
        GameObject& other2 = world.create_object("Other2");
        other2.add_component<engine::Camera>();
        GameObject& switcher = world.create_object("CameraButton");
        std::function<void()> press;
        auto fill = [&](auto& s) {
            // The chase camera goes in first, making it view 0, the one shown at the start.
            for (GameObject* g : {&chase.game_object(), &other1, &other2})
                s.Allcameras.push_back(engine::Ref<GameObject>(g));
            press = [&s] { s.camerabtn(); };
        };
        if (by_object)
            fill(switcher.add_component<presentation::camerascript1>());
        else
            fill(switcher.add_component<presentation::camerascript>());
        frame();
        press(); // to view 1: the chase camera is no longer shown
        const glm::vec3 left_at = chase.transform().position();
        v.transform().set_position({0, 0, 100});
        for (int k = 0; k < 120; ++k) frame();
        const glm::vec3 now = chase.transform().position();
        if (by_object) {
            EXPECT_EQ(now, left_at); // switched off with its object: it did not run
        } else {
            // 10 behind the car's new z of 100, reached within the two seconds of frames.
            EXPECT_NEAR(now.z, 90.0f, 0.5f); // kept following with its camera off
        }
        press();
        press(); // back to view 0
        frame();
        if (by_object) {
            EXPECT_GT(chase.transform().position().z, left_at.z); // eases back from where it was left
            // Short of 90 after one frame, so it did not jump to its place behind the car.
            EXPECT_LT(chase.transform().position().z, 90.0f);
        }
        for (GameObject* g : {&v, &chase.game_object(), &other1, &other2, &switcher}) world.destroy(*g);
        frame();
    }
}

} // namespace
