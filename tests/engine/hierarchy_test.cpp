// Moving objects between parents: who owns an object, and what a move may not do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/error.h"
#include "recorder.h"

using engine::EngineError;
using engine::GameObject;
using HierarchyTest = contract::ContractTest;

TEST_F(HierarchyTest, AMoveTransfersOwnershipAndActivationFollowsTheNewParent) {
    GameObject& a = object("A");
    GameObject& b = object("B");
    GameObject& c = object("C", &a);
    b.set_active(false);

    c.set_parent(&b);
    EXPECT_EQ(a.child_count(), 0);
    ASSERT_EQ(b.child_count(), 1);
    EXPECT_EQ(&b.child(0), &c);
    EXPECT_EQ(c.path(), "B/C");
    EXPECT_FALSE(c.active_in_hierarchy());

    c.set_parent(nullptr); // to the scene root, active again
    EXPECT_EQ(b.child_count(), 0);
    EXPECT_EQ(world.find("C"), &c);
    EXPECT_TRUE(c.active_in_hierarchy());

    c.set_parent(nullptr); // already there: nothing moves, nothing doubles
    EXPECT_EQ(world.active_scene().roots.size(), 3u);
}

// Each refusal throws the engine's error and leaves the tree as it was.
TEST_F(HierarchyTest, AMoveNobodyCanOwnIsRefusedAndChangesNothing) {
    GameObject& a = object("A");
    GameObject& c = object("C", &a);
    engine::World other{engine::make_null_services()};
    GameObject& stranger = other.create_object("Stranger");

    auto refused = [](auto move, const std::string& why) {
        try {
            move();
            ADD_FAILURE() << "no error for: " << why;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    };
    refused([&] { a.set_parent(&c); }, "'A' cannot become a child of its own child");
    refused([&] { a.set_parent(&a); }, "'A' cannot become a child of its own child");
    refused([&] { c.set_parent(&stranger); }, "'A/C' cannot move under 'Stranger' of another world");
    {
        // Made on the stack: taking it over would free it twice.
        GameObject loose(world, "Loose");
        refused([&] { loose.set_parent(&a); }, "'Loose' belongs to no scene or parent");
        refused([&] { loose.set_parent(nullptr); }, "'Loose' belongs to no scene or parent");
        EXPECT_EQ(loose.parent(), nullptr);
    }
    auto heap = std::make_unique<GameObject>(world, "Heap");
    refused([&] { heap->set_parent(&a); }, "'Heap' belongs to no scene or parent");

    ASSERT_EQ(a.child_count(), 1);
    EXPECT_EQ(&a.child(0), &c);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(world.active_scene().roots.size(), 1u);
    EXPECT_EQ(stranger.child_count(), 0);
}
