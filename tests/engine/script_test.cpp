// The acceptance-script language against a small fixture scene: each case is a script, the exit
// code it must end with and what it must print.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

#include "app/game_loop.h"
#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/app/prefs.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_runner.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

// Gives the scripts in the cases something to act on. A script reaches this component through the
// names listed in fields() and methods(): it calls or presses a method, then reads a field to see
// the effect. ScriptA holds two live instances, so `Probe` means the first and `Probe#1` the
// second. Several messages in the cases quote member names, kinds and fixture values, so renaming
// or retyping a member here means changing the cases too.
class Probe : public engine::Component {
  public:
    // Starts at 0 on the first instance, while the fixture gives the second one 7. That difference
    // is how SecondInstance tells the two apart.
    int counter = 0;
    // FloatTolerance leans on this default: 1.50005 must still count as equal to 1.5, and 1.6 must
    // not.
    float speed = 1.5f;
    std::string said;
    // Grows by one for each update(), which lets a script measure time: 60 at one second and 90 at
    // one and a half, so the loop steps 60 frames a second.
    int frames = 0;
    // Counts trigger contacts with objects tagged Player; other tags leave it alone.
    int hits = 0;
    int key_ups = 0;
    bool paused = false;
    // On the first instance this is the object Target at (1, 2, 3) with a heading of 350 degrees.
    // On the second it is the object that carries the first Probe, so a contact sent to
    // `Probe#1.target` raises the first one's hits.
    engine::Ref<engine::GameObject> target;
    // Must stay unset in the fixture, because NullReferencesAndHandles expects it to equal null.
    engine::Ref<engine::GameObject> nothing;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Slider> volume;
    // Refers to the object Tune, which is expected to be playing already when the first command
    // runs.
    engine::Ref<engine::AudioSource> music;
    // A handle that is not an engine reference. It is null until hold() fills it, so both answers
    // to a null comparison can be tested.
    std::shared_ptr<int> handle;
    // Three entries in the fixture: an object at (1, 2, 3), then Water, then Holder/Kept, which is
    // active itself but sits under an inactive parent. Index 3 is therefore the first one past the
    // end.
    engine::List<engine::Ref<engine::GameObject>> cars;
    // Compared by the material's asset name, Red in the fixture, as well as with null.
    engine::Ref<engine::Material> paint;
    engine::List<engine::Ref<engine::Material>> paints;
    // Static, so both instances share it and it outlives the world of a single run. run_script()
    // has to clear it, or a contact in one case would show up in the next.
    static bool armed;

    void bump() { ++counter; }
    // The int parameter decides what a script may pass: `Probe.add("x")` is refused as not being a
    // whole number before the script starts.
    void add(int n) { counter += n; }
    void say(const std::string& s) { said = s; }
    // Asks for the change of scene and returns. The scene is still ScriptA for the next command in
    // the same frame, and ScriptB is seen at 0.1 s.
    void leave() { world().scenes().load("ScriptB"); }
    // Writes one pref of each kind, so the cases can check that the kind is kept as well as the
    // number. After one bump(), `tut` is the int 1, and `expect pref tut float 0` must fail
    // whatever the number.
    void store() {
        world().prefs().set_int("tut", counter);
        world().prefs().set_float("soundvalue", 0.25f);
    }
    // Stops scaled time only. Script times follow unscaled time, so an `at` command could still
    // come due after this.
    void freeze() { world().time().set_time_scale(0); }
    // The cases search for the part "shouted", so that word has to stay in the message.
    void shout() { engine::log_info("probe shouted"); }
    // The number stored does not matter; the handle only has to stop being null.
    void hold() { handle = std::make_shared<int>(1); }
    // Ends the run from the game's side. Commands still waiting then make the script fail with
    // code 1, unlike the script's own `quit` command, which ends it with 0.
    void quit() { world().application().quit(); }
    // Answers false until the counter rises above 0, so one bump() turns the answer round within a
    // script.
    bool ready() { return counter > 0; }
    // Takes an argument and returns a value, so both can be checked in one command:
    // `Probe.twice(4) == 8`.
    int twice(int n) { return 2 * n; }
    std::string said_back() { return said; }

