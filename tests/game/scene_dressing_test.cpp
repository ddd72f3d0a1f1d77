// Day and night dressing of a driving scene, and the P key switching a vehicle's lights and sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/null/null_services.h"
#include "engine/app/input.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/asset_registry.h"
#include "menus/main_mode.h"
#include "menus/menus_types.h"
#include "presentation/change_materials.h"
#include "presentation/enable_lights.h"
#include "presentation/enable_sound.h"
#include "presentation/presentation_types.h"

using engine::GameObject;
using engine::Material;
using engine::ShaderKind;
using presentation::ChangeMaterials;

namespace {

/// A world with the sources and targets of a free-drive dressing: two track and two rock
/// materials, each target starting with a look of its own and a texture the dressing must keep.
class DressingTest : public ::testing::Test {
  protected:
    // Member initialisers have already built the world when this body runs. Resetting the menu
    // statics here gives each test the day flag's default, whatever ran before it, and clearing
    // the log lets a test expect exactly zero errors at its end.
    DressingTest() {
        menus::reset_statics();
        engine::Log::get().set_echo(false);
        engine::Log::get().clear();
        engine::register_engine_types(world.registry());
        presentation::register_types(world.registry());
        // The loop index shifts the blue channel by 0.1, so the two sources of a kind differ:
        // TrackDay0 has blue 0.3 and TrackDay1 has 0.4. A dressing that paired a target with the
        // wrong source would fail the colour comparison.
        for (int k = 0; k < 2; ++k) {
            const std::string n = std::to_string(k);
            track_day.push_back(&material("TrackDay" + n, ShaderKind::lit, {0.6f, 0.5f, 0.3f + 0.1f * k, 1}));
            track_night.push_back(&material("TrackNight" + n, ShaderKind::unlit, {0.1f, 0.1f, 0.2f + 0.1f * k, 1}));
            // Targets start transparent and in a loud colour that no source has, so one the
            // dressing skipped cannot pass for a dressed one.
            track.push_back(&material("Track" + n, ShaderKind::transparent, {1, 0, 1, 0.5f}));
            rock_day.push_back(&material("RockDay" + n, ShaderKind::lit, {0.5f, 0.5f, 0.5f + 0.1f * k, 1}));
            rock_night.push_back(&material("RockNight" + n, ShaderKind::unlit, {0.05f, 0.05f, 0.1f + 0.1f * k, 1}));
            rock.push_back(&material("Rock" + n, ShaderKind::transparent, {1, 1, 0, 0.5f}));
        }
        // Only the targets are given a texture. Copying a whole source material over a target,
        // instead of its shader and colour, would lose it.
        for (Material* m : track) m->texture = "textures/track.png";
        for (Material* m : rock) m->texture = "textures/rock.png";
        // The ring starts lit, a shader neither of its two sources has, and both sources are
        // black, so copying their colour along with the shader would show.
        ring = &material("Ring", ShaderKind::lit, {0.9f, 0.7f, 0.1f, 1});
        material("RingNightShader", ShaderKind::unlit, {0, 0, 0, 1});
        material("RingDayShader", ShaderKind::transparent, {0, 0, 0, 1});
        material("TerrainDay", ShaderKind::lit, {0.3f, 0.6f, 0.2f, 1});
        material("TerrainNight", ShaderKind::lit, {0.05f, 0.1f, 0.05f, 1});
        material("SkyDay", ShaderKind::sky, {0.5f, 0.7f, 0.9f, 1});
        material("SkyNight", ShaderKind::sky, {0.02f, 0.03f, 0.1f, 1});
        terrain = &object("Terrain");
        // The renderer starts on a third material, so both the day and the night check need a real
        // swap.
        terrain->add_component<engine::MeshRenderer>().material =
            material("TerrainScene", ShaderKind::lit, {1, 1, 1, 1});
        sun = &object("Sun");
        sun->add_component<engine::Light>();
        moon = &object("Moon");
        moon->add_component<engine::Light>().intensity = 0.2f;
        night_assets = &object("NightAssets");
        for (const char* name : {"Jeep1Light", "Jeep2Light", "Jeep3Light"}) jeep_lights.push_back(&object(name));
    }
    // The day flag is a static that outlives the world, so it is reset again for whichever test
    // follows in this process. The log's echo is shared in the same way.
    ~DressingTest() override {
        menus::reset_statics();
        engine::Log::get().set_echo(true);
    }

