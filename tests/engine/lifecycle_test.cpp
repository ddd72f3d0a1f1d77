// Object and component lifecycle, destruction, checked handles and the callback guard.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/contact_event.h"
#include "engine/core/error.h"
#include "engine/core/transform.h"
#include "recorder.h"

using contract::count_of;
using contract::events;
using contract::index_of;
using contract::log_lines_with;
using contract::Recorder;
using contract::Sidekick;
using contract::take;
using engine::EngineError;
using engine::GameObject;
using engine::Ref;
using Events = std::vector<std::string>;

namespace {
// A type no object of these tests carries.
class Absent : public engine::Component {};
// Has only a late update, and a subclass inherits it: the frame loop learns that neither has an
// update of its own and stops calling the base one, but their late update runs every frame.
class LateOnly : public engine::Component {
  public:
    int late = 0;
    void late_update() override { ++late; }
};
// Declares no hook of its own, so its late update is found only if the check looks through the
// base class too.
class InheritsLate : public LateOnly {};
} // namespace

using LifecycleTest = contract::ContractTest;
using GuardTest = contract::ContractTest;

// Start is a pass of its own: B's components start before A's first update, so an update can rely
// on the starts of the objects around it.
TEST_F(LifecycleTest, FirstFrameRunsEveryStartBeforeAnyUpdateThenLateUpdates) {
    GameObject& a = object("A");
    recorder(a);
    GameObject& b = object("B");
    recorder(b);
    recorder<Sidekick>(b);
    // Adding to a live object awakes and enables at once.
    EXPECT_EQ(take(), (Events{"A:Recorder:awake", "A:Recorder:on_enable", "B:Recorder:awake",
                              "B:Recorder:on_enable", "B:Sidekick:awake", "B:Sidekick:on_enable"}));

    // No fixed_update appears here. A new world does run a fixed step in its first 1/60 s frame,
    // as FixedStepTest counts, but components that have not started yet do not hear it.
    frames(1);
    EXPECT_EQ(take(), (Events{"A:Recorder:start", "B:Recorder:start", "B:Sidekick:start", "A:Recorder:update",
                              "B:Recorder:update", "B:Sidekick:update", "A:Recorder:late_update",
                              "B:Recorder:late_update", "B:Sidekick:late_update"}));

    frames(1);
    EXPECT_EQ(take(), (Events{"A:Recorder:fixed_update", "B:Recorder:fixed_update", "B:Sidekick:fixed_update",
                              "A:Recorder:update", "B:Recorder:update", "B:Sidekick:update",
                              "A:Recorder:late_update", "B:Recorder:late_update", "B:Sidekick:late_update"}));
}

// Both directions go parent first, then child. The child's own flag is left alone, which is how it
// comes back by itself when the parent does.
TEST_F(LifecycleTest, DeactivationDisablesTheTreeAndReactivationEnablesWithoutAnotherAwake) {
    GameObject& parent = object("P");
    recorder(parent);
    GameObject& child = object("C", &parent);
    recorder(child);
    frames(1);
    take();

    parent.set_active(false);
    EXPECT_EQ(take(), (Events{"P:Recorder:on_disable", "C:Recorder:on_disable"}));
    EXPECT_TRUE(child.active_self());
    EXPECT_FALSE(child.active_in_hierarchy());
    frames(3);
    EXPECT_TRUE(take().empty()) << "inactive objects get no updates";

    parent.set_active(true);
    EXPECT_EQ(take(), (Events{"P:Recorder:on_enable", "C:Recorder:on_enable"}));
    // The components have started already, so fixed_update reaches them in the first frame after
    // they return.
    frames(1);
    EXPECT_EQ(take(), (Events{"P:Recorder:fixed_update", "C:Recorder:fixed_update", "P:Recorder:update",
                              "C:Recorder:update", "P:Recorder:late_update", "C:Recorder:late_update"}));
    // Deactivating a child under an active parent touches only that child.
    child.set_active(false);
    EXPECT_EQ(take(), (Events{"C:Recorder:on_disable"}));
}

