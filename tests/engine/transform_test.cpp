// Transforms: world values through a parent chain, Euler angles, heading and look_at.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "engine/core/error.h"
#include "recorder.h"

using engine::GameObject;
using engine::Transform;

namespace {

using TransformTest = contract::ContractTest;

// A NaN in the result fails as well, because no comparison with NaN is true.
void expect_near(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(got - want), tolerance) << glm::to_string(got) << " != " << glm::to_string(want);
}

// Angles are compared on the circle: 359.99 and 0.01 are neighbours.
float angle_gap(float a, float b) {
    // For 359.99 and 0.01 the difference is 359.98, and the shorter way round is 0.02. The fmod
    // first drops full turns.
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

} // namespace

TEST_F(TransformTest, ChildWorldValuesGoThroughARotatedScaledParent) {
    GameObject& parent = object("Parent");
    parent.transform().local_position = {10, 0, 0};
    parent.transform().set_euler_angles({0, 90, 0});
    parent.transform().local_scale = glm::vec3(2.0f);
    GameObject& child = object("Child", &parent);
    Transform& t = child.transform();

    // For {1, 0, 0} the scale gives {2, 0, 0}, the yaw turns that to {0, 0, -2}, and the parent's
    // position makes it {10, 0, -2}.
    struct Case {
        glm::vec3 local, world;
    };
    // A yaw of 90 turns +Z to +X and +X to -Z; the scale doubles the offset first.
    for (const Case& c : {Case{{1, 0, 0}, {10, 0, -2}}, Case{{0, 0, 1}, {12, 0, 0}}, Case{{0, 1, 0}, {10, 2, 0}}}) {
        SCOPED_TRACE(glm::to_string(c.local));
        t.local_position = c.local;
        expect_near(t.position(), c.world);
        // set_position is the inverse: it finds the local offset that lands on the world point.
        t.local_position = {7, 7, 7};
        // The offset was moved to {7, 7, 7} just before, so a call that changed nothing would be
        // noticed.
        t.set_position(c.world);
        expect_near(t.local_position, c.local);
    }

    // Two levels deep, rotations compose too.
    t.local_position = {0, 0, 1};
    t.set_local_euler_angles({0, 90, 0});
    GameObject& grandchild = object("Grandchild", &child);
    grandchild.transform().local_position = {0, 0, 1};
    // The child sits at {12, 0, 0}. Its yaw and the parent's add up to 180, so the doubled offset
    // {0, 0, 2} becomes {0, 0, -2}.
    expect_near(grandchild.transform().position(), {12, 0, -2});
    expect_near(grandchild.transform().forward(), {0, 0, -1});
    EXPECT_NEAR(grandchild.transform().yaw(), 180.0f, 1e-3f);
    const glm::vec3 somewhere{-3, 4, 5.5f};
    grandchild.transform().set_position(somewhere);
    expect_near(grandchild.transform().position(), somewhere);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // The first angle stays short of a quarter turn up or down (330 is -30). At exactly 90 the
    // other two are no longer unique and could not be compared one by one.
    const std::vector<glm::vec3> angles = {{0, 0, 0},      {0, 90, 0},   {30, 45, 0},  {10, 350, 5},
                                           {330, 200, 90}, {45, 0, 300}, {80, 170, 10}};
    GameObject& parent = object("Parent");
    parent.transform().set_euler_angles({20, 60, 10});
    Transform& child = object("Child", &parent).transform();
    for (const glm::vec3& a : angles) {
        SCOPED_TRACE(glm::to_string(a));
        const glm::vec3 back = Transform::to_euler(Transform::from_euler(a));
        for (int k = 0; k < 3; ++k) {
            EXPECT_LT(angle_gap(back[k], a[k]), 1e-2f) << glm::to_string(back);
            // Angles come back in the range from 0 up to but not including 360, whatever sign the
            // calculation gave.
            EXPECT_GE(back[k], 0.0f);
            EXPECT_LT(back[k], 360.0f);
        }
        // Setting world angles under a rotated parent reads back the same world angles.
        child.set_euler_angles(a);
        const glm::vec3 world_back = child.euler_angles();
        for (int k = 0; k < 3; ++k) EXPECT_LT(angle_gap(world_back[k], a[k]), 1e-2f) << glm::to_string(world_back);
    }
}

