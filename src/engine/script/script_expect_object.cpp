/*
 * Builds the `expect` checks that look at objects and components: yes-or-no states, position,
 * heading, shown text and counts of live components. Each parser checks the words and resolves the
 * target or class at load, then returns an action that reads the world afresh when it runs. The
 * state forms share expect_state and differ only in the reader function they pass, and each pair
 * of opposite words uses one reader with the wanted state flipped. A reader returns false, with a
 * reason in `why`, when there is nothing to read, which fails the step whichever state was wanted.
 */
#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/registry.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_target.h"
#include "engine/ui/text.h"

namespace engine::script {

namespace {

/// Reads a yes-or-no state of what a target names into `state`, with `who` naming it for the
/// message; false (with `why`) when there is nothing to read.
using StateReader = bool (*)(World&, const ScriptTarget&, bool& state, std::string& who, std::string& why);

/// `expect YES|NO TARGET` for one yes-or-no state.
ScriptAction expect_state(const ScriptTarget& target, bool want, const std::string& yes, const std::string& no,
                          StateReader read) {
    // The target and both words are copied into the action, since the caller passes temporaries
    // that are gone when the action runs. `read` is a plain function pointer and carries no state
    // of its own.
    return [target, want, yes, no, read](World& world) {
        bool state = false;
        std::string who, why;
        // Comes before the comparison so that an unreadable target doesn't pass as `false`:
        // `expect inactive` on a null reference fails and isn't taken as inactive.
        if (!read(world, target, state, who, why)) return ScriptOutcome::fail(why);
        if (state == want) return ScriptOutcome::ok();
        // With two states, a mismatch means the other one was seen, so the message can name it
        // without keeping the value.
        return ScriptOutcome::fail("expected " + who + " " + (want ? yes : no) + ", saw " + (want ? no : yes));
    };
}

/// The referenced object with its path and the target for messages.
GameObject* named_object(World& world, const ScriptTarget& target, std::string& who, std::string& why) {
    GameObject* o = target.object(world, why);
    // A path target is shown by the object's path alone; a member target adds its own text, so the
    // message tells both which object was found and which reference led to it. `who` stays
    // untouched when no object is found.
    if (o) who = target.is_path() ? "'" + o->path() + "'" : "'" + o->path() + "' (" + target.text + ")";
    return o;
}

// Asks for the state in the hierarchy, which also depends on the object's parents. The pointer
// converts to the result: null means nothing was read, and `why` was filled by the lookup.
bool read_active(World& world, const ScriptTarget& target, bool& state, std::string& who, std::string& why) {
    GameObject* o = named_object(world, target, who, why);
    if (o) state = o->active_in_hierarchy();
    return o;
}

// Asks for the object's own flag, so an object that is switched on under an inactive parent reads
// as active here and inactive in read_active.
bool read_active_self(World& world, const ScriptTarget& target, bool& state, std::string& who, std::string& why) {
    GameObject* o = named_object(world, target, who, why);
    if (o) state = o->active_self();
    return o;
}

// Needs the component itself and not its object, so it reads the reference directly instead of
// going through named_object. A null reference fails the cast too and is reported as not being a
// component.
bool read_enabled(World& world, const ScriptTarget& target, bool& state, std::string& who, std::string& why) {
    FieldValue v;
    if (!target.read(world, v, why)) return false;
    auto* c = dynamic_cast<Component*>(v.object);
    if (!c) {
        why = target.text + " is not a component";
        return false;
    }
    who = target.text;
    state = c->enabled();
    return true;
}

/// The component of type T a target references, or the first one on the object it references.
template <class T> T* referenced(World& world, const ScriptTarget& target, std::string& why) {
    // Two different failures give nullptr: an unreadable target, and an object without a T. `why`
    // is filled by the failed read but not by the missing T, so callers add their own message when
    // it is empty.
    FieldValue v;
    if (!target.read(world, v, why)) return nullptr;
    // The direct cast comes first so that a reference to one particular component is used as it
    // is, even when its object holds several of type T.
    if (auto* t = dynamic_cast<T*>(v.object)) return t;
    GameObject* o = object_of(v.object);
    return o ? o->get_component<T>() : nullptr;
}

bool read_playing(World& world, const ScriptTarget& target, bool& state, std::string& who, std::string& why) {
    auto* source = referenced<AudioSource>(world, target, why);
    if (!source) {
        // Keeps a reason the read already gave and fills in one only when the target was read but
        // led to no AudioSource.
        if (why.empty()) why = target.text + " is not a sound source";
        return false;
    }
    who = "'" + source->game_object().path() + "' (" + target.text + ")";
    state = source->is_playing();
    return true;
}

// Three decimals per axis keep the message short; the comparison itself uses the unrounded
// positions.
std::string vec_text(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return buf;
}

/// Tolerances when a script gives none: a centimetre, half a degree.
constexpr double default_distance = 0.01;
constexpr double default_degrees = 0.5;

/// The tolerance a line may end with, as word `index`: a number from 0, else `fallback`.
double tolerance_word(const ScriptLine& line, size_t index, double fallback) {
    if (index >= line.words.size()) return fallback;
    // number_word refuses a word that isn't a number, so a mistyped tolerance stops the load and
    // isn't replaced by the fallback. Zero is allowed and asks for an exact match.
    const double v = number_word(line, index);
    if (v < 0) throw ScriptSyntaxError(line.number, "a tolerance is not negative");
    return v;
}

ScriptAction expect_near(const ScriptLine& line, const Registry& registry) {
    require_words(line, 6, 7, "expect near Class.member X Y Z [TOLERANCE]");
    ScriptTarget target = reference_word(line, 2, registry);
    // The wanted point is narrowed to float here, the type position() is compared in.
    const glm::vec3 want(number_word(line, 3), number_word(line, 4), number_word(line, 5));
    const double distance = tolerance_word(line, 6, default_distance);
    return [target, want, distance](World& world) {
        std::string who, why;
        GameObject* o = named_object(world, target, who, why);
        if (!o) return ScriptOutcome::fail(why);
        const glm::vec3 seen = o->transform().position();
        // Straight-line distance, with the limit included. With the default 0.01, an offset of
        // 0.006 on x and 0.006 on y is about 0.0085 long and passes, while 0.008 on both is about
        // 0.0113 and fails.
        if (glm::length(seen - want) <= distance) return ScriptOutcome::ok();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", distance);
        return ScriptOutcome::fail("expected " + who + " within " + buf + " of " + vec_text(want) + ", saw " +
                                   vec_text(seen));
    };
}

ScriptAction expect_yaw(const ScriptLine& line, const Registry& registry) {
    require_words(line, 4, 5, "expect yaw Class.member DEGREES [TOLERANCE]");
    ScriptTarget target = reference_word(line, 2, registry);
    const double want = number_word(line, 3);
    const double tolerance = tolerance_word(line, 4, default_degrees);
    return [target, want, tolerance](World& world) {
        std::string who, why;
        GameObject* o = named_object(world, target, who, why);
        if (!o) return ScriptOutcome::fail(why);
        const double seen = o->transform().yaw();
        // Headings meet across 0: 359 is one degree from 1.
        const double apart = std::fmod(std::abs(seen - want), 360.0);
        if (std::min(apart, 360.0 - apart) <= tolerance) return ScriptOutcome::ok();
        char buf[96];
        std::snprintf(buf, sizeof buf, " heading %g degrees within %g, saw %.2f", want, tolerance, seen);
        return ScriptOutcome::fail("expected " + who + buf);
    };
}

ScriptAction expect_text(const ScriptLine& line, const Registry& registry) {
    require_words(line, 4, "expect text Class.member \"TEXT\"");
    // The target may refer to a Text or to an object that carries one, so its kind isn't narrowed
    // here; referenced() sorts it out at run time.
    ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, false, line.number);
    std::string want = line.words[3].text;
    return [target, want](World& world) {
        std::string why;
        Text* text = referenced<Text>(world, target, why);
        if (!text) return ScriptOutcome::fail(why.empty() ? target.text + " is not a Text" : why);
        // An exact comparison of the whole string: case, spaces and line breaks count.
        if (text->text == want) return ScriptOutcome::ok();
        return ScriptOutcome::fail("expected " + target.text + " to show \"" + want + "\", saw \"" + text->text +
                                   "\"");
    };
}

ScriptAction expect_count(const ScriptLine& line, const Registry& registry) {
    require_words(line, 4, "expect count Class N");
    // The type is found once at load, so a misspelt class stops the script at once and doesn't
    // quietly count 0.
    const TypeInfo* type = registry.find(line.words[2].text);
    if (!type) throw ScriptSyntaxError(line.number, "unknown class '" + line.words[2].text + "'");
    const double n = number_word(line, 3);
    // Checked before the cast to size_t, which would cut 2.5 down to 2 and has no meaning for a
    // negative number.
    if (n < 0 || n != std::floor(n)) throw ScriptSyntaxError(line.number, "a count is a whole number from 0");
    const size_t want = static_cast<size_t>(n);
    return [type, want](World& world) {
        size_t seen = 0;
        // Counts by the identity of the type record, so a component of a derived class with its
        // own record isn't included. Empty slots and components that are no longer live are
        // skipped.
        for (Component* c : world.components())
            if (c && c->is_live() && &c->type() == type) ++seen;
        if (seen == want) return ScriptOutcome::ok();
        return ScriptOutcome::fail("expected " + std::to_string(want) + " live " + type->name + ", saw " +
                                   std::to_string(seen));
    };
}

} // namespace