// Awake is tied to the first time the whole chain of parents is active, not to when the component
// was added. Off keeps its own flag off, so activating P wakes P and C but passes it by.
TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActiveInTheHierarchy) {
    GameObject& parent = object("P");
    parent.set_active(false);
    recorder(parent);
    GameObject& child = object("C", &parent);
    recorder(child);
    GameObject& off_child = object("Off", &parent);
    off_child.set_active(false);
    recorder(off_child);
    frames(2);
    EXPECT_TRUE(take().empty()) << "nothing of an inactive tree awakes";

    parent.set_active(true);
    EXPECT_EQ(take(),
              (Events{"P:Recorder:awake", "P:Recorder:on_enable", "C:Recorder:awake", "C:Recorder:on_enable"}));
    frames(1);
    EXPECT_EQ(count_of("P:Recorder:start"), 1);
    EXPECT_EQ(count_of("C:Recorder:start"), 1);
    EXPECT_EQ(count_of("Off:Recorder:update"), 0);

    // Its parent is active by now, so awake runs inside this call without waiting for a frame.
    off_child.set_active(true);
    EXPECT_EQ(count_of("Off:Recorder:awake"), 1);
    // Cycling the activation never awakes or starts a second time.
    take();
    // Off and on again between two frames: on_enable is heard once more, while awake and start
    // stay at zero because the log was taken just before.
    parent.set_active(false);
    parent.set_active(true);
    frames(1);
    EXPECT_EQ(count_of("P:Recorder:awake"), 0);
    EXPECT_EQ(count_of("C:Recorder:awake"), 0);
    EXPECT_EQ(count_of("P:Recorder:start"), 0);
    EXPECT_EQ(count_of("P:Recorder:on_enable"), 1);
    EXPECT_EQ(count_of("P:Recorder:update"), 1);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNeitherEnabledNorStartedNorUpdated) {
    GameObject& o = object("O");
    // The object is switched off first so that the recorder can be disabled before it ever wakes.
    // On a live object, adding it would already have awoken and enabled it.
    o.set_active(false);
    Recorder& off = recorder(o);
    off.set_enabled(false);
    recorder<Sidekick>(o);
    o.set_active(true);
    EXPECT_EQ(take(), (Events{"O:Recorder:awake", "O:Sidekick:awake", "O:Sidekick:on_enable"}));
    frames(2);
    // rfind with position 0 matches only at the start of the text, so this asks that no event at
    // all came from the Recorder; the Sidekick's events are allowed.
    for (const auto& e : take()) EXPECT_EQ(e.rfind("O:Recorder:", 0), std::string::npos) << e;
    EXPECT_FALSE(off.is_live());

    // Awake already ran with the object, so enabling gives on_enable alone. The start follows in
    // the next frame, ahead of the first update.
    off.set_enabled(true);
    EXPECT_EQ(take(), (Events{"O:Recorder:on_enable"}));
    frames(1);
    EXPECT_LT(index_of("O:Recorder:start"), index_of("O:Recorder:update"));
    EXPECT_EQ(count_of("O:Recorder:start"), 1);
    EXPECT_EQ(count_of("O:Recorder:update"), 1);
    take();
    off.set_enabled(false);
    EXPECT_EQ(take(), (Events{"O:Recorder:on_disable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject& a = object("A");
    Recorder& killer = recorder(a);
    GameObject& b = object("B");
    recorder(b);
    Ref<GameObject> handle(b);
    frames(1);
    take();

    std::vector<bool> seen_by_killer;
    // Asks for the destruction in the middle of a frame and then looks at the handle in the same
    // frame's late_update. The test on handle matters in the second frame, when it is empty and
    // dereferencing it would throw.
    killer.hook = [&](Recorder& self, std::string_view cb) {
        if (cb == "update" && handle) self.world().destroy(*handle);
        if (cb == "late_update") seen_by_killer.push_back(static_cast<bool>(handle));
    };
    frames(1);
    // B was asked to go during A's update, yet it still runs the rest of this frame.
    EXPECT_EQ(take(), (Events{"A:Recorder:fixed_update", "B:Recorder:fixed_update", "A:Recorder:update",
                              "B:Recorder:update", "A:Recorder:late_update", "B:Recorder:late_update",
                              "B:Recorder:on_disable", "B:Recorder:on_destroy"}));
    // One entry, as one frame has run with the hook: the handle was still good after the destroy
    // call.
    EXPECT_EQ(seen_by_killer, (std::vector<bool>{true}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(world.find("B"), nullptr);
    frames(1);
    EXPECT_EQ(count_of("B:Recorder:update"), 0);
}

// Builds P/C/G with a live recorder on each, plus a child that was never active, and destroys only
// P. The three live ones must each get on_disable and then on_destroy, once.
TEST_F(LifecycleTest, DestroyingAParentTakesTheWholeTreeAndOnDestroyComesLast) {
    GameObject& p = object("P");
    recorder(p);
    GameObject& c = object("C", &p);
    Recorder& child_recorder = recorder(c);
    GameObject& g = object("G", &c);
    recorder(g);
    GameObject& off = object("Off", &p);
    off.set_active(false);
    recorder(off);
    Ref<GameObject> hp(p), hc(c), hg(g);
    Ref<Recorder> hr(child_recorder);
    frames(1);
    take();

    world.destroy(p);
    EXPECT_TRUE(hg) << "handles stay until the end of the frame";
    // The mark reaches the grandchild at once, although its teardown waits for the end of the
    // frame.
    EXPECT_TRUE(g.is_destroying());
    frames(1);
    const Events evs = events();
    for (std::string name : {"P", "C", "G"}) {
        SCOPED_TRACE(name);
        // Finds the position of the object's last event of whatever kind, so that a callback
        // arriving after on_destroy would be noticed. The colon in the prefix ties the match to
        // the whole object name.
        int last = -1;
        for (int i = 0; i < static_cast<int>(evs.size()); ++i)
            if (evs[static_cast<size_t>(i)].rfind(name + ":", 0) == 0) last = i;
        const int disable = index_of(name + ":Recorder:on_disable");
        ASSERT_GE(disable, 0);
        EXPECT_LT(disable, index_of(name + ":Recorder:on_destroy"));
        EXPECT_EQ(last, index_of(name + ":Recorder:on_destroy")) << "on_destroy is the last callback";
        EXPECT_EQ(count_of(name + ":Recorder:on_destroy"), 1);
    }
    // Never active, never awoken: it has nothing to disable or tear down.
    EXPECT_EQ(count_of("Off:Recorder:on_disable"), 0);
    EXPECT_EQ(count_of("Off:Recorder:on_destroy"), 0);

    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    // An emptied handle throws when used; it does not give access to freed memory. The same holds
    // for handles to components.
    EXPECT_THROW((void)hc->name, EngineError);
    EXPECT_THROW((void)*hr, EngineError);
    take();
    frames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    GameObject& o = object("O");
    Recorder& r = recorder(o);
    recorder<Sidekick>(o);
    Ref<Recorder> hr(r);
    frames(1);
    take();

    // As with objects, the component lives out the frame, and is disabled before it is destroyed.
    world.destroy(r);
    frames(1);
    EXPECT_EQ(count_of("O:Recorder:update"), 1) << "still updates in the frame it was destroyed";
    EXPECT_LT(index_of("O:Recorder:on_disable"), index_of("O:Recorder:on_destroy"));
    EXPECT_FALSE(hr);
    ASSERT_EQ(o.components().size(), 2u) << "the transform and the Sidekick are left";
    take();
    frames(1);
    EXPECT_EQ(take(), (Events{"O:Sidekick:fixed_update", "O:Sidekick:update", "O:Sidekick:late_update"}));

    // An object cannot lose its transform; the request itself throws.
    EXPECT_THROW(world.destroy(o.transform()), EngineError);
}

TEST_F(LifecycleTest, HandlesAndListsCheckEveryAccess) {
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_THROW((void)empty->name, EngineError);
    EXPECT_THROW((void)*empty, EngineError);

    engine::List<int> list{1, 2, 3};
    EXPECT_EQ(list[2], 3);
    // Size is 3, so 3 is the first bad index. The last value, 2 to the power of 40, has only zeros
    // in its low 32 bits: an index cut down to 32 bits would become 0 and wrongly pass.
    for (long long bad : {3LL, 4LL, -1LL, 1LL << 40}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)list[bad], EngineError);
    }
    // Covers the const access and the empty list, where even index 0 is refused.
    const engine::List<int> none;
    EXPECT_THROW((void)none[0], EngineError);

    GameObject& o = object("O");
    EXPECT_THROW((void)o.require_component<Recorder>(), EngineError);
    EXPECT_THROW((void)o.child(0), EngineError);
}

// One fault in one callback: one error line naming where it happened, the rest of that
// callback skipped, every other callback of the frame run, and the next frame the same again
// (its repeat counted, not written again).
TEST_F(GuardTest, FaultInUpdateIsLoggedOnceAndTheFrameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(Recorder&)> fault;
        // Text that the error line must contain, so that the log tells one kind of fault from
        // another.
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"empty reference", [](Recorder& r) { (void)r.target->name; }, "empty reference"},
        {"list index past the end", [](Recorder& r) { (void)r.values[3]; }, "index 3"},
        {"missing component", [](Recorder& r) { (void)r.game_object().require_component<Absent>(); }, "no Absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w(engine::make_null_services());
        // The engine log and the recorded events are shared by all worlds, so what an earlier case
        // left would spoil the counts below.
        engine::Log::get().clear();
        events().clear();
        GameObject& root = w.create_object("Root");
        GameObject& faulty_obj = w.create_object("Faulty", &root);
        Recorder& faulty = faulty_obj.add_component<Recorder>();
        faulty.values = {1, 2, 3};
        faulty_obj.add_component<contract::Sidekick>();
        w.create_object("Other").add_component<Recorder>();
        // The event after the fault is recorded only if the fault fails to throw, which is how the
        // test sees that the rest of the callback was skipped.
        faulty.hook = [&](Recorder& self, std::string_view cb) {
            if (cb != "update") return;
            c.fault(self);
            self.record("update:after");
        };

        for (int frame = 1; frame <= 2; ++frame) {
            SCOPED_TRACE(frame);
            // Only the events are cleared for each frame, not the log. The error count of 1 in the
            // second frame therefore shows that the repeat added nothing.
            events().clear();
            w.frame(dt);
            EXPECT_EQ(engine::Log::get().count(engine::LogLevel::error), 1u);
            EXPECT_EQ(count_of("Faulty:Recorder:update"), 1);
            EXPECT_EQ(count_of("Faulty:Recorder:update:after"), 0);
            EXPECT_EQ(count_of("Faulty:Sidekick:update"), 1);
            EXPECT_EQ(count_of("Other:Recorder:update"), 1);
            EXPECT_EQ(count_of("Faulty:Recorder:late_update"), 1);
        }
        // Searching for the full path also checks that the line names the object by its place in
        // the tree; that is why it was put under Root.
        const auto lines = log_lines_with("Root/Faulty");
        ASSERT_EQ(lines.size(), 1u);
        for (const char* part : {"Recorder", "update", c.cause})
            EXPECT_NE(lines[0].find(part), std::string::npos) << part << " missing from: " << lines[0];
    }
}

// A guard missing around any one callback would let the throw escape the frame.
TEST_F(GuardTest, EveryCallbackRunsInsideTheGuard) {
    const std::vector<std::string> callbacks = {"awake",        "on_enable",     "start",      "fixed_update",
                                                "update",       "late_update",   "on_disable", "on_destroy",
                                                "trigger:Peer", "collision:Peer"};
    for (const std::string& failing : callbacks) {
        SCOPED_TRACE(failing);
        engine::World w(engine::make_null_services());
        engine::Log::get().clear();
        events().clear();
        GameObject& o = w.create_object("Faulty");
        // Kept inactive until the hook is in place. Otherwise awake and on_enable would run inside
        // add_component, before there was anything to throw.
        o.set_active(false);
        Recorder& r = o.add_component<Recorder>();
        bool thrown = false;
        r.hook = [&](Recorder&, std::string_view cb) {
            // Throws only the first time, so exactly one error is expected and the later calls of
            // the same callback run normally.
            if (cb == failing && !thrown) {
                thrown = true;
                throw EngineError("planted fault");
            }
        };
        GameObject& peer = w.create_object("Peer");
        peer.add_component<Recorder>();

        // The steps reach each listed callback: activation gives awake and on_enable, the first
        // frame start, update and late_update, the second fixed_update, the third both contacts,
        // and the fourth, after destroy, on_disable and on_destroy.
        EXPECT_NO_THROW({
            o.set_active(true);
            w.frame(dt);
            w.frame(dt);
            w.inject_contact({engine::ContactEvent::Kind::trigger, Ref<GameObject>(o), Ref<GameObject>(peer)});
            w.inject_contact({engine::ContactEvent::Kind::collision, Ref<GameObject>(o), Ref<GameObject>(peer)});
            w.frame(dt);
            w.destroy(o);
            w.frame(dt);
        });
        // Without this, a callback that never ran would look like one that was guarded.
        EXPECT_TRUE(thrown) << "the planted fault never ran";
        EXPECT_EQ(engine::Log::get().count(engine::LogLevel::error), 1u);
        // The recorder's labels for contacts differ from the method names that the log uses, so
        // those two are translated; the rest are the same in both.
        const std::string expected = failing.rfind("trigger", 0) == 0     ? "on_trigger_enter"
                                     : failing.rfind("collision", 0) == 0 ? "on_collision_enter"
                                                                          : failing;
        const auto lines = log_lines_with("planted fault");
        ASSERT_EQ(lines.size(), 1u);
        for (const std::string& part : {std::string("Faulty"), std::string("Recorder"), expected})
            EXPECT_NE(lines[0].find(part), std::string::npos) << part << " missing from: " << lines[0];
        // The peer's life went on untouched.
        EXPECT_EQ(count_of("Peer:Recorder:update"), 4);
        // The contact still reaches the peer when the faulty object's own trigger handler is the
        // one that throws.
        EXPECT_EQ(count_of("Peer:Recorder:trigger:Faulty"), 1);
        // The faulty component was still torn down.
        EXPECT_EQ(count_of("Faulty:Recorder:on_destroy"), 1);
    }
}

// Counts late updates on a class that overrides the hook and on one that inherits it, next to a
// recorder that has both. Skipping must depend on the hook and not on the component.
TEST_F(LifecycleTest, HooksAClassLeavesToTheBaseAreSkippedAndTheOthersRunEveryFrame) {
    GameObject& o = object("O");
    auto& own = o.add_component<LateOnly>();
    auto& inherited = o.add_component<InheritsLate>();
    recorder(o);
    frames(4);
    EXPECT_EQ(own.late, 4);
    EXPECT_EQ(inherited.late, 4);
    EXPECT_EQ(count_of("O:Recorder:update"), 4);
    // Off and on again, the class still has its late update and the recorder its update.
    own.set_enabled(false);
    // This frame passes LateOnly by, so its count is 4 + 0 + 2 = 6, while the recorder, which
    // stayed on, reaches 4 + 1 + 2 = 7.
    frames(1);
    own.set_enabled(true);
    frames(2);
    EXPECT_EQ(own.late, 6);
    EXPECT_EQ(count_of("O:Recorder:update"), 7);
}

TEST_F(LifecycleTest, ComponentsStartInLoadOrderWhateverOrderTheyCameToLifeIn) {
    GameObject& a = object("A");
    GameObject& b = object("B");
    GameObject& c = object("C");
    // Each recorder awakes here while its object is active and is switched off before a frame
    // could start it, which leaves three starts waiting.
    for (GameObject* o : {&a, &b, &c}) {
        recorder(*o);
        o->set_active(false);
    }
    frames(1);
    // Switched on in reverse, C first. The starts must still come as A, B, C, the order in which
    // they were made.
    c.set_active(true);
    b.set_active(true);
    a.set_active(true);
    take();
    frames(1);
    // The log was emptied after the activations and unstarted components hear no fixed_update, so
    // the three starts are the very first events of the frame.
    EXPECT_EQ(index_of("A:Recorder:start"), 0);
    EXPECT_EQ(index_of("B:Recorder:start"), 1);
    EXPECT_EQ(index_of("C:Recorder:start"), 2);

    // Off before its first frame: it starts the frame it is on again, once.
    GameObject& late = object("Late");
    recorder(late);
    late.set_active(false);
    frames(1);
    EXPECT_EQ(count_of("Late:Recorder:start"), 0);
    // Goes live twice before a frame runs. If each time queued a start of its own, the count below
    // would be 2.
    late.set_active(true);
    late.set_active(false);
    late.set_active(true);
    frames(2);
    EXPECT_EQ(count_of("Late:Recorder:start"), 1);

    // Gone with its scene before its first frame: nothing waits to start it, and nothing holds on
    // to its handle cell, however many scenes go before a frame runs. One kept alive still starts.
    std::weak_ptr<engine::Slot> gone_cell = recorder(object("Gone")).slot();
    GameObject& kept = object("Kept");
    recorder(kept);
    // Takes the object out of the scene's fate, so it outlives the replacement below with its
    // start still pending.
    world.dont_destroy_on_load(kept);
    // The old scene's objects are torn down within this call. The check on the cell comes before
    // the next frame to show that no list of pending starts still holds it; a weak_ptr does not
    // keep it alive itself.
    world.replace_scene(std::make_unique<engine::Scene>());
    EXPECT_TRUE(gone_cell.expired());
    frames(1);
    EXPECT_EQ(count_of("Gone:Recorder:start"), 0);
    EXPECT_EQ(count_of("Gone:Recorder:on_destroy"), 1);
    EXPECT_EQ(count_of("Kept:Recorder:start"), 1);
}
