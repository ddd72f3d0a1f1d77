// Scene loads through the build list: when they happen, what the old and new scenes hear, and
// what survives them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/null/memory_prefs_backend.h"
#include "backends/null/null_services.h"
#include "engine/app/prefs.h"
#include "engine/render/renderer.h"
#include "engine/runtime/services.h"
#include "engine/scene/scene_link.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "recorder.h"

using contract::count_of;
using contract::events;
using contract::index_of;
using contract::log_lines_with;
using contract::Recorder;
using contract::take;
using engine::GameObject;
using engine::Ref;
using Events = std::vector<std::string>;

namespace {

// Scene A: A1 (with A1/Child), A2 (with a disabled Sidekick) and an inactive Sleeper; scene B: B1. The build
// list is A, B and Missing, a scene whose file does not exist.
class SceneLoadTest : public contract::ContractTest {
  protected:
    // Component types are registered before the load, since the scene files name them as text. The
    // recording is not cleared here, so a test starts with the events of this first load of A
    // still in it, and some tests count on that.
    void SetUp() override {
        world.registry().add<Recorder>("Recorder");
        world.registry().add<contract::Sidekick>("Sidekick");
        world.scenes().set_content_dir(OFFROAD_FIXTURES_DIR "/contract");
        std::vector<std::string> problems;
        ASSERT_TRUE(world.scenes().load_build_list(problems)) << (problems.empty() ? "" : problems[0]);
        ASSERT_TRUE(world.scenes().load_now("A"));
        ASSERT_EQ(errors(), 0u) << engine::Log::get().lines().front();
    }
    // The path must name an object that exists and carries a Recorder. A function that returns a
    // reference cannot use ASSERT_NE, so the EXPECT is there to print the path.
    Recorder& recorder_at(std::string_view path) {
        GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o->require_component<Recorder>();
    }
    // Goes through the whole recording and keeps the last event that starts with the prefix, or -1
    // if there is none. The prefix "A" takes in both A1 and A2, while "B1:" keeps to one object.
    static int last_index_with(std::string_view prefix) {
        int last = -1;
        for (size_t i = 0; i < events().size(); ++i)
            if (events()[i].rfind(prefix, 0) == 0) last = static_cast<int>(i);
        return last;
    }
};

} // namespace

// Reads what SetUp's load recorded. A parent comes before its child, and an object is enabled
// right after its own awake, before the next object awakes.
TEST_F(SceneLoadTest, LaunchLoadAwakesAndEnablesTheActiveObjects) {
    // A2's Sidekick is disabled in the scene file: it awakes but is not enabled.
    EXPECT_EQ(take(), (Events{"A1:Recorder:awake", "A1:Recorder:on_enable", "Child:Recorder:awake",
                              "Child:Recorder:on_enable", "A2:Recorder:awake", "A2:Recorder:on_enable",
                              "A2:Sidekick:awake"}));
    EXPECT_EQ(world.scenes().active_scene_name(), "A");
    EXPECT_EQ(world.scenes().active_build_index(), 0);
    // The reference in A1 leads to the live A2, so the scene file's path was resolved to the
    // object itself.
    EXPECT_EQ(recorder_at("A1").target.get(), world.find("A2"));
    // start comes with the first frame and not with the load. Neither the inactive Sleeper nor the
    // disabled Sidekick is brought in by that frame.
    frames(1);
    EXPECT_EQ(count_of("A1:Recorder:start"), 1);
    EXPECT_EQ(count_of("Sleeper:Recorder:awake"), 0);
    EXPECT_EQ(count_of("A2:Sidekick:start"), 0);
}

