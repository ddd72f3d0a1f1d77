// The order of a frame's steps: fixed steps from the accumulator, contacts, updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/null/null_physics.h"
#include "engine/core/contact_event.h"
#include "recorder.h"

using contract::count_of;
using contract::events;
using contract::Recorder;
using contract::Sidekick;
using contract::take;
using engine::ContactEvent;
using engine::GameObject;
using engine::Ref;
using Events = std::vector<std::string>;

namespace {

class FrameTest : public contract::ContractTest {
  protected:
    // Queues a contact with only its kind and its two objects set; point and velocity keep their
    // defaults. The handlers run in a later frame's fixed step, not inside this call.
    void contact(ContactEvent::Kind kind, GameObject& a, GameObject& b) {
        world.inject_contact({kind, Ref<GameObject>(a), Ref<GameObject>(b)});
    }
};
using ContactTest = FrameTest;

} // namespace

// The full order of one frame with one fixed step. Each phase finishes for both objects before the
// next begins, so B's fixed_update comes ahead of A's trigger.
TEST_F(FrameTest, FixedUpdateThenContactsThenUpdateThenLateUpdate) {
    GameObject& a = object("A");
    recorder(a);
    GameObject& b = object("B");
    recorder(b);
    // Gets the starts out of the way, and take() empties the event log, so that the list below
    // holds one ordinary frame and nothing else.
    frames(1);
    take();

    contact(ContactEvent::Kind::trigger, a, b);
    frames(1);
    EXPECT_EQ(take(), (Events{"A:Recorder:fixed_update", "B:Recorder:fixed_update", "A:Recorder:trigger:B",
                              "B:Recorder:trigger:A", "A:Recorder:update", "B:Recorder:update",
                              "A:Recorder:late_update", "B:Recorder:late_update"}));
}

TEST_F(ContactTest, TriggerReachesEveryLiveComponentOfBothObjectsOncePerPair) {
    GameObject& a = object("A");
    recorder(a);
    // Added live and then disabled, this Sidekick shares A with an enabled Recorder, which shows
    // that liveness is judged per component and not per object.
    recorder<Sidekick>(a).set_enabled(false);
    GameObject& b = object("B");
    recorder(b);
    recorder<Sidekick>(b);
    frames(1);
    take();

    // Several contact points of one pair, either way round, in one step.
    contact(ContactEvent::Kind::trigger, a, b);
    // The pair is the same with its sides swapped, so these three injections must come down to one
    // event for each live component.
    contact(ContactEvent::Kind::trigger, b, a);
    contact(ContactEvent::Kind::trigger, a, b);
    frames(1);
    EXPECT_EQ(count_of("A:Recorder:trigger:B"), 1);
    EXPECT_EQ(count_of("B:Recorder:trigger:A"), 1);
    EXPECT_EQ(count_of("B:Sidekick:trigger:A"), 1);
    EXPECT_EQ(count_of("A:Sidekick:trigger:B"), 0) << "a disabled component is not live";

    // An enter is an event of one step; it does not repeat, and a new step may begin it again.
    frames(2);
    // The log has not been taken since the first contact, so the count is a running total: still 1
    // after two more steps, then 2 once a new contact is injected.
    EXPECT_EQ(count_of("A:Recorder:trigger:B"), 1);
    contact(ContactEvent::Kind::trigger, a, b);
    frames(1);
    EXPECT_EQ(count_of("A:Recorder:trigger:B"), 2);
}

// Covers three ways of being out of play: switched off itself, under a parent that is switched
// off, and destroyed. In each case A, which is live, must hear nothing either.
TEST_F(ContactTest, InactiveOrDestroyedObjectsGetNoContacts) {
    GameObject& a = object("A");
    recorder(a);
    GameObject& off = object("Off");
    recorder(off);
    GameObject& gone = object("Gone");
    recorder(gone);
    // Taken while the object is alive. After the destroy and the frame below it is empty, and the
    // contact injected with it must be dropped without a fault.
    const Ref<GameObject> gone_handle(gone);
    GameObject& parent = object("P");
    GameObject& child = object("Child", &parent);
    recorder(child);
    frames(1);
    off.set_active(false);
    parent.set_active(false);
    world.destroy(gone);
    // Destruction takes effect at the end of a frame, so this frame is needed before the object is
    // really gone. The take() after it discards the teardown events.
    frames(1);
    take();

    // A deactivated object has no collider in the world, so neither side of the contact hears of it.
    contact(ContactEvent::Kind::trigger, a, off);
    contact(ContactEvent::Kind::collision, off, a);
    contact(ContactEvent::Kind::trigger, child, a);
    world.inject_contact({ContactEvent::Kind::trigger, Ref<GameObject>(a), gone_handle});
    frames(1);
    for (const auto& e : take()) {
        EXPECT_EQ(e.find("trigger"), std::string::npos) << e;
        EXPECT_EQ(e.find("collision"), std::string::npos) << e;
    }
}

