/*
 * Turns one word of a script into a checked target, then finds what it names in the running world.
 * parse does the text work and the registry lookups once, throwing ScriptSyntaxError with the line
 * number, and leaves either a path or a type with a field or method. instance, read and object do
 * their search afresh at each call and store nothing in the target, so the same target can give a
 * different component later. They report trouble through their result and a reason in `why`. The
 * type, field and method pointers are plain ones, so the type information must outlive the target.
 */
#include "engine/script/script_target.h"

#include <charconv>

#include "engine/core/world.h"
#include "engine/reflect/registry.h"
#include "engine/script/script.h"

namespace engine {

namespace {
// The whole text has to be the number: "12" passes, while "12x" stops at the x and fails, though
// `out` already holds 12 by then. A leading minus is accepted, a plus or a space is not, and a
// number too big for int fails.
bool parse_int(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// `/A/B/C`: every step named, no empty ones.
ScriptTarget parse_path(const std::string& text, int line) {
    ScriptTarget t;
    t.text = text;
    t.path = text.substr(1);
    // An empty path must not get through, because is_path() recognises this form by the path being
    // non-empty.
    if (t.path.empty() || t.path.back() == '/' || t.path.find("//") != std::string::npos)
        throw ScriptSyntaxError(line, "'" + text + "' is not an object path like /Canvas/PausePanel");
    return t;
}

/// Splits `member[K]` into the member and K (-1 without brackets).
int take_item(std::string& member, const std::string& text, int line) {
    auto open = member.find('[');
    if (open == std::string::npos) return -1;
    int k = -1;
    // For "lanes[2]" the bracket is at 5 and the size is 8, so one character from position 6 is
    // read: "2". The test for ']' comes first, so a lone "lanes[" never reaches the length
    // arithmetic, and "lanes[]" fails as an empty number.
    if (member.back() != ']' || !parse_int(member.substr(open + 1, member.size() - open - 2), k) || k < 0)
        throw ScriptSyntaxError(line, "'" + text + "': a list item is [K], K a whole number from 0");
    // The caller looks the field up by this name, so the brackets have to go.
    member.resize(open);
    return k;
}
} // namespace

ScriptTarget ScriptTarget::parse(const std::string& text, const Registry& registry, bool want_method, int line) {
    // Decided before any splitting, so dots and parentheses in an object's name stay part of the
    // path. Such a target has no type, field or method, whatever `want_method` says.
    if (!text.empty() && text.front() == '/') return parse_path(text, line);
    ScriptTarget t;
    t.text = text;
    std::string member_part = text;
    std::string arg_text;
    // The argument is cut off before the dot is searched for. In `Log.say("a.b")` only `Log.say`
    // is left to split.
    auto paren = text.find('(');
    if (paren != std::string::npos) {
        if (text.back() != ')') throw ScriptSyntaxError(line, "'" + text + "': an argument ends with ')'");
        arg_text = text.substr(paren + 1, text.size() - paren - 2);
        member_part = text.substr(0, paren);
        t.has_arg = true;
    }
    auto dot = member_part.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == member_part.size())
        throw ScriptSyntaxError(line, "'" + text + "' is not Class.member");
    std::string cls = member_part.substr(0, dot);
    std::string member = member_part.substr(dot + 1);
    // `Enemy#2.hp` gives class Enemy and index 2, the third live one, as counting starts at 0.
    // Without # the index stays 0, the first.
    if (auto hash = cls.find('#'); hash != std::string::npos) {
        if (!parse_int(cls.substr(hash + 1), t.index) || t.index < 0)
            throw ScriptSyntaxError(line, "'" + text + "': the index after # is a whole number from 0");
        cls = cls.substr(0, hash);
    }
    t.type = registry.find(cls);
    if (!t.type) throw ScriptSyntaxError(line, "unknown class '" + cls + "'");