// Asks for the load in the middle of a frame, from A1's update, then reads the recording to prove
// the order: rest of the frame, old scene torn down, new scene awake.
TEST_F(SceneLoadTest, LoadByNameReplacesTheSceneAtTheEndOfTheFrame) {
    frames(1);
    // A Ref does not keep its object alive. It turns false once A1 is destroyed, which is checked
    // after the switch.
    const Ref<GameObject> a1(world.find("A1"));
    // The done flag lives in the mutable lambda, so the load is asked for once even if update is
    // heard again.
    recorder_at("A1").hook = [done = false](Recorder& self, std::string_view cb) mutable {
        if (cb != "update" || done) return;
        done = true;
        self.world().scenes().load("B");
        EXPECT_EQ(self.world().scenes().active_scene_name(), "A") << "a load waits for the end of the frame";
    };
    // Drops what SetUp and the first frame recorded, so that the counts and positions below belong
    // to the switch frame alone.
    take();
    frames(1);

    // The old scene plays the rest of the frame out.
    EXPECT_EQ(count_of("A2:Recorder:update"), 1);
    EXPECT_EQ(count_of("A2:Recorder:late_update"), 1);
    const int first_disable = index_of("A1:Recorder:on_disable");
    ASSERT_GE(first_disable, 0);
    // A1 asked for the load in its update, yet A2 gets through late_update before A1 hears its
    // first on_disable.
    EXPECT_GT(first_disable, index_of("A2:Recorder:late_update"));
    for (std::string name : {"A1", "Child", "A2"}) {
        SCOPED_TRACE(name);
        const int disable = index_of(name + ":Recorder:on_disable");
        const int destroy = index_of(name + ":Recorder:on_destroy");
        // A missing event has index -1, which would pass the less-than check below, so on_disable
        // must be proved present first.
        ASSERT_GE(disable, 0);
        EXPECT_LT(disable, destroy);
        // on_destroy is the last thing heard from the object: no callback reaches it afterwards.
        EXPECT_EQ(last_index_with(name + ":Recorder:"), destroy);
    }
    EXPECT_EQ(count_of("Sleeper:Recorder:on_disable"), 0) << "it was never live";
    // The new scene comes to life in the same end of frame, after the old one went.
    const int awake = index_of("B1:Recorder:awake");
    // Covers the events of A1 and A2, whose last ones are their on_destroy.
    EXPECT_GT(awake, last_index_with("A"));
    EXPECT_EQ(index_of("B1:Recorder:on_enable"), awake + 1);
    EXPECT_EQ(last_index_with("B1:"), awake + 1) << "start waits for the next frame";

    EXPECT_FALSE(a1);
    EXPECT_EQ(world.find("A2"), nullptr);
    EXPECT_EQ(world.scenes().active_scene_name(), "B");
    EXPECT_EQ(world.scenes().active_build_index(), 1);
    // Without this the events of the switch frame would stand in front of the three expected from
    // B1's first full frame.
    take();
    frames(1);
    EXPECT_EQ(take(), (Events{"B1:Recorder:start", "B1:Recorder:update", "B1:Recorder:late_update"}));
}

// Indices follow the order of the build list, so 1 is B and 0 is A. One frame is enough for a load
// asked for between frames.
TEST_F(SceneLoadTest, LoadByBuildIndex) {
    world.scenes().load(1);
    frames(1);
    EXPECT_EQ(world.scenes().active_scene_name(), "B");
    EXPECT_EQ(world.scenes().active_build_index(), 1);
    ASSERT_NE(world.find("B1"), nullptr);

    world.scenes().load(0);
    frames(1);
    EXPECT_EQ(world.scenes().active_scene_name(), "A");
    EXPECT_EQ(world.scenes().active_build_index(), 0);
    // The recording is not cleared in this test: one awake is from SetUp's load and the second
    // from the return to A.
    EXPECT_EQ(count_of("A1:Recorder:awake"), 2) << "a reloaded scene is made afresh";
    EXPECT_EQ(world.find("B1"), nullptr);
}