TEST_F(ContactTest, CollisionNamesTheOtherObjectAndIsSeparateFromTrigger) {
    GameObject& a = object("A");
    Recorder& ra = recorder(a);
    GameObject& b = object("B");
    Recorder& rb = recorder(b);
    frames(1);

    // Built by hand because contact() has no way to pass a point or a velocity.
    ContactEvent hit{ContactEvent::Kind::collision, Ref<GameObject>(a), Ref<GameObject>(b)};
    hit.point = {1, 2, 3};
    hit.relative_velocity = {0, 0, -9};
    world.inject_contact(hit);
    contact(ContactEvent::Kind::trigger, a, b);
    frames(1);
    EXPECT_EQ(count_of("A:Recorder:collision:B"), 1);
    EXPECT_EQ(count_of("B:Recorder:collision:A"), 1);
    EXPECT_EQ(count_of("A:Recorder:trigger:B"), 1) << "a trigger and a collision of one pair are two events";
    // Each side is given the opposite object as other, although the event was injected once, with
    // A first.
    EXPECT_EQ(ra.last_collision.other.get(), &b);
    EXPECT_EQ(rb.last_collision.other.get(), &a);
    EXPECT_EQ(ra.last_collision.point[1], 2.0f);
    EXPECT_EQ(ra.last_collision.relative_velocity[2], -9.0f);
}

TEST_F(ContactTest, InjectedContactsWaitForTheNextFixedStep) {
    GameObject& a = object("A");
    recorder(a);
    GameObject& b = object("B");
    recorder(b);
    frames(1);
    // With a time scale of 0 the accumulator gains nothing, so the frames below run without a
    // fixed step and the contact stays queued. It must be neither lost nor delivered from the
    // update phase.
    world.time().set_time_scale(0);
    contact(ContactEvent::Kind::trigger, a, b);
    frames(3);
    EXPECT_EQ(count_of("A:Recorder:trigger:B"), 0) << "no fixed step ran with the clock frozen";
    world.time().set_time_scale(1);
    frames(1);
    EXPECT_EQ(count_of("A:Recorder:trigger:B"), 1);
}