    // Runs once a frame, which is what makes frames usable as a clock.
    void update() override {
        ++frames;
        // Looks at the release, not the press, so a `key tap P` counts once, when the key comes
        // up. The case waits until 0.05 s, about three frames, before it reads the count.
        if (world().input().get_key_up(engine::Key::p)) ++key_ups;
    }
    void on_trigger_enter(engine::GameObject& other) override {
        if (other.tag == "Player") ++hits;
    }
    // Sets the shared flag, so whichever instance is hit, a script can read the result as
    // `Probe.armed`.
    void on_collision_enter(const engine::Collision& c) override {
        if (c.other->tag == "Water") armed = true;
    }
    void on_application_pause(bool p) override { paused = p; }

    // A name missing from this list is refused with "Probe has no field", even if the member
    // exists. A new member must be added here before a script or scene file can name it.
    static constexpr auto fields() {
        using engine::field;
        // `&Probe::armed` is a plain pointer because the member is static, while the other entries
        // are pointers to members. The last entry uses read_only, so scripts can compare and print
        // it but scene data that sets it is reported as an error.
        return std::tuple{field("counter", &Probe::counter), field("speed", &Probe::speed),
                          field("said", &Probe::said),       field("frames", &Probe::frames),
                          field("hits", &Probe::hits),       field("key_ups", &Probe::key_ups),
                          field("paused", &Probe::paused),   field("target", &Probe::target),
                          field("nothing", &Probe::nothing), field("label", &Probe::label),
                          field("volume", &Probe::volume),   field("handle", &Probe::handle),
                          field("armed", &Probe::armed),     field("music", &Probe::music),
                          field("cars", &Probe::cars),       field("paint", &Probe::paint),
                          field("paints", &Probe::paints),   engine::read_only("secret", &Probe::secret)};
    }
    // Lists what `press`, `call` and `expect call` may name. The C++ signature supplies the rules:
    // say() demands a text, and bump() returns void, so comparing its answer is refused.
    static constexpr auto methods() {
        using engine::method;
        return std::tuple{
            method("bump", &Probe::bump),   method("add", &Probe::add),     method("say", &Probe::say),
            method("leave", &Probe::leave), method("store", &Probe::store), method("freeze", &Probe::freeze),
            method("shout", &Probe::shout), method("hold", &Probe::hold),   method("quit", &Probe::quit),
            method("ready", &Probe::ready), method("twice", &Probe::twice), method("said_back", &Probe::said_back)};
    }

  private:
    /// Its own state: scripts read it, scene data cannot set it.
    int secret = 4;
};
// A static member that is not inline needs this one definition outside the class.
bool Probe::armed = false;

// What one script run left behind, for the tests to compare.
struct RunResult {
    // 0 when the script got through, 1 when an expectation or command failed during the run, 2
    // when the text was refused before the first frame.
    int code;
    std::string out;
    // Failure messages, including the syntax error that run_script() builds itself.
    std::string err;
};

