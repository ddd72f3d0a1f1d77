// The acceptance-script language against a small fixture scene: each case is a script, the exit
// code it must end with and what it must print.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

#include "app/game_loop.h"
#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "engine/core/log.h"
#include "engine/audio/audio_source.h"
#include "engine/script/script_runner.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

class Probe : public engine::Component {
public:
    int counter = 0;
    float speed = 1.5f;
    std::string said;
    int frames = 0;
    int hits = 0;
    int key_ups = 0;
    bool paused = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> nothing;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Slider> volume;
    engine::Ref<engine::AudioSource> music;
    std::shared_ptr<int> handle;
    static bool armed;

    void bump() { ++counter; }
    void add(int n) { counter += n; }
    void say(const std::string& s) { said = s; }
    void leave() { world().scenes().load("ScriptB"); }
    void store() {
        world().prefs().set_int("tut", counter);
        world().prefs().set_float("soundvalue", 0.25f);
    }
    void freeze() { world().time().set_time_scale(0); }
    void shout() { engine::log_info("probe shouted"); }
    void hold() { handle = std::make_shared<int>(1); }
    void quit() { world().application().quit(); }

    void update() override {
        ++frames;
        if (world().input().get_key_up(engine::Key::p)) ++key_ups;
    }
    void on_trigger_enter(engine::GameObject& other) override {
        if (other.tag == "Player") ++hits;
    }
    void on_collision_enter(const engine::Collision& c) override {
        if (c.other->tag == "Water") armed = true;
    }
    void on_application_pause(bool p) override { paused = p; }

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("counter", &Probe::counter), field("speed", &Probe::speed),
                          field("said", &Probe::said),       field("frames", &Probe::frames),
                          field("hits", &Probe::hits),       field("key_ups", &Probe::key_ups),
                          field("paused", &Probe::paused),   field("target", &Probe::target),
                          field("nothing", &Probe::nothing), field("label", &Probe::label),
                          field("volume", &Probe::volume),   field("handle", &Probe::handle),
                          field("armed", &Probe::armed),     field("music", &Probe::music)};
    }
    static constexpr auto methods() {
        using engine::method;
        return std::tuple{method("bump", &Probe::bump),     method("add", &Probe::add),
                          method("say", &Probe::say),       method("leave", &Probe::leave),
                          method("store", &Probe::store),   method("freeze", &Probe::freeze),
                          method("shout", &Probe::shout),   method("hold", &Probe::hold),
                          method("quit", &Probe::quit)};
    }
};
bool Probe::armed = false;

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

RunResult run_script(const std::string& text, std::optional<double> seconds = std::nullopt) {
    engine::Log::get().set_echo(false);
    engine::Log::get().clear();
    Probe::armed = false;
    std::vector<std::string> errors;
    auto world = offroad::make_world(engine::make_null_services(), OFFROAD_FIXTURES_DIR "/script", errors);
    world->registry().add<Probe>("Probe");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(world->scenes().load_now("ScriptA"));
    std::ostringstream out, err;
    engine::ScriptRunner runner(*world, out, err);
    try {
        runner.load(text);
    } catch (const engine::ScriptSyntaxError& e) {
        return {2, "", "line " + std::to_string(e.line) + ": " + e.what()};
    }
    offroad::LoopSettings loop;
    loop.seconds = seconds;
    int code = offroad::run_loop(*world, loop, &runner);
    return {code, out.str(), err.str()};
}

struct Case {
    const char* name;
    const char* script;
    int code;
    const char* out = "";
    const char* err = "";
};

class ScriptCase : public testing::TestWithParam<Case> {};