// Feeds frame lengths to a new world for each case and counts the physics steps each frame makes.
// With a step of 1/60 s, frames of 1/120 s leave half a step behind and so give 0, 1, 0, 1, while
// 1/30 s gives 2 at once.
TEST(FixedStepTest, StepsPerFrameComeFromTheAccumulatorAndAreCapped) {
    struct Case {
        const char* name;
        // One entry for each frame; steps holds the expected number of fixed steps for the same
        // frame.
        std::vector<double> deltas;
        std::vector<int> steps;
        double scale = 1.0;
    };
    const std::vector<Case> cases = {
        {"1/60", {1 / 60.0, 1 / 60.0, 1 / 60.0}, {1, 1, 1}},
        {"1/30", {1 / 30.0, 1 / 30.0}, {2, 2}},
        {"1/120", {1 / 120.0, 1 / 120.0, 1 / 120.0, 1 / 120.0}, {0, 1, 0, 1}},
        {"1/60 at double speed", {1 / 60.0, 1 / 60.0}, {2, 2}, 2.0},
        {"frozen", {1 / 60.0, 1 / 60.0}, {0, 0}, 0.0},
        // 0.25 s would be 15 steps; the cap drops the backlog, so the next frame is a normal one.
        {"long frame", {0.25, 1 / 60.0}, {engine::max_fixed_steps, 1}},
        {"stall past max_delta", {1.0, 1 / 60.0}, {engine::max_fixed_steps, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::NullBackends backends;
        engine::World w(engine::make_null_services(&backends));
        w.time().set_time_scale(c.scale);
        std::vector<int> steps;
        double expected_time = 0;
        for (double delta : c.deltas) {
            const uint64_t before = backends.physics->steps();
            w.frame(delta);
            steps.push_back(static_cast<int>(backends.physics->steps() - before));
            // Game time follows the clamped and scaled delta, not the steps run. A 1.0 s frame
            // adds 0.25 s even though the step cap drops part of that; at double speed a 1/60 s
            // frame adds 1/30 s.
            expected_time += std::min(delta, w.time().max_delta()) * c.scale;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_NEAR(w.time().time(), expected_time, 1e-12);
    }
}

TEST(FixedStepTest, ALongStallIsClampedToMaxDelta) {
    engine::World w(engine::make_null_services());
    EXPECT_EQ(w.time().max_delta(), 0.25);
    w.frame(1.0);
    // The unscaled clock is clamped as well, not just game time.
    EXPECT_EQ(w.time().unscaled_delta_time(), 0.25);
    EXPECT_EQ(w.time().delta_time(), 0.25);
    EXPECT_EQ(w.time().time(), 0.25);
    // Many steady frames keep exactly one step each: the accumulator does not drift.
    engine::NullBackends backends;
    engine::World steady(engine::make_null_services(&backends));
    // That is 100 seconds of play. A rounding error that built up in the accumulator would show as
    // a step missing or one too many.
    for (int n = 0; n < 6000; ++n) steady.frame(1 / 60.0);
    EXPECT_EQ(backends.physics->steps(), 6000u);
}

TEST_F(FrameTest, FixedUpdateRunsOncePerStepForLiveComponents) {
    GameObject& a = object("A");
    recorder(a);
    GameObject& off = object("Off");
    recorder(off).set_enabled(false);
    frames(1);
    take();
    // A frame of 1/30 s holds two steps, so fixed_update comes twice in a row, before the single
    // update. The disabled recorder adds nothing to the list.
    frames(1, 1 / 30.0);
    EXPECT_EQ(take(), (Events{"A:Recorder:fixed_update", "A:Recorder:fixed_update", "A:Recorder:update",
                              "A:Recorder:late_update"}));
}

// Sets a routine and a delayed call of one second going, pauses for 600 frames and checks that
// neither has moved on when the game resumes.
TEST_F(FrameTest, WhilePausedOnlyThePlatformLayerRunsAndGameTimeStandsStill) {
    Recorder& r = recorder(object("O"));
    recorder<contract::Platform>(object("P"));
    frames(30);
    r.start_routine("DelayP");
    r.invoke("Ping", 1.0);
    take();
    const double game_time = world.time().time();
    const double real_time = world.time().unscaled_time();
    world.application_pause(true);
    frames(600);
    Events want{"O:Recorder:pause", "P:Platform:pause"};
    // One update of the Platform component for each paused frame, and no late or fixed update even
    // from it.
    want.insert(want.end(), 600, "P:Platform:update");
    EXPECT_EQ(take(), want) << "no fixed step, update, late update, routine or delayed call of the world";
    EXPECT_EQ(world.time().time(), game_time);
    EXPECT_EQ(world.time().delta_time(), 0.0);
    EXPECT_NEAR(world.time().unscaled_time(), real_time + 600 * dt, 1e-9) << "the script clock runs on";

    world.application_pause(false);
    EXPECT_EQ(take(), (Events{"O:Recorder:resume", "P:Platform:resume"}));
    // A frame of 5 s stands for the long gap after a pause. It counts as a single fixed step, much
    // less than the usual max_delta clamp would allow.
    frames(1, 5.0);
    EXPECT_EQ(world.time().delta_time(), world.time().fixed_delta_time()) << "the first frame back is clamped";
    EXPECT_EQ(count_of("O:Recorder:fixed_update"), 1);
    // The waits go on from where they stood: they end one second of game time after they began.
    frames(58);
    // The clamped frame and these 58 make 59/60 s of game time, just short of the one-second wait.
    // The next frame completes it.
    EXPECT_EQ(count_of("O:Recorder:Ping"), 0);
    frames(1);
    EXPECT_EQ(count_of("O:Recorder:Ping"), 1);
    EXPECT_EQ(count_of("O:Recorder:DelayP:end"), 1);
}

// Reasons are held side by side, and the world is paused while at least one is set. With covered
// set first and background set and cleared after it, the resume waits until covered is cleared
// too. Setting one reason twice does not need two clears.
TEST(PauseReasons, EachReasonHoldsThePauseAndComponentsHearOnlyTheFirstAndTheLast) {
    using engine::PauseReason;
    const PauseReason bg = PauseReason::background, ad = PauseReason::covered;
    struct Step {
        PauseReason reason;
        bool paused;
        const char* heard; // "" when the components hear nothing
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"to the background and back", {{bg, true, "pause"}, {bg, false, "resume"}}},
        {"told twice", {{bg, true, "pause"}, {bg, true, ""}, {bg, false, "resume"}, {bg, false, ""}}},
        {"the window comes back while an ad still covers the game",
         {{ad, true, "pause"}, {bg, true, ""}, {bg, false, ""}, {ad, false, "resume"}}},
        {"the ad closes while the game is in the background",
         {{bg, true, "pause"}, {ad, true, ""}, {ad, false, ""}, {bg, false, "resume"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w(engine::make_null_services());
        w.create_object("O").add_component<Recorder>();
        for (const Step& s : c.steps) {
            // Drops what came before this step, including the awake and on_enable that adding the
            // recorder caused ahead of the first one.
            take();
            w.set_paused(s.reason, s.paused);
            // An empty heard string means that the event list itself must be empty.
            EXPECT_EQ(take(), *s.heard ? Events{std::string("O:Recorder:") + s.heard} : Events{});
        }
        EXPECT_FALSE(w.paused());
    }
}