// The word count is checked before the target is parsed, because the target parsers index word 2
// directly.
ScriptAction parse_expect_object(const std::string& form, const ScriptLine& line, const Registry& registry) {
    if (form == "active" || form == "inactive") {
        require_words(line, 3, "expect active|inactive Class.member");
        return expect_state(reference_word(line, 2, registry), form == "active", "active", "inactive", read_active);
    }
    if (form == "activeself" || form == "inactiveself") {
        require_words(line, 3, "expect activeself|inactiveself Class.member");
        return expect_state(reference_word(line, 2, registry), form == "activeself", "active itself",
                            "inactive itself", read_active_self);
    }
    if (form == "enabled" || form == "disabled") {
        require_words(line, 3, "expect enabled|disabled Class.member");
        return expect_state(reference_word(line, 2, registry), form == "enabled", "enabled", "disabled",
                            read_enabled);
    }
    if (form == "playing" || form == "silent") {
        require_words(line, 3, "expect playing|silent Class.member");
        // Parsed without reference_word's check on the kind; a target that leads to no AudioSource
        // is reported by read_playing when the step runs.
        ScriptTarget target = ScriptTarget::parse(line.words[2].text, registry, false, line.number);
        return expect_state(target, form == "playing", "playing", "silent", read_playing);
    }
    if (form == "near") return expect_near(line, registry);
    if (form == "yaw") return expect_yaw(line, registry);
    if (form == "text") return expect_text(line, registry);
    if (form == "count") return expect_count(line, registry);
    // Not an error: nullptr tells parse_expect to try the next group of forms.
    return nullptr;
}

} // namespace engine::script