// Builds a fresh world for the script, loads the scene, checks the text and then lets the game
// loop run it. Prefs, scene and time start anew for each call; the log and Probe::armed belong to
// the process and are cleared by hand.
RunResult run_script(const std::string& text, std::optional<double> seconds = std::nullopt) {
    engine::Log::get().set_echo(false);
    // `expect log` searches the lines logged so far, so a "shouted" left by an earlier case would
    // satisfy it wrongly.
    engine::Log::get().clear();
    Probe::armed = false;
    std::vector<std::string> errors;
    // Null services stand in for the real backends, and the scenes come from the script fixtures
    // folder. Problems found while building the world are collected in errors.
    auto world = offroad::make_world(engine::make_null_services(), OFFROAD_FIXTURES_DIR "/script", errors);
    // Must come before the scene is loaded and the script is read, since both look the class up by
    // this name.
    world->registry().add<Probe>("Probe");
    // The front() call is evaluated only when the check fails, that is when the list has an entry,
    // so it does not touch an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Loads at once instead of at the end of a frame, so the objects exist before the first
    // command runs.
    EXPECT_TRUE(world->scenes().load_now("ScriptA"));
    // Declared ahead of the runner so that they are destroyed after it.
    std::ostringstream out, err;
    engine::ScriptRunner runner(*world, out, err);
    try {
        // Reads the whole script before anything runs. A mistake on the last line therefore stops
        // the first line from having any effect.
        runner.load(text);
    } catch (const engine::ScriptSyntaxError& e) {
        // Code 2 is set here, not by the loop. The "line N: " prefix is added here too, and cases
        // such as UnknownCommand match on it.
        return {2, "", "line " + std::to_string(e.line) + ": " + e.what()};
    }
    offroad::LoopSettings loop;
    // Limits the length of the run: with 2.0, a script waiting for `at 5` is cut off and fails.
    loop.seconds = seconds;
    // Drives the frames and hands the runner its turn, so commands see the world as the game does.
    // The exit code is the loop's own.
    int code = offroad::run_loop(*world, loop, &runner);
    return {code, out.str(), err.str()};
}

// One row of the table. The texts are string literals, so the pointers stay valid for the whole
// program.
struct Case {
    const char* name;
    // Commands separated by newlines; blank lines and `#` lines still count towards the line
    // numbers in messages.
    const char* script;
    int code;
    // A piece that must occur somewhere in the output, not the whole of it.
    const char* out = "";
    const char* err = "";
};

/// Prints a case by its name, not its bytes, so the listed tests read the same in every build.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Holds no state: each case gets its world from run_script(), so cases can run in any order.
class ScriptCase : public testing::TestWithParam<Case> {};

// Checks the code and both texts with EXPECT, so one failing case reports all its differences
// together.
TEST_P(ScriptCase, EndsAsExpected) {
    const Case& c = GetParam();
    // A cap on the run, so a script that would wait forever fails instead of hanging the suite.
    RunResult r = run_script(c.script, 60.0);
    // Adds the error text to the report, since a wrong code alone does not say which command
    // failed.
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
}