    if (want_method) {
        t.method = t.type->find_method(member);
        if (!t.method) throw ScriptSyntaxError(line, cls + " has no method '" + member + "'");
        if (t.has_arg) {
            std::string text_arg;
            if (unquote_script_text(arg_text, text_arg)) {
                t.arg.kind = MethodArg::Kind::text;
                t.arg.text = text_arg;
            } else if (parse_int(arg_text, t.arg.i)) {
                t.arg.kind = MethodArg::Kind::integer;
            } else {
                throw ScriptSyntaxError(line, "'" + arg_text + "' is neither a whole number nor a quoted text");
            }
        }
        // One comparison catches a missing argument, an unwanted one and one of the wrong kind.
        // `names` is indexed by the enum's value, so its order must follow MethodArg::Kind.
        if (t.arg.kind != t.method->arg) {
            static const char* names[] = {"no argument", "a whole number", "a text"};
            throw ScriptSyntaxError(line, cls + "." + member + " takes " + names[static_cast<int>(t.method->arg)]);
        }
    } else {
        if (t.has_arg) throw ScriptSyntaxError(line, "'" + text + "': a field takes no argument");
        // Has to come before find_field, since it strips `[K]` from `member`.
        t.item = take_item(member, text, line);
        t.field = t.type->find_field(member);
        if (!t.field) throw ScriptSyntaxError(line, cls + " has no field '" + member + "'");
        // A field has an `item` reader only if it is a list, and read() relies on this check
        // before calling it.
        if (t.item >= 0 && !t.field->item) throw ScriptSyntaxError(line, cls + "." + member + " is not a list");
    }
    return t;
}

// Known as soon as the target is parsed, which lets commands refuse a non-reference before the
// script runs. Method targets have no field and give none.
FieldValue::Kind ScriptTarget::kind() const {
    if (is_path()) return FieldValue::Kind::object;
    if (!field) return FieldValue::Kind::none;
    return item >= 0 ? field->item_kind : field->kind;
}

// Types are compared by address, so a component of a derived class does not count. Components that
// are not live are skipped without using up a number: with a live, a dead and a live Enemy, #1 is
// the last of them. The numbers therefore shift when an earlier one goes away.
Component* ScriptTarget::instance(World& world, std::string& why) const {
    if (!type) {
        why = text + " names an object, not a component";
        return nullptr;
    }
    int seen = 0;
    for (Component* c : world.components()) {
        if (!c || !c->is_live() || &c->type() != type) continue;
        if (seen++ == index) return c;
    }
    why = "no live " + type->name + (index ? " #" + std::to_string(index) : std::string());
    return nullptr;
}

bool ScriptTarget::read(World& world, FieldValue& out, std::string& why) const {
    if (is_path()) {
        GameObject* o = world.find(path);
        if (!o) {
            why = "no object at '" + text + "'";
            return false;
        }
        out = FieldValue::of_object(o);
        return true;
    }
    // A static field needs no component, so the search is skipped and `c` stays null for the calls
    // below.
    Component* c = nullptr;
    if (!field->is_static && !(c = instance(world, why))) return false;
    if (item < 0) {
        out = field->value(c);
        return true;
    }
    if (field->item(c, static_cast<size_t>(item), out)) return true;
    why = text + " is past the end: " + field->name + " is a " + field->value(c).text;
    return false;
}

GameObject* object_of(Object* referenced) {
    if (!referenced) return nullptr;
    if (auto* o = dynamic_cast<GameObject*>(referenced)) return o;
    if (auto* c = dynamic_cast<Component*>(referenced)) return &c->game_object();
    return nullptr;
}

GameObject* ScriptTarget::object(World& world, std::string& why) const {
    FieldValue v;
    if (!read(world, v, why)) return nullptr;
    if (v.kind != FieldValue::Kind::object) {
        why = text + " is not a reference";
        return nullptr;
    }
    // object_of gives null both for an empty reference and for something that is neither a game
    // object nor a component. The pointer itself tells the two apart for the message.
    GameObject* o = object_of(v.object);
    if (!o) why = v.object ? text + " is an asset, not an object" : text + " is empty";
    return o;
}

} // namespace engine
