// Timed routines, delayed calls and how game time (and its scale) drives both.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "recorder.h"

using contract::count_of;
using contract::events;
using contract::index_of;
using contract::log_lines_with;
using contract::Recorder;
using contract::routine_frames_freed;
using contract::take;
using engine::EngineError;
using engine::GameObject;
using engine::RoutineId;
using Events = std::vector<std::string>;

namespace {

// Adds a frame search to the fixture that owns `world`. The aliases below only give the delayed
// call and time scale tests their own suite names. Tests that build their own world per case leave
// `world` idle and must clear the shared log themselves.
class RoutineTest : public contract::ContractTest {
  protected:
    // Runs frames until `event` is logged; returns the frame it appeared in, or 0 within `limit`.
    int frame_of(std::string_view event, int limit = 400) {
        // The result counts frames run by this call, not frames since the world began. The whole
        // log is searched, so an event logged before the call makes it return 1 after a single
        // frame.
        for (int n = 1; n <= limit; ++n) {
            world.frame(dt);
            if (count_of(event) > 0) return n;
        }
        // Counting starts at 1, so 0 can't be mistaken for a real frame.
        return 0;
    }
};
using DelayedCallTest = RoutineTest;
using TimeScaleTest = RoutineTest;

} // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceAndOneSecondEndsOnTheSixtiethFrame) {
    struct Case {
        const char* name;
        std::function<RoutineId(Recorder&)> start;
    };
    const std::vector<Case> cases = {
        {"by name", [](Recorder& r) { return r.start_routine("DelayP"); }},
        {"by value", [](Recorder& r) { return r.start_routine(r.DelayP()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case starts game time afresh. The event log is static and outlives the
        // world, so it is cleared separately.
        engine::World w(engine::make_null_services());
        events().clear();
        Recorder& r = w.create_object("O").add_component<Recorder>();
        // Drops whatever creating the object and component logged, so the next take() holds only
        // what start_routine caused.
        take();
        c.start(r);
        EXPECT_EQ(take(), (Events{"O:Recorder:DelayP:begin"})) << "the first step runs inside start_routine";
        // 59 frames bring the clock to 59/60 s, just short of the wait. The next frame reaches one
        // second, although 1/60 has no exact binary form and the sum carries rounding error.
        for (int n = 1; n < 60; ++n) w.frame(dt);
        EXPECT_EQ(count_of("O:Recorder:DelayP:end"), 0) << "resumed before a second of game time";
        w.frame(dt);
        EXPECT_EQ(count_of("O:Recorder:DelayP:end"), 1) << "not resumed on the 60th frame";
    }
}

TEST_F(RoutineTest, StartedDuringUpdateItWaitsFromThatFramesTime) {
    Recorder& r = recorder(object("O"));
    // The hook also runs for the "DelayP:begin" that start_routine records from inside it. The
    // test for "update" ends that nested call, and the frame count limits the start to one frame.
    r.hook = [](Recorder& self, std::string_view cb) {
        if (cb == "update" && self.world().time().frame_count() == 1) self.start_routine("DelayP");
    };
    // Started at frame 1 (t = 1/60): due at t = 61/60.
    EXPECT_EQ(frame_of("O:Recorder:DelayP:end"), 61);
    // A routine resumes in step 4: after every update, before any late_update of its frame.
    EXPECT_EQ(index_of("O:Recorder:DelayP:end"), static_cast<int>(events().size()) - 2);
    // frame_of returns right after the frame that logged the end, so the log's tail belongs to
    // that frame: the routine's end second to last, late_update last.
    EXPECT_EQ(events().back(), "O:Recorder:late_update");
}

TEST_F(RoutineTest, EveryWayOfEndingARoutineStopsItForGood) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, Recorder&, RoutineId)> end;
        // Defaults to true, so only the case in which the routine should finish normally has to
        // say so.
        bool ends = true;
    };
    const std::vector<Case> cases = {
        // Disabling the component is not one of the ways: only its object's activation counts.
        {"component disabled", [](engine::World&, Recorder& r, RoutineId) { r.set_enabled(false); }, false},
        {"stop by id", [](engine::World&, Recorder& r, RoutineId id) { r.stop_routine(id); }},
        {"stop by name", [](engine::World&, Recorder& r, RoutineId) { r.stop_routine("DelayP"); }},
        {"stop all", [](engine::World&, Recorder& r, RoutineId) { r.stop_all_routines(); }},
        {"deactivation then reactivation",
         [](engine::World& w, Recorder& r, RoutineId) {
             // A whole frame passes while the object is inactive, and the routine must still not
             // pick up again once it is active.
             r.game_object().set_active(false);
             w.frame(dt);
             r.game_object().set_active(true);
         }},
        {"parent deactivation",
         [](engine::World&, Recorder& r, RoutineId) {
             // No frame runs between off and on, so the routine has to end at the moment of
             // deactivation. The object's own flag is never touched; its parent alone makes it
             // inactive.
             r.game_object().parent()->set_active(false);
             r.game_object().parent()->set_active(true);
         }},
        {"object destroyed", [](engine::World& w, Recorder& r, RoutineId) { w.destroy(r.game_object()); }},
        {"component destroyed", [](engine::World& w, Recorder& r, RoutineId) { w.destroy(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w(engine::make_null_services());
        events().clear();
        routine_frames_freed() = 0;
        GameObject& parent = w.create_object("P");
        Recorder& r = w.create_object("O", &parent).add_component<Recorder>();
        // Runs a routine of the same name on an unrelated object, so a stop that reached beyond
        // its own component would show.
        Recorder& bystander = w.create_object("B").add_component<Recorder>();
        const RoutineId id = r.start_routine("DelayP");
        bystander.start_routine("DelayP");
        // Ten frames are about 0.17 s into the one second wait, so the routine is suspended with
        // its local still alive when it is ended.
        for (int n = 0; n < 10; ++n) w.frame(dt);

        // Two of the cases destroy `r`, so from here on the checks go through the log and the
        // counter, not the reference.
        c.end(w, r, id);
        for (int n = 0; n < 120; ++n) w.frame(dt);
        EXPECT_EQ(count_of("O:Recorder:DelayP:end"), c.ends ? 0 : 1);
        EXPECT_EQ(count_of("B:Recorder:DelayP:end"), 1) << "only the targeted routine ends";
        // One release for each of the two routines. The local's destructor counts both a routine
        // that finishes and one destroyed while suspended, so the number also holds for the
        // disabled component.
        EXPECT_EQ(routine_frames_freed(), 2) << "an ended routine releases its coroutine frame";
    }
}

TEST_F(RoutineTest, StopByNameLeavesTheOtherRoutinesRunning) {
    Recorder& r = recorder(object("O"));
    r.start_routine("DelayP");
    // A second instance under the same name: stopping by name has to end both.
    r.start_routine("DelayP");
    r.start_routine("Ticker");
    r.stop_routine("DelayP");
    frames(60);
    EXPECT_EQ(count_of("O:Recorder:DelayP:end"), 0);
    EXPECT_EQ(count_of("O:Recorder:tick"), 3) << "ticks at 0, 0.5 and 1 s";
    EXPECT_THROW(r.start_routine("Ping"), EngineError) << "Ping is a method, not a routine";
    EXPECT_THROW(r.start_routine("Nowhere"), EngineError);
    r.game_object().set_active(false);
    EXPECT_THROW(r.start_routine("DelayP"), EngineError) << "a routine needs an active object";
}

TEST_F(RoutineTest, ARoutineThatThrowsLogsOneErrorAndEnds) {
    GameObject& parent = object("P");
    Recorder& r = recorder(object("O", &parent));
    r.start_routine("Faulty");
    r.start_routine("FaultyAtOnce");
    // Only FaultyAtOnce has failed so far. Faulty is still in its one second wait and reads its
    // empty target after that.
    EXPECT_EQ(errors(), 1u) << "a fault in the first step is caught inside start_routine";
    // Three seconds, well past Faulty's failure at one second, so a routine resumed again after
    // its fault would log more errors.
    frames(180);
    EXPECT_EQ(count_of("O:Recorder:Faulty:begin"), 1);
    EXPECT_EQ(count_of("O:Recorder:Faulty:unreachable"), 0);
    EXPECT_EQ(count_of("O:Recorder:FaultyAtOnce:unreachable"), 0);
    EXPECT_EQ(errors(), 2u);
    // The error lines carry the object's path from its parent down. They come in order of failure,
    // so FaultyAtOnce is lines[0] and Faulty is lines[1].
    const auto lines = log_lines_with("P/O");
    ASSERT_EQ(lines.size(), 2u);
    for (const char* part : {"Recorder", "Faulty", "empty reference"})
        EXPECT_NE(lines[1].find(part), std::string::npos) << part << " missing from: " << lines[1];
    // Only Faulty holds the counting local, and the exception unwinds it. FaultyAtOnce has none,
    // so the count is 1 for two failed routines.
    EXPECT_EQ(routine_frames_freed(), 1);
    EXPECT_EQ(count_of("O:Recorder:update"), 180) << "the component itself goes on";
}

TEST_F(DelayedCallTest, RunsOnceAfterItsDelayOfGameTime) {
    Recorder& r = recorder(object("O"));
    r.invoke("Ping", 2.0);
    EXPECT_TRUE(r.is_invoking("Ping"));
    EXPECT_EQ(frame_of("O:Recorder:Ping"), 120);
    EXPECT_FALSE(r.is_invoking("Ping"));
    // Four more seconds, long enough for a call repeating every two seconds to show up twice.
    frames(240);
    EXPECT_EQ(count_of("O:Recorder:Ping"), 1);
    // An unknown name is refused when the call is requested, not when it would fall due.
    EXPECT_THROW(r.invoke("Nowhere", 1.0), EngineError);
}

TEST_F(DelayedCallTest, ZeroDelayFromUpdateRunsAfterEveryUpdateOfThatFrame) {
    Recorder& a = recorder(object("A"));
    recorder(object("B"));
    frames(1);
    // `done` lives inside the stored lambda, hence `mutable`. Without it every later update would
    // queue another Ping.
    a.hook = [done = false](Recorder& self, std::string_view cb) mutable {
        if (cb != "update" || done) return;
        done = true;
        self.invoke("Ping", 0);
    };
    take();
    frames(1);
    EXPECT_EQ(take(),
              (Events{"A:Recorder:fixed_update", "B:Recorder:fixed_update", "A:Recorder:update",
                      "B:Recorder:update", "A:Recorder:Ping", "A:Recorder:late_update", "B:Recorder:late_update"}));
}

TEST_F(DelayedCallTest, DueCallsRunByDueTimeThenByCallOrderAndBeforeRoutines) {
    Recorder& r = recorder(object("O"));
    frames(1);
    r.start_routine("DelayP");
    r.invoke("Pong", 0.9);
    r.invoke("Ping", 0.9);
    r.invoke("Pang", 0.8);
    // Three quarters of a second pass, short of the earliest delay of 0.8. The fourth step reaches
    // 1.0 s after the start, which covers 0.8, 0.9 and the routine's full second.
    frames(3, 0.25);
    take();
    // One long frame makes all four due together.
    frames(1, 0.25);
    // The search for "update" also matches fixed_update and late_update, leaving just the delayed
    // calls and the routine. Pong precedes Ping because it was requested first with the same
    // delay.
    Events step4;
    for (const auto& e : events())
        if (e.find("update") == std::string::npos) step4.push_back(e);
    EXPECT_EQ(step4, (Events{"O:Recorder:Pang", "O:Recorder:Pong", "O:Recorder:Ping", "O:Recorder:DelayP:end"}));
}

TEST_F(DelayedCallTest, CancelByNameOrAll) {
    Recorder& r = recorder(object("O"));
    r.invoke("Ping", 1.0);
    r.invoke("Ping", 1.5);
    r.invoke("Pong", 1.0);
    r.cancel_invoke("Ping");
    EXPECT_FALSE(r.is_invoking("Ping"));
    EXPECT_TRUE(r.is_invoking("Pong"));
    // Two seconds, beyond the later of the two cancelled Pings at 1.5 s.
    frames(120);
    EXPECT_EQ(count_of("O:Recorder:Ping"), 0);
    EXPECT_EQ(count_of("O:Recorder:Pong"), 1);

    r.invoke("Ping", 0.5);
    r.invoke("Pong", 0.5);
    r.cancel_invoke();
    EXPECT_FALSE(r.is_invoking("Ping"));
    EXPECT_FALSE(r.is_invoking("Pong"));
    frames(60);
    EXPECT_EQ(count_of("O:Recorder:Ping"), 0);
    // Still the one Pong from the first half, since the log was not cleared in between.
    EXPECT_EQ(count_of("O:Recorder:Pong"), 1);
}

// Unlike a routine, a pending call is not dropped when its object is deactivated. The object is
// never reactivated here, so Ping runs on an inactive one.
TEST_F(DelayedCallTest, SurvivesDeactivationButEndsWithItsComponent) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, Recorder&)> act;
        int pings;
    };
    const std::vector<Case> cases = {
        {"object deactivated", [](engine::World&, Recorder& r) { r.game_object().set_active(false); }, 1},
        {"object destroyed", [](engine::World& w, Recorder& r) { w.destroy(r.game_object()); }, 0},
        {"component destroyed", [](engine::World& w, Recorder& r) { w.destroy(r); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w(engine::make_null_services());
        events().clear();
        Recorder& r = w.create_object("O").add_component<Recorder>();
        r.invoke("Ping", 1.0);
        w.frame(dt);
        c.act(w, r);
        for (int n = 0; n < 120; ++n) w.frame(dt);
        EXPECT_EQ(count_of("O:Recorder:Ping"), c.pings);
    }
}

TEST_F(DelayedCallTest, AFaultyDelayedCallIsLoggedOnce) {
    Recorder& r = recorder(object("O"));
    r.invoke("Boom", 0.5);
    // Due at the same time as Boom but requested after it, so it shows that one call's fault does
    // not take the rest of the due calls with it.
    r.invoke("Ping", 0.5);
    frames(60);
    EXPECT_EQ(errors(), 1u);
    const auto lines = log_lines_with("Boom");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("index"), std::string::npos) << lines[0];
    EXPECT_EQ(count_of("O:Recorder:Boom:unreachable"), 0);
    EXPECT_EQ(count_of("O:Recorder:Ping"), 1);
}