const Case cases[] = {
    // Presses go through the pointer path and land on the button's centre; of two buttons for
    // the same call, the one a finger can reach is pressed.
    {"PressWithoutArgument", "press Probe.bump\nexpect Probe.counter == 1\n", 0},
    {"PressWithIntArgument", "press Probe.add(3)\nexpect Probe.counter == 3\n", 0},
    {"PressOnACoveredButtonNamesTheCover", "press Probe.say(\"hi there\")\n", 1, "", "covered by 'Canvas/Overlay'"},
    {"PressOnAnInactiveButton", "press Probe.leave\n", 1, "", "'Canvas/Hidden' that calls Probe.leave is inactive"},
    {"PressWithAnArgumentNoButtonHas", "press Probe.add(4)\n", 1, "", "no button calls Probe.add(4)"},
    {"CallReachesTextMethods", "call Probe.say(\"a b\")\nexpect Probe.said == \"a b\"\n", 0},
    {"SecondInstance", "expect Probe#1.counter == 7\nexpect Probe.counter == 0\n", 0},
    {"NoSuchInstance", "expect Probe#2.counter == 0\n", 1, "", "no live Probe #2"},
    // Failures name the line, what was expected and what was seen.
    {"FailedExpect", "# header\n\nexpect Probe.counter == 5\n", 1, "",
     "line 3: expect Probe.counter == 5\n  expected Probe.counter == 5, saw 0"},
    {"FloatTolerance", "expect Probe.speed == 1.50005\nexpect Probe.speed != 1.6\n", 0},
    {"TextAndSlider", "expect text Probe.label \"00:10\"\nslider Probe.volume 0.25\nexpect Slider.value == 0.25\n",
     0},
    {"NullReferencesAndHandles",
     "expect Probe.nothing == null\nexpect Probe.target != null\nexpect Probe.handle == null\ncall Probe.hold\n"
     "expect Probe.handle != null\n",
     0},
    {"PlayingAndSilent", "expect playing Probe.music\nexpect silent Probe.music\n", 1, "",
     "expected 'Tune' (Probe.music) silent, saw playing"},
    {"PressableWithoutPressing",
     "expect pressable Probe.bump\nexpect unpressable Probe.leave\nexpect Probe.counter == 0\n"
     "expect unpressable Probe.bump\n",
     1, "", "expected no finger to press Probe.bump, but 'Canvas/Bump' takes"},
    {"UnpressableSaysWhy", "expect pressable Probe.say(\"hi there\")\n", 1, "",
     "expected a finger to press Probe.say(\"hi there\"): the button 'Canvas/Say' is covered by 'Canvas/Overlay'"},
    {"NearAPoint", "expect near Probe.target 1 2 3.4 0.5\nexpect near Probe.target 1 2 3.4 0.3\n", 1, "",
     "expected 'Target' (Probe.target) within 0.3 of (1.000, 2.000, 3.400), saw (1.000, 2.000, 3.000)"},
    {"ActiveAndInactive", "expect active Probe.target\nexpect inactive Probe.target\n", 1, "",
     "expected 'Target' (Probe.target) inactive, saw active"},
    {"EnabledAndDisabled", "expect enabled Probe.label\nexpect disabled Probe.label\n", 1, "",
     "expected Probe.label disabled, saw enabled"},
    {"EnabledNeedsAComponent", "expect enabled Probe.target\n", 1, "", "Probe.target is not a component"},
    // Time: commands run at the first frame whose unscaled time reaches them.
    {"AtRunsAtTheRightFrame", "at 1 expect Probe.frames == 60\nat 1.5 expect Probe.frames == 90\n", 0},
    {"TimeScaleAndFreeze", "call Probe.freeze\nexpect timescale 0\n", 0},
    {"PrefsAndLog",
     "call Probe.bump\ncall Probe.store\nexpect pref tut 1\nexpect pref soundvalue 0.25\nexpect pref missing 0\n"
     "call Probe.shout\nexpect log \"shouted\"\nexpect nolog \"whispered\"\n",
     0},
    {"SceneLoadsAtTheEndOfTheFrame", "call Probe.leave\nexpect scene ScriptA\nat 0.1 expect scene ScriptB\n", 0},
    {"ContactsByTagAndReference",
     "contact trigger Player Probe#1.target\nexpect Probe.hits == 1\nexpect Probe#1.hits == 0\n"
     "contact collision Water Probe#1.target\nexpect Probe.armed == true\n",
     0},
    {"ContactWithNothingActive", "contact trigger Ghost Probe\n", 1, "", "no active object tagged \"Ghost\""},
    {"KeysAndApplication",
     "key tap P\nat 0.05 expect Probe.key_ups == 1\napp pause\nexpect Probe.paused == true\napp resume\n"
     "expect Probe.paused == false\n",
     0},
    {"PrintReferenceAndValues", "print Probe.target\nprint Probe.speed\nprint Probe.said\n", 0,
     "Probe.target = Target active (1.000, 2.000, 3.000)\nProbe.speed = 1.5\nProbe.said = \"\"\n"},
    {"QuitEndsTheScriptEarly", "quit\nexpect Probe.counter == 99\n", 0},
    {"TheGameQuittingFirstFails", "call Probe.quit\nat 1 expect Probe.counter == 0\n", 1, "",
     "not reached: the game quit"},
    // Malformed scripts are refused before anything runs.
    {"UnknownCommand", "pres Probe.bump\n", 2, "", "line 1: unknown command 'pres'"},
    {"TimeGoesBackwards", "at 2 quit\nat 1 quit\n", 2, "", "line 2: time 1 is earlier"},
    {"UnknownClass", "expect Nope.x == 1\n", 2, "", "unknown class 'Nope'"},
    {"UnknownMember", "expect Probe.nope == 1\n", 2, "", "Probe has no field 'nope'"},
    {"ArgumentOfTheWrongKind", "press Probe.add(\"x\")\n", 2, "", "Probe.add takes a whole number"},
    {"MissingArgument", "call Probe.say\n", 2, "", "Probe.say takes a text"},
    {"ValueOfTheWrongKind", "expect Probe.counter == yes\n", 2, "", "holds a whole number"},
    {"ReferencesCompareOnlyWithNull", "expect Probe.target == Target\n", 2, "", "compared only with null"},
    {"UnterminatedText", "expect text Probe.label \"00:10\n", 2, "", "unterminated text"},
    {"UnknownKey", "key tap Banana\n", 2, "", "unknown key 'Banana'"},
    // Numbers that are not finite, or past a float, are refused wherever a number is read:
    // `at inf` once waited forever and a NaN input reached the game.
    {"AtInfinity", "at inf quit\n", 2, "", "line 1: 'inf' is not a time"},
    {"AtNotANumber", "quit\n\nat nan quit\n", 2, "", "line 3: 'nan' is not a time"},
    {"AtPastAFloat", "at 1e39 quit\n", 2, "", "line 1: '1e39' is not a time"},
    {"AtNegative", "at -1 quit\n", 2, "", "line 1: '-1' is not a time"},
    {"SliderNotANumber", "slider Probe.volume nan\n", 2, "",
     "line 1: expected a finite number as word 3, not 'nan'"},
    {"SliderInfinity", "slider Probe.volume -inf\n", 2, "", "not '-inf'"},
    {"ExpectFloatInfinity", "expect Probe.speed == infinity\n", 2, "", "holds a number; 'infinity' is not one"},
    {"ExpectFloatPastDoubleRange", "expect Probe.speed != 1e400\n", 2, "", "holds a number; '1e400' is not one"},
    {"ExpectPrefNotANumber", "expect pref tut nan\n", 2, "", "line 1: expected a finite number as word 4"},
    {"ExpectTimescalePastAFloat", "expect timescale 4e38\n", 2, "", "line 1: expected a finite number as word 3"},
    // List items, object paths and read-only state name what a field alone cannot.
    {"ListItems",
     "expect near Probe.cars[0] 1 2 3\nexpect Probe.cars[2] != null\nexpect inactive Probe.cars[2]\n"
     "expect activeself Probe.cars[2]\nprint Probe.cars[1]\n",
     0, "Probe.cars[1] = Water active"},
    {"ListItemPastTheEnd", "expect Probe.cars[3] == null\n", 1, "",
     "Probe.cars[3] is past the end: cars is a list of 3"},
    {"ListItemNotANumber", "expect Probe.cars[x] == null\n", 2, "", "a list item is [K], K a whole number from 0"},
    {"ListItemNegative", "expect active Probe.cars[-1]\n", 2, "", "a list item is [K]"},
    {"ListItemOfAValue", "expect Probe.counter[0] == 1\n", 2, "", "Probe.counter is not a list"},
    {"ReadOnlyState", "expect Probe.secret == 4\nprint Probe.secret\n", 0, "Probe.secret = 4"},
    {"ObjectPaths",
     "expect active /Target\nexpect inactive /Holder/Kept\nexpect activeself /Holder/Kept\nexpect inactiveself /Holder\n"
     "expect near /Target 1 2 3\npress /Canvas/Bump\nexpect Probe.counter == 1\ncontact trigger Player /Probe2\n"
     "expect Probe#1.hits == 1\nexpect active /Canvas/Hidden\n",
     1, "", "expected 'Canvas/Hidden' active, saw inactive"},
    {"ActiveSelfUnderAnInactiveParent", "expect active Probe.cars[2]\n", 1, "",
     "expected 'Holder/Kept' (Probe.cars[2]) active, saw inactive"},
    {"PathToNothing", "expect active /Nowhere\n", 1, "", "no object at '/Nowhere'"},
    {"PathWithoutAButton", "press /Target\n", 1, "", "'Target' has no button"},
    {"PathWithAnEmptyStep", "expect active /Canvas//Bump\n", 2, "", "'/Canvas//Bump' is not an object path"},
    {"PathAlone", "expect active /\n", 2, "", "is not an object path"},
    {"CallNeedsAMethod", "call /Canvas/Bump\n", 2, "", "'/Canvas/Bump' is an object; this takes Class.method"},
    // Yaw and position, with and without a tolerance; headings meet across 0.
    {"YawAcrossZero",
     "expect yaw Probe.target 350\nexpect yaw Probe.target -10\nexpect yaw Probe.target 355 6\nexpect yaw /Target 0 9\n",
     1, "", "expected 'Target' heading 0 degrees within 9, saw 350.00"},
    {"NearWithoutTolerance", "expect near Probe.target 1 2 3\nexpect near Probe.target 1 2 3.02\n", 1, "",
     "expected 'Target' (Probe.target) within 0.01 of (1.000, 2.000, 3.020)"},
    {"NearTooFewWords", "expect near Probe.target 1 2\n", 2, "",
     "expected 'expect near Class.member X Y Z [TOLERANCE]'"},
    {"NearOfANumber", "expect near Probe.speed 1 2 3\n", 2, "", "Probe.speed is not a reference"},
    {"NearNegativeTolerance", "expect near Probe.target 1 2 3 -1\n", 2, "", "a tolerance is not negative"},
    {"YawNotANumber", "expect yaw Probe.target north\n", 2, "", "expected a finite number as word 4, not 'north'"},
    {"ActiveSelfOfANumber", "expect activeself Probe.speed\n", 2, "", "Probe.speed is not a reference"},
    // Counting components and asking methods what they answer.
    {"Count", "expect count Probe 2\nexpect count AudioSource 1\nexpect count Probe 3\n", 1, "",
     "expected 3 live Probe, saw 2"},
    {"CountNotWhole", "expect count Probe 1.5\n", 2, "", "a count is a whole number from 0"},
    {"CountUnknownClass", "expect count Nope 1\n", 2, "", "unknown class 'Nope'"},
    {"CallAnswers",
     "expect call Probe.ready == false\ncall Probe.bump\nexpect call Probe.ready == true\nexpect call Probe.twice(4) == 8\n"
     "call Probe.say(\"x y\")\nexpect call Probe.said_back == \"x y\"\nexpect call Probe#1.twice(2) != 4\n",
     1, "", "expected Probe#1.twice(2) != 4, saw 4"},
    {"CallOfAMethodThatAnswersNothing", "expect call Probe.bump == true\n", 2, "",
     "Probe.bump answers nothing to compare"},
    {"CallAnswerOfTheWrongKind", "expect call Probe.ready == 1\n", 2, "",
     "Probe.ready answers true or false; '1' is not one"},
    {"CallWithoutOperator", "expect call Probe.ready true\n", 2, "",
     "expected 'expect call Class.method[(ARG)] == VALUE'"},
    // The listener volume and materials by their asset names.
    {"Volume", "expect volume 1\nexpect volume 0.5\n", 1, "", "expected listener volume 0.5, saw 1"},
    {"MaterialsByName",
     "expect Probe.paint == Red\nexpect Probe.paints[0] == \"Red\"\nexpect Probe.paint != Blue\nprint Probe.paint\n"
     "expect Probe.paint == null\n",
     1, "Probe.paint = Red", "expected Probe.paint == null, saw Red"},
    // `mark` limits the log to what came after it, so a line logged again is seen again.
    {"LogSinceTheMark",
     "call Probe.shout\nmark\nexpect nolog \"shouted\"\ncall Probe.shout\nexpect log \"shouted\"\nmark\n"
     "expect log \"shouted\"\n",
     1, "", "no line containing \"shouted\" was logged since the last mark"},
    {"MarkTakesNothing", "mark here\n", 2, "", "expected 'mark'"},
    // Prefs with their kind, and set mid-run the way the game writes them.
    {"PrefKinds",
     "call Probe.store\nexpect pref tut int 0\nexpect pref soundvalue float 0.25\nexpect pref tut float 0\n", 1, "",
     "expected pref \"tut\" = float 0, saw int 0"},
    {"PrefKindOfAMissingKey", "expect pref missing int 0\n", 1, "",
     "expected pref \"missing\" = int 0, but it is not stored"},
    {"PrefUnknownKind", "expect pref tut long 1\n", 2, "", "a pref is 'int' or 'float', not 'long'"},
    {"PrefIntNotWhole", "expect pref tut int 1.5\n", 2, "",
     "an int pref holds a whole number of 32 bits, not '1.5'"},
    {"PrefIntPast32Bits", "prefs set tut int 3000000000\n", 2, "", "whole number of 32 bits, not '3000000000'"},
    {"PrefsSet",
     "prefs set tut int 5\nexpect pref tut int 5\nprefs set tut float 0.5\nexpect pref tut float 0.5\n"
     "expect pref tut 0.5\n",
     0},
    {"PrefsOnlySets", "prefs get tut int 1\n", 2, "", "prefs takes 'set', not 'get'"},
    {"PrefsEmptyKey", "prefs set \"\" int 1\n", 2, "", "a pref's key is not empty"},
    {"PrefsFloatNotFinite", "prefs set soundvalue float nan\n", 2, "",
     "expected a finite number as word 5, not 'nan'"},
    {"PrefsTooFewWords", "prefs set tut int\n", 2, "", "expected 'prefs set KEY int|float VALUE'"},
    // A press that would land on something else, as an expectation.
    {"Blocked",
     "expect blocked Probe.say(\"hi there\")\nexpect blocked /Canvas/Say\nexpect blocked /Canvas/BumpUnderOverlay\n"
     "expect blocked Probe.bump\n",
     1, "", "expected a press on Probe.bump to land on something else, but 'Canvas/Bump' takes it"},
    {"BlockedIsNotInactive", "expect blocked Probe.leave\n", 1, "",
     "to land on something else, but the button 'Canvas/Hidden' that calls Probe.leave is inactive"},
    {"BlockedWithoutAButton", "expect blocked Probe.add(9)\n", 1, "", "but no button calls Probe.add(9)"},
};

