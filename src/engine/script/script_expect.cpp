/*
 * Turns `expect` lines into actions the script runs later. Parsing settles the form, the operator
 * and the wanted value, and throws ScriptSyntaxError for a malformed line; the returned action
 * then reads the world and reports a mismatch as a failed outcome. Comparisons of members and of
 * method answers share compare(), which differs for them only in the reader it is given. The word
 * helpers further down serve the other script commands too.
 */
#include <charconv>
#include <cmath>

#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_target.h"

namespace engine::script {

namespace {

// The whole text must be used up, so "12x" is refused, and so are "+5" and a number too large for
// long long.
bool parse_integer(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// What a comparison compares: its name in messages, whether it "holds" or "answers" the
/// value, the value's kind, and whether that is a reference to an asset.
struct Compared {
    std::string what;
    const char* verb;
    FieldValue::Kind kind;
    bool asset;
};

/// The value on the right of `==` or `!=`, read as the compared kind. A reference to an asset
/// takes its name; other references compare only with null.
FieldValue expected_value(const ScriptLine& line, const Compared& c, const ScriptToken& word) {
    FieldValue v;
    v.kind = c.kind;
    const std::string& t = word.text;
    // Throws each time it is called, so a case that calls it never reaches its break with a
    // half-read value.
    auto bad = [&](const char* wanted) {
        throw ScriptSyntaxError(line.number, c.what + " " + c.verb + " " + wanted + "; '" + t + "' is not one");
    };
    switch (c.kind) {
    case FieldValue::Kind::boolean:
        if (word.quoted || (t != "true" && t != "false")) bad("true or false");
        v.b = t == "true";
        break;
    case FieldValue::Kind::integer:
        if (word.quoted || !parse_integer(t, v.i)) bad("a whole number");
        break;
    case FieldValue::Kind::real:
        if (word.quoted || !parse_script_number(t, v.f)) bad("a number");
        break;
    // Quotes are optional for a text: true and "true" both stand for the same four letters here.
    case FieldValue::Kind::text: v.text = t; break;
    case FieldValue::Kind::object:
        // `present` marks an asset's name; without it the reference is compared with null.
        if (c.asset && (word.quoted || t != "null")) {
            // A quoted "null" lands here as the name of an asset, while a bare null means no
            // reference at all.
            v.text = t;
            v.present = true;
        } else if (word.quoted || t != "null") {
            bad("a reference, compared only with null");
        }
        break;
    case FieldValue::Kind::handle:
        if (word.quoted || t != "null") bad("a reference, compared only with null");
        break;
    default: throw ScriptSyntaxError(line.number, c.what + " cannot be compared");
    }
    return v;
}

// The wanted value's kind decides which member is compared, so the reader must fill in that same
// kind.
bool same(const FieldValue& seen, const FieldValue& want) {
    switch (want.kind) {
    case FieldValue::Kind::boolean: return seen.b == want.b;
    case FieldValue::Kind::integer: return seen.i == want.i;
    // With a tolerance of 0.0001, 0.30004 equals 0.3 but 0.3002 does not. A NaN equals nothing, so
    // `!=` holds for it.
    case FieldValue::Kind::real: return std::abs(seen.f - want.f) <= float_tolerance;
    case FieldValue::Kind::text: return seen.text == want.text;
    case FieldValue::Kind::object: {
        if (!want.present) return seen.object == nullptr;
        // A null reference, or an object that is no asset, gives null from the cast and so differs
        // from every asset name.
        auto* asset = dynamic_cast<const Asset*>(seen.object);
        return asset && asset->name == want.text;
    }
    case FieldValue::Kind::handle: return !seen.present;
    default: return false;
    }
}

/// How a comparison reads what it compares.
using ValueReader = std::function<bool(World&, FieldValue&, std::string&)>;

/// `WHAT == VALUE` or `WHAT != VALUE`, from word `at` on (the operator, then the value).
ScriptAction compare(const ScriptLine& line, size_t at, const Compared& c, ValueReader read) {
    const std::string& what = c.what;
    const std::string& op = line.words[at].text;
    if (line.words[at].quoted || (op != "==" && op != "!="))
        throw ScriptSyntaxError(line.number, "expected == or != after " + what);
    FieldValue want = expected_value(line, c, line.words[at + 1]);
    bool equal = op == "==";
    // Puts back the quotes the tokenizer took off, so that a failure shows the value as a text.
    std::string shown = line.words[at + 1].quoted ? "\"" + line.words[at + 1].text + "\"" : line.words[at + 1].text;
    // Everything is captured by value, because the line and the Compared may be gone by the time
    // the action runs.
    return [what, want, equal, shown, read](World& world) {
        FieldValue seen;
        std::string why;
        // A value that cannot be read fails the line under `!=` as well; it does not count as
        // being different.
        if (!read(world, seen, why)) return ScriptOutcome::fail(why);
        // For `!=`, `equal` is false, so seeing 3 where 4 is unwanted gives false == false and
        // passes.
        if (same(seen, want) == equal) return ScriptOutcome::ok();
        return ScriptOutcome::fail("expected " + what + (equal ? " == " : " != ") + shown + ", saw " +
                                   format_script_value(seen));
    };
}

ScriptAction expect_member(const ScriptLine& line, const Registry& registry) {
    require_words(line, 4, "expect Class.member == VALUE");
    ScriptTarget target = ScriptTarget::parse(line.words[1].text, registry, false, line.number);
    // The field pointer can be null, so it is tested before its asset flag is read.
    const bool asset = target.field && target.field->asset;
    return compare(
        line, 2, {target.text, "holds", target.kind(), asset},
        [target](World& world, FieldValue& out, std::string& why) { return target.read(world, out, why); });
}

ScriptAction expect_call(const ScriptLine& line, const Registry& registry) {
    require_words(line, 5, "expect call Class.method[(ARG)] == VALUE");
    ScriptTarget target = method_word(line, 2, registry);
    // The method pointer is used without a test because method_word has refused paths. A method
    // without an answer is refused at parsing, before anything is called.
    if (target.method->answer == FieldValue::Kind::none)
        throw ScriptSyntaxError(line.number,
                                target.text + " answers nothing to compare (only a bool, an int or a text)");
    return compare(line, 3, {target.text, "answers", target.method->answer, false},
                   [target](World& world, FieldValue& out, std::string& why) {
                       // The component is looked up on each run, not at parsing, so the line sees
                       // the world as it is at that moment. The method is really called, with
                       // whatever effects it has.
                       Component* c = target.instance(world, why);
                       if (!c) return false;
                       out = target.method->ask(*c, target.arg);
                       return true;
                   });
}

} // namespace

void require_words(const ScriptLine& line, size_t count, const char* usage) {
    require_words(line, count, count, usage);
}

// Both bounds are inclusive, and a quoted text counts as one word whatever spaces it holds.
void require_words(const ScriptLine& line, size_t least, size_t most, const char* usage) {
    if (line.words.size() < least || line.words.size() > most)
        throw ScriptSyntaxError(line.number, std::string("expected '") + usage + "'");
}

double number_word(const ScriptLine& line, size_t index) {
    double v = 0;
    // The bounds test comes first, so a missing word is reported instead of read. Messages count
    // words from 1: index 2 is called word 3.
    if (index >= line.words.size() || line.words[index].quoted || !parse_script_number(line.words[index].text, v))
        throw ScriptSyntaxError(line.number,
                                "expected a finite number as word " + std::to_string(index + 1) +
                                    (index < line.words.size() ? ", not '" + line.words[index].text + "'" : ""));
    return v;
}

// The index is not checked here, so callers check the word count first. The kind is known from
// parsing alone, which lets a wrong target fail before the script acts on it.
ScriptTarget reference_word(const ScriptLine& line, size_t index, const Registry& registry) {
    ScriptTarget target = ScriptTarget::parse(line.words[index].text, registry, false, line.number);
    if (target.kind() != FieldValue::Kind::object)
        throw ScriptSyntaxError(line.number, target.text + " is not a reference");
    return target;
}

// Callers check the word count first here too. Refusing a path is what lets them use the target's
// method directly.
ScriptTarget method_word(const ScriptLine& line, size_t index, const Registry& registry) {
    ScriptTarget target = ScriptTarget::parse(line.words[index].text, registry, true, line.number);
    if (target.is_path())
        throw ScriptSyntaxError(line.number, "'" + target.text + "' is an object; this takes Class.method");
    return target;
}

ScriptAction parse_expect(const ScriptLine& line, const Registry& registry, const SharedState& state) {
    if (line.words.size() < 2) throw ScriptSyntaxError(line.number, "expect what?");
    // A quoted word is not taken as the name of a form.
    const std::string form = line.words[1].quoted ? std::string() : line.words[1].text;
    if (form == "call") return expect_call(line, registry);
    if (ScriptAction a = parse_expect_object(form, line, registry)) return a;
    if (ScriptAction a = parse_expect_press(form, line, registry)) return a;
    if (ScriptAction a = parse_expect_run(form, line, state)) return a;
    // What no form claims is read as a member: `expect Door.open == true` ends up here. A misspelt
    // form does too, so `expect bogus` fails on its word count with the usage of the member form.
    return expect_member(line, registry);
}

} // namespace engine::script