// Runs bad requests one after another against the same live scene. Each must leave A playing, or
// the next case would start from the wrong place.
TEST_F(SceneLoadTest, ABadRequestLogsAnErrorAndTheSceneGoesOn) {
    // named is the text the log must contain, so that the message tells which scene or index was
    // asked for.
    struct Case {
        const char* name;
        std::function<void(engine::SceneManager&)> request;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"unknown name", [](engine::SceneManager& s) { s.load("Nowhere"); }, "Nowhere"},
        {"in the build list, no file", [](engine::SceneManager& s) { s.load("Missing"); }, "Missing"},
        {"index past the list", [](engine::SceneManager& s) { s.load(7); }, "7"},
        {"negative index", [](engine::SceneManager& s) { s.load(-1); }, "-1"},
        {"async, unknown name", [](engine::SceneManager& s) { (void)s.load_async("Nowhere"); }, "Nowhere"},
        {"async, no file", [](engine::SceneManager& s) { (void)s.load_async("Missing"); }, "Missing"},
    };
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the log and the recording here keeps one case's messages and counts from
        // satisfying the next.
        engine::Log::get().clear();
        take();
        c.request(world.scenes());
        // A good async load is live after two frames, so three give a bad one time to show any
        // late effect. They also give the exact count of updates expected below.
        frames(3);
        EXPECT_GE(errors(), 1u);
        EXPECT_FALSE(log_lines_with(c.named).empty());
        EXPECT_EQ(world.scenes().active_scene_name(), "A");
        EXPECT_EQ(count_of("A1:Recorder:update"), 3);
        EXPECT_EQ(count_of("A1:Recorder:on_disable"), 0);
        // A refused request must not stay queued, where it would be tried again or stand in the
        // way of a later load.
        EXPECT_FALSE(world.scenes().load_pending());
    }
}

// The click reaches SceneLink by names: the entry holds the object, the component type and the
// method as text.
TEST_F(SceneLoadTest, ASceneLinkButtonLoadsItsSceneAndANameOutsideTheListIsLogged) {
    frames(1);
    GameObject& back = object("Back");
    auto& link = back.add_component<engine::SceneLink>();
    auto& button = back.add_component<engine::Button>();
    button.on_click.push_back({Ref<GameObject>(&back), "SceneLink", "load", {}});

    // The scene name is read at the click, so the same button can be pointed first at a bad name
    // and then at B. The bad one goes first because it leaves the current scene in place.
    link.scene = "Nowhere";
    button.click();
    frames(1);
    EXPECT_FALSE(log_lines_with("Nowhere").empty());
    EXPECT_EQ(world.scenes().active_scene_name(), "A");

    link.scene = "B";
    button.click();
    frames(1);
    EXPECT_EQ(world.scenes().active_scene_name(), "B");
}

// Follows one operation over two frames: below 0.9 when asked for, 0.9 with A still live after the
// first, and 1.0 with B live after the second.
TEST_F(SceneLoadTest, AsyncLoadReportsProgressThenGoesLiveAFrameLater) {
    frames(1);
    std::shared_ptr<engine::AsyncOperation> op = world.scenes().load_async("B");
    ASSERT_TRUE(op);
    EXPECT_LT(op->progress, 0.9f);
    EXPECT_FALSE(op->is_done);

    take();
    frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->is_done);
    EXPECT_EQ(world.scenes().active_scene_name(), "A");
    // At 0.9 the scene is ready but has not come to life, so none of its callbacks may have run.
    EXPECT_EQ(count_of("B1:Recorder:awake"), 0);

    take();
    frames(1);
    EXPECT_EQ(count_of("A1:Recorder:update"), 1) << "the old scene still plays the frame the switch happens in";
    EXPECT_TRUE(op->is_done);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(world.scenes().active_scene_name(), "B");
    EXPECT_EQ(count_of("B1:Recorder:on_enable"), 1);

    // An unknown name still gives an operation, already marked failed. is_done stays false, so
    // code that waits must look at both flags.
    const auto failed = world.scenes().load_async("Nowhere");
    EXPECT_TRUE(failed->failed);
    EXPECT_FALSE(failed->is_done);
}

