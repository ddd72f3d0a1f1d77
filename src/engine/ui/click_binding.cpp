/*
 * Reads the calls that a scene attaches to a button and carries them out on a click.
 * FieldTraits<ClickBinding>::read checks the target, type, method and argument while loading, so a
 * bad binding stops there with a FieldError. invoke searches by name again at click time, because
 * the target or its component may have gone since, and throws EngineError if so; Button::click
 * runs it inside a guard and uses describe to label it.
 */
#include "engine/ui/click_binding.h"

#include <cstdint>
#include <typeindex>

#include "engine/core/error.h"

namespace engine {

namespace {

std::string arg_kind_text(MethodArg::Kind kind) {
    switch (kind) {
    case MethodArg::Kind::none: return "no argument";
    case MethodArg::Kind::integer: return "an integer argument";
    case MethodArg::Kind::text: return "a text argument";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// The result refers to the text inside `j`, so it is valid only as long as `j` is; read copies it
// into the binding.
const std::string& required_text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) throw FieldError(std::string("a click binding needs \"") + key + "\"");
    if (!it->is_string())
        throw FieldError(std::string("\"") + key + "\" of a click binding must be a text, got " +
                         json_type_name(*it));
    return it->get_ref<const std::string&>();
}

} // namespace

void ClickBinding::invoke() const {
    GameObject* object = target.get();
    if (!object) throw EngineError("the target of " + type + "." + method + " is gone");
    for (const auto& c : object->components()) {
        // The name must match exactly, and the first match is the only one called, even if the
        // object carries two components of that type.
        if (c->type().name != type) continue;
        const MethodInfo* m = c->type().find_method(method);
        if (!m) throw EngineError(type + " has no method '" + method + "'");
        m->call(*c, arg);
        // Leaving at once also means that the component list, which the method may have changed,
        // is not walked any further.
        return;
    }
    throw EngineError("no " + type + " on '" + object->path() + "'");
}

// Gives, for example, `Shop.buy(3) on nothing` once the target is gone. It does not throw, so it
// can label a binding that invoke would refuse.
std::string ClickBinding::describe() const {
    std::string out = type + "." + method + "(";
    if (arg.kind == MethodArg::Kind::integer) out += std::to_string(arg.i);
    if (arg.kind == MethodArg::Kind::text) out += "\"" + arg.text + "\"";
    out += ") on ";
    const GameObject* object = target.get();
    if (object) {
        out += '\'';
        out += object->path();
        out += '\'';
    } else {
        out += "nothing";
    }
    return out;
}

void FieldTraits<ClickBinding>::read(ClickBinding& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) detail::wrong("a click binding {\"target\", \"type\", \"method\"}", j);
    // Refusing unknown keys catches a misspelt "arg", which would otherwise pass unnoticed on a
    // method that takes no argument.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "type" && key != "method" && key != "arg")
            throw FieldError("unknown key \"" + key + "\" in a click binding");

    const std::string& path = required_text(j, "target");
    const std::string& type_name = required_text(j, "type");
    const std::string& method_name = required_text(j, "method");

    GameObject* object = ctx.resolve_object(path);
    if (!object) throw FieldError("no object at path '" + path + "'");
    const TypeInfo* type = ctx.find_type(type_name);
    if (!type) throw FieldError("no component type '" + type_name + "'");
    // Compares the component's exact class, so one derived from `type` does not count. invoke is
    // equally strict about the name.
    bool carries = false;
    for (const auto& c : object->components()) {
        const Component& component = *c; // typeid of a plain reference: no call inside the operand
        if (std::type_index(typeid(component)) == type->type) carries = true;
    }
    if (!carries) throw FieldError("'" + path + "' has no " + type_name);
    const MethodInfo* m = type->find_method(method_name);
    if (!m) throw FieldError(type_name + " has no method '" + method_name + "'");

    MethodArg arg;
    if (auto it = j.find("arg"); it != j.end()) {
        // A number written as 3.0 is a floating-point value in JSON and is refused below.
        if (it->is_number_integer()) {
            try {
                arg.i = detail::json_int(*it);
            } catch (const FieldError& e) {
                // Thrown again with the key's name in front, since the inner message alone would
                // not say which value was wrong.
                throw FieldError(std::string("\"arg\" of a click binding: ") + e.what());
            }
            arg.kind = MethodArg::Kind::integer;
        } else if (it->is_string()) {
            arg.kind = MethodArg::Kind::text;
            arg.text = it->get<std::string>();
        } else {
            throw FieldError("\"arg\" of a click binding must be an integer or a text, got " + json_type_name(*it));
        }
    }
    // Also catches an absent "arg" on a method that needs one, as `arg` then keeps its initial
    // kind.
    if (arg.kind != m->arg)
        throw FieldError(type_name + "." + method_name + " takes " + arg_kind_text(m->arg) +
                         ", the binding gives " + arg_kind_text(arg.kind));

    // Nothing is written to `out` until every check has passed, so a binding that is refused
    // leaves it as it was.
    out.target = Ref<GameObject>(object);
    out.type = type_name;
    out.method = method_name;
    out.arg = std::move(arg);
    out.arg_names_scene = m->arg_names_scene;
}

} // namespace engine
