#include "engine/script/script_target.h"

#include <charconv>

#include "engine/core/world.h"
#include "engine/reflect/registry.h"
#include "engine/script/script.h"

namespace engine {

namespace {
bool parse_int(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}
} // namespace

ScriptTarget ScriptTarget::parse(const std::string& text, const Registry& registry, bool want_method, int line) {
    ScriptTarget t;
    t.text = text;
    std::string member_part = text;
    std::string arg_text;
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
        if (t.arg.kind != t.method->arg) {
            static const char* names[] = {"no argument", "a whole number", "a text"};
            throw ScriptSyntaxError(line, cls + "." + member + " takes " + names[static_cast<int>(t.method->arg)]);
        }
    } else {
        if (t.has_arg) throw ScriptSyntaxError(line, "'" + text + "': a field takes no argument");
        t.field = t.type->find_field(member);
        if (!t.field) throw ScriptSyntaxError(line, cls + " has no field '" + member + "'");
    }
    return t;
}

Component* ScriptTarget::instance(World& world, std::string& why) const {
    int seen = 0;
    for (Component* c : world.components()) {
        if (!c || !c->is_live() || &c->type() != type) continue;
        if (seen++ == index) return c;
    }
    why = "no live " + type->name + (index ? " #" + std::to_string(index) : std::string());
    return nullptr;
}

bool ScriptTarget::read(World& world, FieldValue& out, std::string& why) const {
    if (field->is_static) {
        out = field->value(nullptr);
        return true;
    }
    Component* c = instance(world, why);
    if (!c) return false;
    out = field->value(c);
    return true;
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
    GameObject* o = object_of(v.object);
    if (!o) why = text + " is empty";
    return o;
}

} // namespace engine