TEST_F(TimeScaleTest, ScaleStretchesRoutineWaitsAndDelayedCalls) {
    struct Case {
        double scale;
        int frame;
    };
    // Each frame adds scale/60 s of game time: at scale 2 one second takes 30 frames, at 0.5 it
    // takes 120.
    for (const Case& c : {Case{2.0, 30}, Case{0.5, 120}, Case{1.0, 60}}) {
        SCOPED_TRACE(c.scale);
        engine::World w(engine::make_null_services());
        events().clear();
        w.time().set_time_scale(c.scale);
        Recorder& r = w.create_object("O").add_component<Recorder>();
        r.start_routine("DelayP");
        r.invoke("Ping", 1.0);
        int routine_frame = 0, call_frame = 0;
        // Stops as soon as both have been seen, so the clocks checked below are read at that very
        // frame. The limit of 200 leaves room for the slowest case.
        for (int n = 1; n <= 200 && !(routine_frame && call_frame); ++n) {
            w.frame(dt);
            if (!routine_frame && count_of("O:Recorder:DelayP:end")) routine_frame = n;
            if (!call_frame && count_of("O:Recorder:Ping")) call_frame = n;
        }
        EXPECT_EQ(routine_frame, c.frame);
        EXPECT_EQ(call_frame, c.frame);
        // Game time is one second at every scale, while unscaled time follows the frames: 0.5 s at
        // scale 2 and 2 s at 0.5. The tolerance absorbs rounding from summing the steps.
        EXPECT_NEAR(w.time().time(), 1.0, 1e-9);
        EXPECT_NEAR(w.time().unscaled_time(), c.frame * dt, 1e-9);
    }
}

TEST_F(TimeScaleTest, ZeroFreezesWaitsAndDelayedCallsButNotUpdates) {
    Recorder& r = recorder(object("O"));
    // Moves the clock off zero first, so a clock that was reset could not pass for one that was
    // frozen.
    frames(30);
    r.start_routine("DelayP");
    r.invoke("Ping", 1.0);
    world.time().set_time_scale(0);
    const double frozen_at = world.time().time();
    frames(600);
    EXPECT_EQ(count_of("O:Recorder:DelayP:end"), 0);
    EXPECT_EQ(count_of("O:Recorder:Ping"), 0);
    // Exact equality is fine here, because adding a zero step leaves a double unchanged.
    EXPECT_EQ(world.time().time(), frozen_at);
    EXPECT_EQ(world.time().delta_time(), 0.0);
    EXPECT_EQ(count_of("O:Recorder:update"), 630) << "updates run on with a frozen clock";

    world.time().set_time_scale(1);
    // The full 60 frames are still needed, so none of the 600 frozen frames counted towards the
    // wait.
    EXPECT_EQ(frame_of("O:Recorder:DelayP:end"), 60);
    EXPECT_EQ(count_of("O:Recorder:Ping"), 1);
}