// The async load stands at 0.9 and would go live in the next frame. The plain load asked for
// before that frame takes its place, so A is loaded again and B does not appear.
TEST_F(SceneLoadTest, APlainLoadOverAPendingAsyncOneTellsItsWaiter) {
    std::shared_ptr<engine::AsyncOperation> op = world.scenes().load_async("B");
    frames(1);
    ASSERT_FLOAT_EQ(op->progress, 0.9f);
    world.scenes().load("A");
    frames(1);
    EXPECT_EQ(world.scenes().active_scene_name(), "A");
    EXPECT_FALSE(op->is_done);
    EXPECT_TRUE(op->failed) << "a loading screen waiting on it would otherwise wait forever";
}

// The keep-alive mark is put on a root, and its child, routine and delayed call go along with it.
// Timers must run on world time without a restart or a gap at the switch.
TEST_F(SceneLoadTest, KeepAliveObjectSurvivesWithItsRoutinesAndDelayedCallsOnTime) {
    GameObject* a1 = world.find("A1");
    ASSERT_NE(a1, nullptr);
    const Ref<GameObject> kept(a1);
    const Ref<GameObject> kept_child(world.find("A1/Child"));
    world.dont_destroy_on_load(*a1);
    Recorder& r = recorder_at("A1");
    r.start_routine("DelayP");
    r.invoke("Ping", 2.0);

    // Ten frames and the switch frame make 11, which the frame counts further down build on.
    frames(10);
    world.scenes().load("B");
    frames(1);
    ASSERT_EQ(world.scenes().active_scene_name(), "B");
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept_child);
    EXPECT_EQ(world.find("A1"), a1) << "found among the keep-alive objects";
    EXPECT_EQ(world.find("A2"), nullptr);
    for (std::string name : {"A1", "Child"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(count_of(name + ":Recorder:on_disable"), 0);
        EXPECT_EQ(count_of(name + ":Recorder:on_destroy"), 0);
    }
    // A2 was not marked, which shows that the switch did tear the old scene down around A1.
    EXPECT_EQ(count_of("A2:Recorder:on_destroy"), 1);

    // Started at t = 0: due after 60 and 120 frames, scene load or not.
    take();
    // 11 + 48 = 59 frames, one short of the routine's end. The next frame makes 60, 59 more make
    // 119, and the last one reaches 120.
    frames(48);
    EXPECT_EQ(count_of("A1:Recorder:DelayP:end"), 0);
    frames(1);
    EXPECT_EQ(count_of("A1:Recorder:DelayP:end"), 1);
    frames(59);
    EXPECT_EQ(count_of("A1:Recorder:Ping"), 0);
    frames(1);
    EXPECT_EQ(count_of("A1:Recorder:Ping"), 1);
    // 48 + 1 + 59 + 1 = 109 frames since the recording was cleared, with one update in each.
    EXPECT_EQ(count_of("A1:Recorder:update"), 109) << "it keeps updating in the new scene";
    EXPECT_EQ(count_of("B1:Recorder:update"), 109);
}