TEST_F(TransformTest, YawIsTheWorldHeadingInDegrees) {
    Transform& lone = object("Lone").transform();
    lone.set_euler_angles({0, 135, 0});
    EXPECT_NEAR(lone.yaw(), 135.0f, 1e-3f);
    lone.set_euler_angles({0, -30, 0});
    // -30 is reported as 330, in the same range as the Euler angles.
    EXPECT_NEAR(lone.yaw(), 330.0f, 1e-3f);
    // A positive yaw turns forward towards +X.
    lone.set_euler_angles({0, 90, 0});
    expect_near(lone.forward(), {1, 0, 0});
    expect_near(lone.right(), {0, 0, -1});

    GameObject& parent = object("Parent");
    parent.transform().set_euler_angles({0, 90, 0});
    Transform& child = object("Child", &parent).transform();
    child.set_local_euler_angles({0, 30, 0});
    // The headings add up, 90 + 30 = 120, while the local angle below stays at 30.
    EXPECT_NEAR(child.yaw(), 120.0f, 1e-3f);
    EXPECT_NEAR(child.local_euler_angles().y, 30.0f, 1e-3f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    // The target is given as an offset from the object, so the expected forward is simply that
    // offset normalised. Straight up and down are the hard cases: forward is then parallel to
    // world up, which leaves no sideways direction to derive from the two.
    struct Case {
        const char* name;
        glm::vec3 offset;
        bool level; // the up axis stays world up (no roll)
    };
    const std::vector<Case> cases = {
        {"ahead", {0, 0, 5}, true}, {"behind", {0, 0, -5}, true}, {"right", {5, 0, 0}, true},
        {"up", {0, 5, 0}, false},   {"down", {0, -5, 0}, false},  {"diagonal", {3, 4, -2}, false},
    };
    GameObject& parent = object("Parent");
    parent.transform().set_euler_angles({10, 70, 5});
    parent.transform().local_position = {1, 1, 1};
    // The second pass repeats the cases under a turned and shifted parent, where the results must
    // be the same because look_at works in world space.
    for (bool under_parent : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (under_parent ? " under a parent" : ""));
            Transform& t = object(c.name, under_parent ? &parent : nullptr).transform();
            t.set_position({1, 2, 3});
            t.look_at(glm::vec3(1, 2, 3) + c.offset);
            const glm::vec3 f = t.forward(), u = t.up(), r = t.right();
            expect_near(f, glm::normalize(c.offset));
            // A cross product of parallel vectors is zero, and normalising it would give NaN here.
            EXPECT_FALSE(glm::any(glm::isnan(u)) || glm::any(glm::isnan(r)));
            EXPECT_NEAR(glm::length(u), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(u, f), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(r, f), 0.0f, 1e-4f);
            if (c.level) expect_near(u, {0, 1, 0});
        }
    }
    // Behind means a heading of 180, not an upside-down 0.
    Transform& t = object("Turner").transform();
    t.look_at(glm::vec3(0, 0, -5));
    EXPECT_NEAR(t.yaw(), 180.0f, 1e-3f);
    // The same forward can be reached with a yaw of 0 by pitching over the top, which leaves the
    // object upside down. A roll of 0 beside the yaw of 180 rules that out.
    EXPECT_LT(angle_gap(t.euler_angles().z, 0.0f), 1e-3f);
    // Looking at its own position leaves the rotation alone.
    t.look_at(t.position());
    // The direction is zero and cannot be normalised, so the heading from the previous call has to
    // remain.
    EXPECT_NEAR(t.yaw(), 180.0f, 1e-3f);
}

TEST_F(TransformTest, ChildIndexOutOfRangeThrows) {
    GameObject& parent = object("Parent");
    object("Only", &parent);
    EXPECT_EQ(parent.transform().child_count(), 1);
    EXPECT_EQ(&parent.transform().child(0).game_object(), parent.find_child("Only"));
    // -1 is below the range, 1 is the first index past the only child, and 5 is well beyond it.
    // Both Transform and GameObject have to check.
    for (int bad : {-1, 1, 5}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)parent.transform().child(bad), engine::EngineError);
        EXPECT_THROW((void)parent.child(bad), engine::EngineError);
    }
}