TEST_P(ScriptCase, EndsAsExpected) {
    const Case& c = GetParam();
    // A cap on the run, so a script that would wait forever fails instead of hanging the suite.
    RunResult r = run_script(c.script, 60.0);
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
    {"FailedExpect", "# header\n\nexpect Probe.counter == 5\n", 1, "", "line 3: expect Probe.counter == 5\n  expected Probe.counter == 5, saw 0"},
    {"FloatTolerance", "expect Probe.speed == 1.50005\nexpect Probe.speed != 1.6\n", 0},
    {"TextAndSlider", "expect text Probe.label \"00:10\"\nslider Probe.volume 0.25\nexpect Slider.value == 0.25\n", 0},
    {"NullReferencesAndHandles",
     "expect Probe.nothing == null\nexpect Probe.target != null\nexpect Probe.handle == null\ncall Probe.hold\n"
     "expect Probe.handle != null\n", 0},
    {"PlayingAndSilent", "expect playing Probe.music\nexpect silent Probe.music\n", 1, "",
     "expected 'Tune' (Probe.music) silent, saw playing"},
    {"PressableWithoutPressing",
     "expect pressable Probe.bump\nexpect unpressable Probe.leave\nexpect Probe.counter == 0\n"
     "expect unpressable Probe.bump\n", 1, "", "expected no finger to press Probe.bump, but 'Canvas/Bump' takes"},
    {"UnpressableSaysWhy", "expect pressable Probe.say(\"hi there\")\n", 1, "",
     "expected a finger to press Probe.say(\"hi there\"): the button 'Canvas/Say' is covered by 'Canvas/Overlay'"},
    {"NearAPoint", "expect near Probe.target 1 2 3.4 0.5\nexpect near Probe.target 1 2 3.4 0.3\n", 1, "",
     "expected 'Target' (Probe.target) within 0.3 of (1.000, 2.000, 3.400), saw (1.000, 2.000, 3.000)"},
    {"ActiveAndInactive", "expect active Probe.target\nexpect inactive Probe.target\n", 1, "", "expected 'Target' (Probe.target) inactive, saw active"},
    {"EnabledAndDisabled", "expect enabled Probe.label\nexpect disabled Probe.label\n", 1, "",
     "expected Probe.label disabled, saw enabled"},
    {"EnabledNeedsAComponent", "expect enabled Probe.target\n", 1, "", "Probe.target is not a component"},
    // Time: commands run at the first frame whose unscaled time reaches them.
    {"AtRunsAtTheRightFrame", "at 1 expect Probe.frames == 60\nat 1.5 expect Probe.frames == 90\n", 0},
    {"TimeScaleAndFreeze", "call Probe.freeze\nexpect timescale 0\n", 0},
    {"PrefsAndLog",
     "call Probe.bump\ncall Probe.store\nexpect pref tut 1\nexpect pref soundvalue 0.25\nexpect pref missing 0\n"
     "call Probe.shout\nexpect log \"shouted\"\nexpect nolog \"whispered\"\n", 0},
    {"SceneLoadsAtTheEndOfTheFrame", "call Probe.leave\nexpect scene ScriptA\nat 0.1 expect scene ScriptB\n", 0},
    {"ContactsByTagAndReference",
     "contact trigger Player Probe#1.target\nexpect Probe.hits == 1\nexpect Probe#1.hits == 0\n"
     "contact collision Water Probe#1.target\nexpect Probe.armed == true\n", 0},
    {"ContactWithNothingActive", "contact trigger Ghost Probe\n", 1, "", "no active object tagged \"Ghost\""},
    {"KeysAndApplication",
     "key tap P\nat 0.05 expect Probe.key_ups == 1\napp pause\nexpect Probe.paused == true\napp resume\n"
     "expect Probe.paused == false\n", 0},
    {"PrintReferenceAndValues", "print Probe.target\nprint Probe.speed\nprint Probe.said\n", 0,
     "Probe.target = Target active (1.000, 2.000, 3.000)\nProbe.speed = 1.5\nProbe.said = \"\"\n"},
    {"QuitEndsTheScriptEarly", "quit\nexpect Probe.counter == 99\n", 0},
    {"TheGameQuittingFirstFails", "call Probe.quit\nat 1 expect Probe.counter == 0\n", 1, "", "not reached: the game quit"},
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
    {"SliderNotANumber", "slider Probe.volume nan\n", 2, "", "line 1: expected a finite number as word 3, not 'nan'"},
    {"SliderInfinity", "slider Probe.volume -inf\n", 2, "", "not '-inf'"},
    {"ExpectFloatInfinity", "expect Probe.speed == infinity\n", 2, "", "holds a number; 'infinity' is not one"},
    {"ExpectFloatPastDoubleRange", "expect Probe.speed != 1e400\n", 2, "", "holds a number; '1e400' is not one"},
    {"ExpectPrefNotANumber", "expect pref tut nan\n", 2, "", "line 1: expected a finite number as word 4"},
    {"ExpectTimescalePastAFloat", "expect timescale 4e38\n", 2, "", "line 1: expected a finite number as word 3"},
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptCase, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Script, TheRunEndingBeforeTheScriptFails) {
    RunResult r = run_script("at 5 expect Probe.counter == 0\n", 2.0);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("not reached: the run ended at 2 s"), std::string::npos) << r.err;
}

} // namespace