// A scene of thousands goes root by root, each tree disabled then destroyed before the next
// root hears anything; a callback sees the roots already gone missing from the world's lists and
// the later ones still there; the one kept alive in the middle keeps its timers.
TEST_F(SceneLoadTest, AThousandsStrongSceneGoesRootByRootAroundOneKeptAlive) {
    constexpr int roots = 3000;
    constexpr int kept_index = 1500;
    // The scene is built by hand and its objects stay outside the world's lists until
    // replace_scene takes it over.
    auto big = std::make_unique<engine::Scene>();
    std::vector<Ref<GameObject>> handles;
    for (int i = 0; i < roots; ++i) {
        GameObject& r = big->adopt(std::make_unique<GameObject>(world, "R" + std::to_string(i)));
        r.add_component<Recorder>();
        handles.emplace_back(r);
        // One root in ten gets a child, which gives 300 children and 3300 handles in all.
        if (i % 10 != 0) continue;
        // As the loader builds a tree: adopted as a root, then moved under its parent.
        GameObject* child = &big->adopt(std::make_unique<GameObject>(world, "C" + std::to_string(i)));
        child->add_component<Recorder>();
        child->set_parent(&r);
        handles.emplace_back(*child);
    }
    world.replace_scene(std::move(big));
    GameObject& kept = *world.find("R" + std::to_string(kept_index));
    world.dont_destroy_on_load(kept);
    kept.require_component<Recorder>().start_routine("DelayP");
    kept.require_component<Recorder>().invoke("Ping", 2.0);

    // What the world still lists while R2000 hears its on_destroy.
    int roots_listed = -1, children_listed = -1;
    // The hook writes to locals by reference. That works because R2000 is destroyed inside the
    // replace_scene call below, while they still exist.
    world.find("R2000")->require_component<Recorder>().hook = [&](Recorder& r, std::string_view what) {
        if (what != "on_destroy") return;
        roots_listed = children_listed = 0;
        for (GameObject* o : r.world().objects()) {
            // The list can hold empty slots while a scene is being torn down, so a callback that
            // walks it has to skip null.
            if (!o) continue;
            roots_listed += o->name[0] == 'R';
            children_listed += o->name[0] == 'C';
        }
    };
    frames(10);
    take();
    // Called directly, replace_scene swaps the scenes at once and does not wait for the end of a
    // frame. The new scene is empty, so what is recorded comes from the teardown.
    world.replace_scene(std::make_unique<engine::Scene>());

    Events expected;
    for (int i = 0; i < roots; ++i) {
        if (i == kept_index) continue;
        const std::string r = "R" + std::to_string(i), c = "C" + std::to_string(i);
        // Within a tree the whole disable pass comes before the destroy pass: R0 and C0 are
        // disabled, then R0 and C0 are destroyed, and then R1 begins.
        expected.push_back(r + ":Recorder:on_disable");
        if (i % 10 == 0) expected.push_back(c + ":Recorder:on_disable");
        expected.push_back(r + ":Recorder:on_destroy");
        if (i % 10 == 0) expected.push_back(c + ":Recorder:on_destroy");
    }
    EXPECT_EQ(take(), expected);
    // R2000 is still listed during its own on_destroy, so R2000 to R2999 make 1000, and the kept
    // root adds one.
    EXPECT_EQ(roots_listed, 1 + 1000) << "R1500 and R2000 to R2999";
    EXPECT_EQ(children_listed, 1 + 100) << "C1500 and C2000 to C2990";

    for (const Ref<GameObject>& h : handles) {
        // get() is tested first because the name can be read only from a living object. R1500 and
        // its child are the two expected to remain.
        const bool keeps = h.get() && (h->name == "R1500" || h->name == "C1500");
        EXPECT_EQ(static_cast<bool>(h), keeps);
    }
    ASSERT_EQ(world.objects().size(), 2u);
    EXPECT_EQ(world.objects()[0], &kept);
    EXPECT_EQ(world.components().size(), 4u) << "two transforms, two recorders";
    EXPECT_EQ(world.find_component<Recorder>(), kept.get_component<Recorder>());

    // Started 10 frames before the switch: the routine ends at 60 frames, the call comes at 120.
    frames(49);
    EXPECT_EQ(count_of("R1500:Recorder:DelayP:end"), 0);
    frames(1);
    EXPECT_EQ(count_of("R1500:Recorder:DelayP:end"), 1);
    frames(59);
    EXPECT_EQ(count_of("R1500:Recorder:Ping"), 0);
    frames(1);
    EXPECT_EQ(count_of("R1500:Recorder:Ping"), 1);
}

