// A mission's first frame, in all four scenes: the chase camera already stands behind the chosen
// vehicle at its follow distance and height, looking at it, so the level opens on the vehicle
// from behind with the way ahead in view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "mission_world.h"
#include "presentation/smoothfollow2.h"

using mission_test::MissionWorld;
using mission_test::start_level;

namespace {

template <class Controller> class MissionFirstFrameTest : public ::testing::Test {};
TYPED_TEST_SUITE(MissionFirstFrameTest, mission_test::AllControllers);

TYPED_TEST(MissionFirstFrameTest, ChaseCameraStartsBehindTheVehicle) {
    for (int level : {0, 5, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        MissionWorld m;
        TypeParam& ctl = start_level<TypeParam>(m, level, level % 3);
        const engine::Transform& car = ctl.playercar->transform();
        engine::GameObject& view = m.at("Cameras/LevelCameras/ChaseCamera");
        const auto& follow = view.require_component<presentation::smoothfollow2>();
        const engine::Transform& cam = view.transform();
        const glm::vec3 to_car = car.position() - cam.position();
        const glm::vec2 flat{to_car.x, to_car.z};
        const glm::vec2 ahead = glm::normalize(glm::vec2(car.forward().x, car.forward().z));
        EXPECT_NEAR(glm::length(flat), follow.distance, 0.05f);
        EXPECT_GT(glm::dot(glm::normalize(flat), ahead), 0.999f) << "behind, not beside or in front";
        EXPECT_NEAR(cam.position().y - car.position().y, follow.height, 0.05f);
        EXPECT_GT(glm::dot(cam.forward(), glm::normalize(to_car)), 0.999f) << "looking at it";
        // The next frames hold it there: the follow step starts from where it stands.
        const glm::vec3 first = cam.position();
        m.frames(3);
        EXPECT_LT(glm::length(cam.position() - first), 0.05f);
    }
}

} // namespace
