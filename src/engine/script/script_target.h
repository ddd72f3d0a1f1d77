#pragma once
#include <string>

#include "engine/reflect/type_info.h"

namespace engine {

class World;
class Registry;
class GameObject;

/// What a script line names: `Class.member`, `Class#N.member`, a list's item `Class.member[K]`,
/// `Class.method(ARG)`, or an object by its path from the scene root, `/Canvas/PausePanel`.
/// Checked against the registry when the script is read.
struct ScriptTarget {
    std::string text;
    /// For `/A/B`: the object's path without the leading slash (empty for the other forms).
    std::string path;
    const TypeInfo* type = nullptr;
    int index = 0;
    const FieldInfo* field = nullptr;
    /// For `member[K]`: the item of the list read, else -1.
    int item = -1;
    const MethodInfo* method = nullptr;
    bool has_arg = false;
    MethodArg arg;

    /// Parses and checks a target; `want_method` picks a method rather than a field (a path
    /// then names the object whose button is meant). Throws ScriptSyntaxError naming the line.
    static ScriptTarget parse(const std::string& text, const Registry& registry, bool want_method, int line);

    /// Whether the target is an object path.
    bool is_path() const { return !path.empty(); }
    /// The kind of value the target reads: a reference for paths, the items' kind for an item.
    FieldValue::Kind kind() const;
    /// The component the target names: the N-th live one of its class in load order. nullptr
    /// for class-wide members, paths, or when there is none (then `why` says so).
    Component* instance(World& world, std::string& why) const;
    /// Reads the field (the item, the object at the path); false (with `why`) when there is
    /// nothing to read it from.
    bool read(World& world, FieldValue& out, std::string& why) const;
    /// The object a reference points at (a component's object for component references).
    GameObject* object(World& world, std::string& why) const;
};

/// The game object behind a reference value (itself, or a component's object), or nullptr.
GameObject* object_of(Object* referenced);

} // namespace engine