TEST_F(SceneLoadTest, ARootKeptAliveInItsAwakeDoesNotStopTheNextRootComingToLife) {
    std::vector<std::string> problems;
    // read_scene builds A without bringing it to life, which leaves time to set a hook that will
    // hear the first awake.
    std::unique_ptr<engine::Scene> scene = world.scenes().read_scene("A", problems);
    ASSERT_TRUE(scene);
    // Keeping A1 moves it out of the roots of the scene that is just being brought to life. A walk
    // by position would then find A2 in A1's old place and step over it.
    scene->find("A1")->require_component<Recorder>().hook = [](Recorder& r, std::string_view what) {
        if (what == "awake") r.world().dont_destroy_on_load(r.game_object());
    };
    // SetUp's load recorded the same event names from its own A1 and A2, and these would satisfy
    // the checks below.
    take();
    world.replace_scene(std::move(scene));
    EXPECT_NE(index_of("A2:Recorder:on_enable"), -1) << "the root after the kept one was skipped";
    EXPECT_NE(index_of("A1:Recorder:on_enable"), -1);
    EXPECT_EQ(world.keep_alive_scene().roots.size(), 1u);
}

// The request is held over the pause and not dropped: 30 paused frames leave A in place, and the
// first frame after the resume brings B.
TEST_F(SceneLoadTest, ALoadAskedForWhilePausedWaitsForTheResume) {
    world.application_pause(true);
    world.scenes().load("B");
    frames(30);
    EXPECT_EQ(world.scenes().active_scene_name(), "A") << "no frame of the world runs while paused";
    world.application_pause(false);
    frames(1);
    EXPECT_EQ(world.scenes().active_scene_name(), "B");
}

namespace {

/// What the store held on disk when a scene was being read and when its first frame was drawn.
struct DiskSeen {
    static inline const engine::MemoryPrefsBackend* disk = nullptr;
    static inline std::vector<size_t> while_reading;
    static inline std::vector<size_t> while_drawing;
};

/// A Recorder that looks at the disk as the loader makes it, in the middle of the scene's read.
class ReadProbe : public Recorder {
  public:
    ReadProbe() { DiskSeen::while_reading.push_back(DiskSeen::disk->values().size()); }
};

/// Draws nothing; looks at the disk at each frame's drawing.
class DrawProbe final : public engine::Renderer {
  public:
    void render(engine::World& /*world*/) override {
        DiskSeen::while_drawing.push_back(DiskSeen::disk->values().size());
    }
};

} // namespace

// Progress must be on disk before a step that can take long: a kill during a slow scene read or
// a new scene's first frame would otherwise lose it however long ago it was written, as the
// once-a-second flush comes only at the end of the frame.
TEST(SceneLoadFlush, ProgressIsWrittenBeforeASceneIsReadAndBeforeItsFirstFrameIsDrawn) {
    engine::Log::get().set_echo(false);
    engine::Services services = engine::make_null_services();
    auto disk = std::make_unique<engine::MemoryPrefsBackend>();
    DiskSeen::disk = disk.get();
    DiskSeen::while_reading.clear();
    DiskSeen::while_drawing.clear();
    services.prefs = std::move(disk);
    services.renderer = std::make_unique<DrawProbe>();
    engine::World world(std::move(services));
    world.registry().add<ReadProbe>("Recorder");
    world.registry().add<contract::Sidekick>("Sidekick");
    world.scenes().set_content_dir(OFFROAD_FIXTURES_DIR "/contract");
    std::vector<std::string> problems;
    ASSERT_TRUE(world.scenes().load_build_list(problems));
    ASSERT_TRUE(world.scenes().load_now("A"));
    world.frame(1.0 / 60.0);

    world.prefs().set_int("won", 1);
    world.scenes().load("B");
    DiskSeen::while_reading.clear();
    world.frame(1.0 / 60.0);
    ASSERT_FALSE(DiskSeen::while_reading.empty());
    EXPECT_EQ(DiskSeen::while_reading.front(), 1u) << "written before the read began";

    // The new scene's start writes; its first frame is drawn only once that is on disk.
    world.find("B1")->require_component<ReadProbe>().hook = [](Recorder& self, std::string_view cb) {
        if (cb == "start") self.world().prefs().set_int("tut", 1);
    };
    DiskSeen::while_drawing.clear();
    world.frame(1.0 / 60.0);
    ASSERT_EQ(DiskSeen::while_drawing.size(), 1u);
    EXPECT_EQ(DiskSeen::while_drawing.front(), 2u);
    engine::Log::get().set_echo(true);
}
