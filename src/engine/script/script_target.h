#pragma once
#include <string>

#include "engine/reflect/type_info.h"

namespace engine {

class World;
class Registry;
class GameObject;

/// `Class.member`, `Class#N.member` or `Class.method(ARG)` as scripts write it, checked against
/// the registry when the script is read.
struct ScriptTarget {
    std::string text;
    const TypeInfo* type = nullptr;
    int index = 0;
    const FieldInfo* field = nullptr;
    const MethodInfo* method = nullptr;
    bool has_arg = false;
    MethodArg arg;

    /// Parses and checks a target; `want_method` picks a method rather than a field. Throws
    /// ScriptSyntaxError naming the line.
    static ScriptTarget parse(const std::string& text, const Registry& registry, bool want_method, int line);

    /// The component the target names: the N-th live one of its class in load order. nullptr
    /// for class-wide members or when there is none (then `why` says so).
    Component* instance(World& world, std::string& why) const;
    /// Reads the field; false (with `why`) when there is no live instance to read it from.
    bool read(World& world, FieldValue& out, std::string& why) const;
    /// The object a reference field points at (a component's object for component references).
    GameObject* object(World& world, std::string& why) const;
};

/// The game object behind a reference value (itself, or a component's object), or nullptr.
GameObject* object_of(Object* referenced);

} // namespace engine
