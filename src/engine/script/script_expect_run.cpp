/*
 * Builds the `expect` checks on the state of the run as a whole: stored prefs, the active scene,
 * time scale, listener volume and logged lines. The wanted value is read from the line at load,
 * and the action compares it with what the world or the log holds when its turn comes. Numbers
 * match within float_tolerance, except int prefs checked by kind, which must be equal. pref_words
 * also reads the value for `prefs set`, so writing and checking a pref accept the same words.
 */
#include <charconv>
#include <cmath>

#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_commands.h"

namespace engine::script {

namespace {

FieldValue real_value(double v) { return FieldValue::of_real(v); }

// Puts the kind before the number, since a failure may be about the kind alone: int 1 against
// float 1 would otherwise look the same on both sides.
std::string pref_text(const PrefValue& v) {
    return v.kind == PrefValue::Kind::Int ? "int " + std::to_string(v.i)
                                          : "float " + format_script_value(real_value(v.f));
}

/// `expect pref KEY VALUE`: the value whatever its kind (a missing key reads 0).
ScriptAction expect_pref_value(const ScriptLine& line) {
    std::string key = line.words[2].text;
    double want = number_word(line, 3);
    std::string shown = line.words[3].text;
    return [key, want, shown](World& world) {
        PrefValue stored = world.prefs().find(key).value_or(PrefValue::of_int(0));
        // Both kinds are widened to double, so a stored int 2 satisfies an expected 2 as well as a
        // stored float 2 does.
        double seen = stored.kind == PrefValue::Kind::Int ? stored.i : stored.f;
        if (std::abs(seen - want) <= float_tolerance) return ScriptOutcome::ok();
        // Rebuilt in the stored kind so that an int is printed as an integer and a float in its
        // short form.
        FieldValue shown_seen =
            stored.kind == PrefValue::Kind::Int ? FieldValue::of_int(stored.i) : real_value(stored.f);
        return ScriptOutcome::fail("expected pref \"" + key + "\" = " + shown + ", saw " +
                                   format_script_value(shown_seen));
    };
}

/// `expect pref KEY int|float VALUE`: stored, as that kind, with that value.
ScriptAction expect_pref_kind(const ScriptLine& line) {
    std::string key = line.words[2].text;
    PrefValue want = pref_words(line, 3);
    return [key, want](World& world) {
        std::optional<PrefValue> stored = world.prefs().find(key);
        const std::string wanted = "expected pref \"" + key + "\" = " + pref_text(want);
        // Tested before anything is read from `stored`, which is empty for a missing key.
        if (!stored) return ScriptOutcome::fail(wanted + ", but it is not stored");
        // The kind has to match before the values are looked at: a stored int 1 fails `float 1`.
        // The check on the kind also makes sure that the member read from `stored` is the one in
        // use.
        const bool same = stored->kind == want.kind &&
                          (want.kind == PrefValue::Kind::Int ? stored->i == want.i
                                                             : std::abs(stored->f - want.f) <= float_tolerance);
        if (same) return ScriptOutcome::ok();
        return ScriptOutcome::fail(wanted + ", saw " + pref_text(*stored));
    };
}

/// `expect timescale VALUE` and `expect volume VALUE`: one number of the run.
ScriptAction expect_number(const ScriptLine& line, const char* usage, const char* what, double (*read)(World&)) {
    // `what` is kept as a bare pointer in the action, so it must outlive it; the callers pass
    // string literals. `read` is a function pointer, which the lambdas convert to because they
    // capture nothing.
    require_words(line, 3, usage);
    double want = number_word(line, 2);
    std::string shown = line.words[2].text;
    return [want, shown, what, read](World& world) {
        double seen = read(world);
        if (std::abs(seen - want) <= float_tolerance) return ScriptOutcome::ok();
        return ScriptOutcome::fail(std::string("expected ") + what + " " + shown + ", saw " +
                                   format_script_value(real_value(seen)));
    };
}

} // namespace

// Reads two words without checking that they exist, so callers settle the word count first: five
// words with `index` 3 make words 3 and 4 the last two.
PrefValue pref_words(const ScriptLine& line, size_t index) {
    const std::string& kind = line.words[index].text;
    const std::string& text = line.words[index + 1].text;
    if (kind == "int") {
        int32_t v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The end must be reached, so "12.5" is refused, not cut to 12. 2147483648 is one past the
        // largest int32_t and is refused through `ec`.
        if (line.words[index + 1].quoted || ec != std::errc() || ptr != text.data() + text.size() || text.empty())
            throw ScriptSyntaxError(line.number, "an int pref holds a whole number of 32 bits, not '" + text + "'");
        return PrefValue::of_int(v);
    }
    if (kind == "float") return PrefValue::of_float(static_cast<float>(number_word(line, index + 1)));
    throw ScriptSyntaxError(line.number, "a pref is 'int' or 'float', not '" + kind + "'");
}

ScriptAction parse_expect_run(const std::string& form, const ScriptLine& line, const SharedState& state) {
    if (form == "pref") {
        require_words(line, 4, 5, "expect pref KEY [int|float] VALUE");
        // The number of words picks the form: with four, the last is a value of either kind; with
        // five, word 3 names the kind and word 4 is the value.
        return line.words.size() == 4 ? expect_pref_value(line) : expect_pref_kind(line);
    }
    if (form == "scene") {
        require_words(line, 3, "expect scene NAME");
        std::string want = line.words[2].text;
        return [want](World& world) {
            const std::string& seen = world.scenes().active_scene_name();
            if (seen == want) return ScriptOutcome::ok();
            return ScriptOutcome::fail("expected scene \"" + want + "\", saw \"" + seen + "\"");
        };
    }
    if (form == "timescale")
        return expect_number(line, "expect timescale VALUE", "time scale",
                             [](World& world) { return static_cast<double>(world.time().time_scale()); });
    if (form == "volume")
        return expect_number(line, "expect volume VALUE", "listener volume",
                             [](World& world) { return static_cast<double>(world.listener_volume()); });
    if (form == "log" || form == "nolog") {
        require_words(line, 3, "expect log|nolog \"TEXT\"");
        std::string text = line.words[2].text;
        bool want = form == "log";
        // Captures the shared state, not the mark itself: `mark` steps run after the whole script
        // is parsed, so the position has to be read when this step runs.
        return [text, want, state](World&) {
            // One test for both forms: `log` wants a match and `nolog` wants none. It looks at
            // what has been logged up to this moment, so a line logged later doesn't count.
            if (Log::get().contains(text, state->log_mark) == want) return ScriptOutcome::ok();
            const std::string since = state->marked ? " since the last mark" : "";
            return ScriptOutcome::fail(want ? "no line containing \"" + text + "\" was logged" + since
                                            : "a line containing \"" + text + "\" was logged" + since);
        };
    }
    return nullptr;
}

} // namespace engine::script
