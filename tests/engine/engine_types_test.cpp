/*
 * Checks the built-in component types from two sides: the registry that scene loading looks them
 * up in, and the physics backend they report to. The first two tests fill a Registry through
 * register_engine_types and then create components by name or read field values into them, with no
 * world involved. The last one builds a World on null services and reads the null physics'
 * counters as a body and a collider go live and off again.
 */
#include <gtest/gtest.h>

#include "backends/null/null_physics.h"
#include "backends/null/null_services.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/runtime/engine_types.h"

using namespace engine;

namespace {

// Answers each lookup with null. Word fields are read without consulting the context, so this is
// enough for them.
class NoContext : public LoadContext {
  public:
    GameObject* resolve_object(std::string_view) override { return nullptr; }
    Object* resolve_asset(const std::type_info&, std::string_view) override { return nullptr; }
    const TypeInfo* find_type(std::string_view) override { return nullptr; }
};

} // namespace

TEST(EngineTypesTest, EveryBuiltInComponentIsKnownByItsPlainName) {
    Registry registry;
    register_engine_types(registry);
    const char* names[] = {"Canvas",   "CanvasScaler", "RectTransform", "Image",       "Text",  "Button",
                           "Slider",   "AudioSource",  "MeshRenderer",  "Camera",      "Light", "Rigidbody",
                           "Collider", "UiShine",      "SceneLink",     "PanelSwitch", "Spin"};
    for (const char* name : names) {
        const TypeInfo* type = registry.find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->name, name);
        ASSERT_TRUE(type->create) << name;
        EXPECT_NE(type->create(), nullptr) << name;
    }
    // Transform is deliberately not found by name, unlike the components above.
    EXPECT_EQ(registry.find("Transform"), nullptr);
}

TEST(EngineTypesTest, WordFieldsAcceptOnlyTheirWords) {
    Registry registry;
    register_engine_types(registry);
    NoContext ctx;
    Collider collider;
    const FieldInfo* shape = registry.find("Collider")->find_field("shape");
    ASSERT_NE(shape, nullptr);
    shape->read(&collider, "capsule", ctx);
    EXPECT_EQ(collider.shape, ColliderShape::capsule);
    EXPECT_EQ(shape->value(&collider).text, "capsule");
    // The throw must come from read itself; reaching ADD_FAILURE means the match ignored case.
    try {
        shape->read(&collider, "Box", ctx);
        ADD_FAILURE() << "accepted a word of the wrong case";
    } catch (const FieldError& e) {
        EXPECT_STREQ(
            e.what(),
            "'Box' is not one of \"box\", \"sphere\", \"capsule\", \"mesh\", \"heightfield\" or \"convex\"");
    }
    // A number is refused too, so 2 is not taken as the position of a word in the list.
    EXPECT_THROW(shape->read(&collider, 2, ctx), FieldError);

    ShaderKind shader{};
    EXPECT_TRUE(parse_enum("transparent", shader));
    EXPECT_EQ(shader, ShaderKind::transparent);
    // parse_enum reports an unknown word by returning false, where a field's read throws.
    EXPECT_FALSE(parse_enum("glass", shader));
    EXPECT_EQ(enum_name(LightType::spot), "spot");
}

TEST(EngineTypesTest, BodiesAndCollidersTellThePhysicsWhileLive) {
    NullBackends nulls;
    World world(make_null_services(&nulls));
    GameObject& car = world.create_object("Car");
    auto& body = car.add_component<Rigidbody>();
    car.add_component<Collider>();
    EXPECT_EQ(nulls.physics->live_bodies(), 1);
    EXPECT_EQ(nulls.physics->live_colliders(), 1);

    body.set_kinematic(true);
    body.set_kinematic(true);
    EXPECT_EQ(nulls.physics->body_changes(), std::vector<BodyChange>{BodyChange::kinematic}) << "only real changes";

    car.set_active(false);
    EXPECT_EQ(nulls.physics->live_bodies(), 0);
    EXPECT_EQ(nulls.physics->live_colliders(), 0);
    // The value is stored in the component, but no change is sent while the body is off.
    body.set_velocity({1, 0, 0});
    EXPECT_EQ(nulls.physics->body_changes().size(), 1u) << "an inactive body is picked up whole later";
    EXPECT_EQ(body.velocity, glm::vec3(1, 0, 0));
    car.set_active(true);
    EXPECT_EQ(nulls.physics->live_bodies(), 1);
    EXPECT_THROW(body.set_mass(0.0f), EngineError);
}
