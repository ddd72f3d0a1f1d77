#include <charconv>
#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_target.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine::script {

namespace {

constexpr double float_tolerance = 1e-4;

bool parse_integer(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// The value on the right of `==` or `!=`, read as the member's kind.
FieldValue expected_value(const ScriptLine& line, const ScriptTarget& target, const ScriptToken& word) {
    FieldValue v;
    v.kind = target.field->kind;
    const std::string& t = word.text;
    auto bad = [&](const char* wanted) {
        throw ScriptSyntaxError(line.number, target.text + " holds " + wanted + "; '" + t + "' is not one");
    };
    switch (target.field->kind) {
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
    case FieldValue::Kind::text: v.text = t; break;
    case FieldValue::Kind::object:
    case FieldValue::Kind::handle:
        if (word.quoted || t != "null") bad("a reference, compared only with null");
        break;
    default: throw ScriptSyntaxError(line.number, target.text + " cannot be compared");
    }
    return v;
}

bool same(const FieldValue& seen, const FieldValue& want) {
    switch (want.kind) {
    case FieldValue::Kind::boolean: return seen.b == want.b;
    case FieldValue::Kind::integer: return seen.i == want.i;
    case FieldValue::Kind::real: return std::abs(seen.f - want.f) <= float_tolerance;
    case FieldValue::Kind::text: return seen.text == want.text;
    case FieldValue::Kind::object: return object_of(seen.object) == nullptr;
    case FieldValue::Kind::handle: return !seen.present;
    default: return false;
    }
}

ScriptAction expect_compare(const ScriptLine& line, const Registry& registry) {
    require_words(line, 4, "expect Class.member == VALUE");
    const std::string& op = line.words[2].text;
    if (line.words[2].quoted || (op != "==" && op != "!="))
        throw ScriptSyntaxError(line.number, "expected == or != after " + line.words[1].text);
    ScriptTarget target = ScriptTarget::parse(line.words[1].text, registry, false, line.number);
    FieldValue want = expected_value(line, target, line.words[3]);
    bool equal = op == "==";
    std::string shown = line.words[3].quoted ? "\"" + line.words[3].text + "\"" : line.words[3].text;
    return [target, want, equal, shown](World& world) {
        FieldValue seen;
        std::string why;
        if (!target.read(world, seen, why)) return ScriptOutcome::fail(why);
        if (same(seen, want) == equal) return ScriptOutcome::ok();
        return ScriptOutcome::fail("expected " + target.text + (equal ? " == " : " != ") + shown + ", saw " +
                                   format_script_value(seen));
    };
}

} // namespace

void require_words(const ScriptLine& line, size_t count, const char* usage) {
    if (line.words.size() != count) throw ScriptSyntaxError(line.number, std::string("expected '") + usage + "'");
}

double number_word(const ScriptLine& line, size_t index) {
    double v = 0;
    if (index >= line.words.size() || line.words[index].quoted || !parse_script_number(line.words[index].text, v))
        throw ScriptSyntaxError(line.number, "expected a finite number as word " + std::to_string(index + 1) +
                                                 (index < line.words.size() ? ", not '" + line.words[index].text + "'" : ""));
    return v;
}

ScriptAction parse_expect(const ScriptLine& line, const Registry& registry) {
    if (line.words.size() < 2) throw ScriptSyntaxError(line.number, "expect what?");
    const std::string form = line.words[1].quoted ? std::string() : line.words[1].text;

    if (form == "active" || form == "inactive") {
        require_words(line, 3, "expect active|inactive Class.member");
        ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, false, line.number);
        if (target.field->kind != FieldValue::Kind::object)
            throw ScriptSyntaxError(line.number, target.text + " is not a reference");
        bool want = form == "active";
        return [target, want](World& world) {
            std::string why;
            GameObject* o = target.object(world, why);
            if (!o) return ScriptOutcome::fail(why);
            if (o->active_in_hierarchy() == want) return ScriptOutcome::ok();
            return ScriptOutcome::fail("expected '" + o->path() + "' (" + target.text + ") " + (want ? "active" : "inactive") +
                                       ", saw " + (want ? "inactive" : "active"));
        };
    }
    if (form == "pressable" || form == "unpressable") {
        require_words(line, 3, "expect pressable|unpressable Class.method[(ARG)]");
        ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, true, line.number);
        bool want = form == "pressable";
        return [target, want](World& world) {
            glm::vec2 centre;
            std::string why;
            Button* button = pressable_button(world, target, centre, why);
            if ((button != nullptr) == want) return ScriptOutcome::ok();
            if (want) return ScriptOutcome::fail("expected a finger to press " + target.text + ": " + why);
            return ScriptOutcome::fail("expected no finger to press " + target.text + ", but '" +
                                       button->game_object().path() + "' takes the press");
        };
    }
    if (form == "near") {
        require_words(line, 7, "expect near Class.member X Y Z DISTANCE");
        ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, false, line.number);
        if (target.field->kind != FieldValue::Kind::object)
            throw ScriptSyntaxError(line.number, target.text + " is not a reference");
        const glm::vec3 want(number_word(line, 3), number_word(line, 4), number_word(line, 5));
        const double distance = number_word(line, 6);
        return [target, want, distance](World& world) {
            std::string why;
            GameObject* o = target.object(world, why);
            if (!o) return ScriptOutcome::fail(why);
            const glm::vec3 seen = o->transform().position();
            if (glm::length(seen - want) <= distance) return ScriptOutcome::ok();
            char buf[160];
            std::snprintf(buf, sizeof buf, " within %g of (%.3f, %.3f, %.3f), saw (%.3f, %.3f, %.3f)", distance,
                          want.x, want.y, want.z, seen.x, seen.y, seen.z);
            return ScriptOutcome::fail("expected '" + o->path() + "' (" + target.text + ")" + buf);
        };
    }
    if (form == "playing" || form == "silent") {
        require_words(line, 3, "expect playing|silent Class.member");
        ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, false, line.number);
        bool want = form == "playing";
        return [target, want](World& world) {
            std::string why;
            FieldValue v;
            if (!target.read(world, v, why)) return ScriptOutcome::fail(why);
            auto* source = dynamic_cast<AudioSource*>(v.object);
            if (!source) {
                GameObject* o = object_of(v.object);
                source = o ? o->get_component<AudioSource>() : nullptr;
            }
            if (!source) return ScriptOutcome::fail(target.text + " is not a sound source");
            if (source->is_playing() == want) return ScriptOutcome::ok();
            return ScriptOutcome::fail("expected '" + source->game_object().path() + "' (" + target.text + ") " +
                                       (want ? "playing" : "silent") + ", saw " + (want ? "silent" : "playing"));
        };
    }
    if (form == "enabled" || form == "disabled") {
        require_words(line, 3, "expect enabled|disabled Class.member");
        ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, false, line.number);
        if (target.field->kind != FieldValue::Kind::object)
            throw ScriptSyntaxError(line.number, target.text + " is not a reference");
        bool want = form == "enabled";
        return [target, want](World& world) {
            std::string why;
            FieldValue v;
            if (!target.read(world, v, why)) return ScriptOutcome::fail(why);
            auto* c = dynamic_cast<Component*>(v.object);
            if (!c) return ScriptOutcome::fail(target.text + " is not a component");
            if (c->enabled() == want) return ScriptOutcome::ok();
            return ScriptOutcome::fail("expected " + target.text + " " + (want ? "enabled" : "disabled") + ", saw " +
                                       (want ? "disabled" : "enabled"));
        };
    }
    if (form == "text") {
        require_words(line, 4, "expect text Class.member \"TEXT\"");
        ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, false, line.number);
        std::string want = line.words[3].text;
        return [target, want](World& world) {
            std::string why;
            FieldValue v;
            if (!target.read(world, v, why)) return ScriptOutcome::fail(why);
            auto* text = dynamic_cast<Text*>(v.object);
            if (!text) {
                GameObject* o = object_of(v.object);
                text = o ? o->get_component<Text>() : nullptr;
            }
            if (!text) return ScriptOutcome::fail(target.text + " is not a Text");
            if (text->text == want) return ScriptOutcome::ok();
            return ScriptOutcome::fail("expected " + target.text + " to show \"" + want + "\", saw \"" + text->text + "\"");
        };
    }
    if (form == "pref") {
        require_words(line, 4, "expect pref KEY VALUE");
        std::string key = line.words[2].text;
        double want = number_word(line, 3);
        std::string shown = line.words[3].text;
        return [key, want, shown](World& world) {
            PrefValue stored = world.prefs().find(key).value_or(PrefValue::of_int(0));
            double seen = stored.kind == PrefValue::Kind::Int ? stored.i : stored.f;
            if (std::abs(seen - want) <= float_tolerance) return ScriptOutcome::ok();
            FieldValue shown_seen;
            shown_seen.kind = stored.kind == PrefValue::Kind::Int ? FieldValue::Kind::integer : FieldValue::Kind::real;
            shown_seen.i = stored.i;
            shown_seen.f = stored.f;
            return ScriptOutcome::fail("expected pref \"" + key + "\" = " + shown + ", saw " + format_script_value(shown_seen));
        };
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
    if (form == "timescale") {
        require_words(line, 3, "expect timescale VALUE");
        double want = number_word(line, 2);
        std::string shown = line.words[2].text;
        return [want, shown](World& world) {
            double seen = world.time().time_scale();
            if (std::abs(seen - want) <= float_tolerance) return ScriptOutcome::ok();
            FieldValue v;
            v.kind = FieldValue::Kind::real;
            v.f = seen;
            return ScriptOutcome::fail("expected time scale " + shown + ", saw " + format_script_value(v));
        };
    }
    if (form == "log" || form == "nolog") {
        require_words(line, 3, "expect log|nolog \"TEXT\"");
        std::string text = line.words[2].text;
        bool want = form == "log";
        return [text, want](World&) {
            if (Log::get().contains(text) == want) return ScriptOutcome::ok();
            return ScriptOutcome::fail(want ? "no line containing \"" + text + "\" was logged"
                                            : "a line containing \"" + text + "\" was logged");
        };
    }
    return expect_compare(line, registry);
}

} // namespace engine::script