    // The fixture keeps the addresses of these materials in its vectors, so the registry must not
    // move a material when later ones are added.
    Material& material(const std::string& name, ShaderKind shader, glm::vec4 color) {
        Material& m = world.assets().add<Material>(name);
        m.shader = shader;
        m.color = color;
        return m;
    }
    GameObject& object(const char* name) { return world.create_object(name); }
    engine::Ref<Material> asset(const char* name) { return world.assets().find<Material>(name); }
    // Keeps the order of the list, since a target and its sources are matched by their index.
    static engine::List<engine::Ref<Material>> refs(const std::vector<Material*>& list) {
        engine::List<engine::Ref<Material>> out;
        for (Material* m : list) out.push_back(m);
        return out;
    }
    /// A scene start with a ChangeMaterials wired as the scene editor sets it.
    ChangeMaterials& dress() {
        GameObject& o = object("Dressing");
        ChangeMaterials& c = o.add_component<ChangeMaterials>();
        c.terrain = terrain->require_component<engine::MeshRenderer>();
        c.t_mat_day = asset("TerrainDay");
        c.t_mat_night = asset("TerrainNight");
        // The field names do not tell the roles. For the track, original_mat holds the night
        // looks, track_maat_day the day looks and traack_mat_night the materials that get
        // rewritten.
        c.original_mat = refs(track_night);
        c.track_maat_day = refs(track_day);
        c.traack_mat_night = refs(track);
        // The rocks follow the same pattern: night looks in original_mat_rock, targets in
        // night_Mat_rock, day looks in day_mat_rock.
        c.original_mat_rock = refs(rock_night);
        c.night_Mat_rock = refs(rock);
        c.day_mat_rock = refs(rock_day);
        // Here ring_night is the ring that is drawn, while ring_original and ring_day only lend it
        // their shaders.
        c.ring_original = asset("RingNightShader");
        c.ring_night = *ring;
        c.ring_day = asset("RingDayShader");
        c.daySky = asset("SkyDay");
        c.nightSky = asset("SkyNight");
        c.sun = *sun;
        c.moon = *moon;
        c.nightAssets = *night_assets;
        c.jeep1Light = *jeep_lights[0];
        c.jeep2Light = *jeep_lights[1];
        c.jeep3Light = *jeep_lights[2];
        // The dressing happens in the component's first frame, so every field has to be wired
        // before this call and the caller can check the result right after it.
        world.frame(1.0 / 60.0);
        return c;
    }
    /// Every target shows exactly its sources' shader and colour, and kept its texture.
    void expect_looks(const std::vector<Material*>& targets, const std::vector<Material*>& sources) {
        // Pairs by index, so the sources must be at least as many as the targets.
        for (size_t k = 0; k < targets.size(); ++k) {
            SCOPED_TRACE(targets[k]->name);
            EXPECT_EQ(targets[k]->shader, sources[k]->shader);
            EXPECT_EQ(targets[k]->color, sources[k]->color);
            EXPECT_NE(targets[k]->texture, "");
        }
    }
    /// The whole dressing for `day`.
    void expect_dressed(bool day) {
        const engine::RenderSettings& s = world.render_settings();
        EXPECT_EQ(s.skybox, asset(day ? "SkyDay" : "SkyNight"));
        EXPECT_EQ(sun->active_self(), day);
        EXPECT_EQ(moon->active_self(), !day);
        // The renderer's sun has to be the light that is switched on: by night that is the moon's.
        EXPECT_EQ(s.sun.get(), &(day ? sun : moon)->require_component<engine::Light>());
        EXPECT_EQ(terrain->require_component<engine::MeshRenderer>().material,
                  asset(day ? "TerrainDay" : "TerrainNight"));
        expect_looks(track, day ? track_day : track_night);
        expect_looks(rock, day ? rock_day : rock_night);
        EXPECT_EQ(ring->shader, day ? ShaderKind::transparent : ShaderKind::unlit);
        EXPECT_EQ(ring->color, glm::vec4(0.9f, 0.7f, 0.1f, 1)) << "only the ring's shader changes";
        EXPECT_EQ(night_assets->active_self(), !day);
        for (GameObject* l : jeep_lights) EXPECT_EQ(l->active_self(), !day) << l->name;
    }

    // Owns every object and material the raw pointers below refer to, so they hold only while the
    // world lives and no test destroys their targets.
    engine::World world{engine::make_null_services()};
    std::vector<Material*> track_day, track_night, track, rock_day, rock_night, rock;
    Material* ring = nullptr;
    GameObject* terrain = nullptr;
    GameObject* sun = nullptr;
    GameObject* moon = nullptr;
    GameObject* night_assets = nullptr;
    std::vector<GameObject*> jeep_lights;
};

} // namespace