// Names each test after its row instead of its index. Names must therefore be unique and made of
// letters, digits and underscores, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Script, ScriptCase, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

// Covers the other half of read_only: the ReadOnlyState case shows a script reading the value,
// this one shows a scene file being refused when it sets it.
TEST(Script, SceneDataCannotSetReadOnlyState) {
    std::vector<std::string> errors;
    // Built directly rather than through run_script(), because the test needs the error list and
    // runs no frames.
    auto world = offroad::make_world(engine::make_null_services(), OFFROAD_FIXTURES_DIR "/script", errors);
    world->registry().add<Probe>("Probe");
    // A scene with one object whose Probe tries to set secret to 9. The loader reports the problem
    // in errors under the given file name.
    auto scene = engine::load_scene_json(
        *world, nlohmann::json::parse(R"({"name": "S", "objects": [{"name": "P", "components": [
                                         {"type": "Probe", "fields": {"secret": 9}}]}]})"),
        "s.json", errors);
    // ASSERT stops the test here if the count differs, so errors[0] below is not read from an
    // empty list. The same list went to make_world(), so a complaint from there would also break
    // the count.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("field 'secret': the component's own state"), std::string::npos) << errors[0];
}

// Shows that commands left over when the time limit ends the run count as a failure, not as a
// pass.
TEST(Script, TheRunEndingBeforeTheScriptFails) {
    // The expectation itself would hold, since nothing changes the counter. The failure can only
    // come from the run stopping at 2 s, before the command's time of 5 s.
    RunResult r = run_script("at 5 expect Probe.counter == 0\n", 2.0);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("not reached: the run ended at 2 s"), std::string::npos) << r.err;
}

} // namespace