// Nothing sets the day flag here, so the outcome rests on the reset in the fixture's constructor.
TEST_F(DressingTest, BeforeTheModeScreenEverRanTheSceneIsDressedForNight) {
    ChangeMaterials& c = dress();
    EXPECT_FALSE(c.isDay);
    expect_dressed(false);
    EXPECT_EQ(engine::Log::get().count(engine::LogLevel::error), 0u);
}

// The third pass matters most: objects the day pass switched off, such as the moon and the night
// assets, must come back on.
TEST_F(DressingTest, NightThenDayThenNightAgainRewritesEveryTarget) {
    const bool sequence[] = {false, true, false, true};
    for (bool day : sequence) {
        SCOPED_TRACE(day ? "day" : "night");
        menus::MainMode::isDay = day;
        ChangeMaterials& c = dress();
        EXPECT_EQ(c.isDay, day);
        expect_dressed(day);
        // Each pass adds a new dressing, so the old one goes first and cannot act beside its
        // successor.
        world.destroy(c.game_object());
    }
    EXPECT_EQ(engine::Log::get().count(engine::LogLevel::error), 0u);
}

TEST_F(DressingTest, TheFlagIsReadOnceWhenTheSceneStarts) {
    menus::MainMode::isDay = true;
    ChangeMaterials& c = dress();
    // Changes the flag only after the first frame has read it. The three frames that follow would
    // expose a component that kept polling it.
    menus::MainMode::isDay = false;
    for (int i = 0; i < 3; ++i) world.frame(1.0 / 60.0);
    EXPECT_TRUE(c.isDay);
    expect_dressed(true);
}

namespace {

/// A vehicle part carrying a light and an engine sound, each with its P toggle.
class KeyToggleTest : public ::testing::Test {
  protected:
    KeyToggleTest() {
        engine::Log::get().set_echo(false);
        engine::register_engine_types(world.registry());
        presentation::register_types(world.registry());
        light = &lamp.add_component<engine::Light>();
        sound = &lamp.add_component<engine::AudioSource>();
        lamp.add_component<presentation::EnableLights>();
        toggle = &lamp.add_component<presentation::EnableSound>();
        // Whatever the scene names is replaced by the source on the toggle's own object.
        toggle->pSound = other.add_component<engine::AudioSource>();
        // Lets the toggles start, so the sound reference is already replaced when a test first
        // looks at it.
        frame();
    }
    ~KeyToggleTest() override { engine::Log::get().set_echo(true); }
    void frame() { world.frame(1.0 / 60.0); }
    // Must stay above the two references below, whose initialisers create their objects in it.
    engine::World world{engine::make_null_services()};
    GameObject& lamp = world.create_object("Headlights");
    GameObject& other = world.create_object("Elsewhere");
    engine::Light* light = nullptr;
    engine::AudioSource* sound = nullptr;
    presentation::EnableSound* toggle = nullptr;
};

} // namespace

TEST_F(KeyToggleTest, EachReleaseOfPFlipsTheLightAndTheSoundHoldingDoesNothing) {
    EXPECT_EQ(toggle->pSound.get(), sound);
    struct Step {
        const char* what;
        bool press, release;
        bool on;
    };
    // The rows form one continuous run, each starting from the state the last one left. Both parts
    // begin on, the first release turns them off, the second turns them on, and the tap turns them
    // off again.
    const Step steps[] = {
        {"press", true, false, true},
        {"hold", false, false, true},
        {"release", false, true, false},
        {"idle", false, false, false},
        {"press", true, false, false},
        {"release", false, true, true},
        {"tap in one frame", true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The press is sent before the release, so the tap row delivers both within one frame and
        // must flip exactly once.
        if (s.press) world.input().press_key(engine::Key::p);
        if (s.release) world.input().release_key(engine::Key::p);
        frame();
        EXPECT_EQ(light->enabled(), s.on);
        EXPECT_EQ(sound->enabled(), s.on);
        EXPECT_TRUE(other.require_component<engine::AudioSource>().enabled())
            << "the scene's reference is not toggled";
    }
    // The last row left the light off, so a toggle that answered to any key would turn it back on
    // here.
    world.input().release_key(engine::Key::space);
    frame();
    EXPECT_FALSE(light->enabled()) << "another key does nothing";
}

TEST_F(KeyToggleTest, AToggleWithNothingToSwitchIsReported) {
    // Drops whatever was logged during set-up, so the error counted below comes from the bare
    // object's frame.
    engine::Log::get().clear();
    GameObject& bare = world.create_object("Bare");
    bare.add_component<presentation::EnableLights>();
    frame();
    EXPECT_GE(engine::Log::get().count(engine::LogLevel::error), 1u);
}
