#include "engine/scene/scene_loader.h"

#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/json_file.h"

namespace engine {

namespace {

using nlohmann::json;

// No hand-made or exported scene comes near this; a deeper tree is a generator gone wrong, and
// refusing it keeps the recursion here (and in every path walk later) bounded.
constexpr int max_depth = 100;

std::string in_quotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.append(1, '\'').append(text).append(1, '\'');
    return out;
}

/// How many objects and components an object list holds, every level down.
struct SceneSize {
    size_t objects = 0;
    size_t components = 0;
};

/// Adds the objects of `list` and below to `size` (no further down than an object may sit).
void count_objects(const json& list, int depth, SceneSize& size) {
    if (!list.is_array() || depth >= max_depth) return;
    for (const json& j : list) {
        if (!j.is_object()) continue;
        ++size.objects;
        if (auto it = j.find("components"); it != j.end() && it->is_array()) size.components += it->size();
        if (auto it = j.find("children"); it != j.end()) count_objects(*it, depth + 1, size);
    }
}

std::string expected(const char* wanted, const json& got) {
    return std::string("expected ") + wanted + ", got " + json_type_name(got);
}

/// Builds one scene in two passes: first every object and component, then every field, so a
/// reference may point at an object further down the file.
class SceneBuilder final : public LoadContext {
  public:
    SceneBuilder(World& world, Scene& scene, const std::string& file, std::vector<std::string>& errors)
        : world_(world), scene_(scene), file_(file), errors_(errors) {}

    /// Runs both passes; every problem lands in the error list.
    void build(const json& data);
    /// The same for a part of the scene kept in a file of its own: its objects become children of
    /// `parent`, after those it has, and a path may name them or anything the scene holds already.
    void build_part(const json& data, GameObject& parent);
    /// Sets the class-wide values the scene names; only worth doing once the rest loaded clean.
    void apply_statics();

    GameObject* resolve_object(std::string_view path) override {
        auto it = paths_.find(path);
        if (it != paths_.end()) return it->second;
        return part_of_scene_ ? scene_.find(path) : nullptr;
    }
    Object* resolve_asset(const std::type_info& type, std::string_view name) override {
        return world_.assets().find(type, name);
    }
    const TypeInfo* find_type(std::string_view name) override { return world_.registry().find(name); }

  private:
    /// Hashes a path given as any kind of text, so a lookup by string_view copies nothing.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    /// A component made in the first pass whose fields wait for every object to exist.
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const json* fields;
        std::string where;
    };
    /// A class-wide value: it outlives the scene, so a broken scene must not leave it changed.
    struct PendingStatic {
        const FieldInfo* field;
        const json* value;
        std::string where;
    };

    void error(const std::string& where, const std::string& message) { errors_.push_back(where + ": " + message); }
    std::string object_where(const std::string& path) const { return file_ + ": object " + in_quotes(path); }

    /// `reachable`: every name from the root down to the parent is a real one, so a path can
    /// name this object.
    void build_object(const json& j, GameObject* parent, const std::string& parent_path, size_t index, int depth,
                      bool reachable);
    /// The object's name, reporting a missing or unusable one; once it is good `path` (so far the
    /// object's place among its siblings) becomes `prefix` and the name. Empty when it is not.
    std::string object_name(const json& j, const std::string& prefix, std::string& path);
    /// Reads the object's own keys: its tag, whether it is active, its transform and components.
    void read_object_keys(const json& j, GameObject& object, const std::string& where);
    void read_transform(const json& j, Transform& transform, const std::string& where);
    void build_component(const json& j, GameObject& object, const std::string& object_where, size_t index);
    void read_fields(const PendingFields& pending);
    void read_field(const FieldInfo& field, Component* component, const json& value, const std::string& where);
    void read_render_settings(const json& j);
    /// Sizes the lists the build keeps to its end, then builds the objects of `list` under `parent`.
    void build_objects(const json& list, GameObject* parent, const std::string& parent_path);

    World& world_;
    Scene& scene_;
    const std::string& file_;
    std::vector<std::string>& errors_;
    std::vector<PendingFields> pending_fields_;
    std::vector<PendingStatic> pending_statics_;
    /// Building a part of a scene that holds objects already, which paths may name too.
    bool part_of_scene_ = false;
    /// Every object a path can name, by that path; of objects that share one, the first in the
    /// file, as a search from the root down trying siblings in order finds it.
    std::unordered_map<std::string, GameObject*, PathHash, std::equal_to<>> paths_;
};

void SceneBuilder::build(const json& data) {
    if (!data.is_object()) {
        error(file_, expected("a scene object at the top", data));
        return;
    }
    check_keys(data, {"name", "render_settings", "objects"}, file_, errors_);
    if (auto it = data.find("name"); it != data.end()) {
        if (it->is_string())
            scene_.name = it->get<std::string>();
        else
            error(file_ + ": key 'name'", expected("a text", *it));
    }
    if (auto it = data.find("objects"); it != data.end()) {
        if (!it->is_array())
            error(file_ + ": key 'objects'", expected("an array", *it));
        else
            build_objects(*it, nullptr, "");
    }

    // Second pass: every object exists now, wherever it sits in the file.
    for (const PendingFields& pending : pending_fields_) read_fields(pending);
    if (auto it = data.find("render_settings"); it != data.end()) read_render_settings(*it);
}

void SceneBuilder::build_part(const json& data, GameObject& parent) {
    part_of_scene_ = true;
    if (!data.is_object()) {
        error(file_, expected("an object at the top", data));
        return;
    }
    check_keys(data, {"objects"}, file_, errors_);
    if (auto it = data.find("objects"); it != data.end()) {
        if (!it->is_array())
            error(file_ + ": key 'objects'", expected("an array", *it));
        else
            build_objects(*it, &parent, parent.path());
    }
    for (const PendingFields& pending : pending_fields_) read_fields(pending);
}

void SceneBuilder::build_objects(const json& list, GameObject* parent, const std::string& parent_path) {
    // The lists the build keeps to its end take their room before the first object does.
    // Grown as they fill, their outgrown copies and at last they themselves would leave
    // large holes among the objects, and freeing an object beside such a hole, when the
    // scene goes, has the allocator merge every small block freed so far there and then.
    SceneSize size;
    count_objects(list, 0, size);
    paths_.reserve(size.objects);
    pending_fields_.reserve(size.components);
    const size_t first = parent ? parent->children().size() : 0;
    if (parent)
        parent->reserve_children(first + list.size());
    else
        scene_.roots.reserve(list.size());
    for (size_t k = 0; k < list.size(); ++k) build_object(list[k], parent, parent_path, first + k, 0, true);
}

void SceneBuilder::build_object(const json& j, GameObject* parent, const std::string& parent_path, size_t index,
                                int depth, bool reachable) {
    // Until its name is known an object is called by its place among its siblings.
    const std::string prefix = parent_path.empty() ? "" : parent_path + "/";
    std::string path = prefix + "#" + std::to_string(index);
    if (!j.is_object()) {
        error(object_where(path), expected("an object", j));
        return;
    }
    const std::string name = object_name(j, prefix, path);
    const std::string where = object_where(path);
    if (depth >= max_depth) {
        error(where, "nested more than " + std::to_string(max_depth) + " levels deep");
        return;
    }
    check_keys(j, {"name", "tag", "active", "transform", "components", "children"}, where, errors_);

    // A nameless object is still built under its placeholder, so the problems inside it are
    // reported in this same pass; the scene is thrown away anyway.
    GameObject& object = scene_.adopt(std::make_unique<GameObject>(world_, name.empty() ? path : name));
    if (parent) object.set_parent(parent);
    // Objects come in file order, parents before children, so the first to claim a path keeps it.
    // A placeholder name is no step a path can take, and neither is anything below it.
    reachable = reachable && !name.empty();
    if (reachable) paths_.try_emplace(path, &object);

    read_object_keys(j, object, where);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            error(where + " key 'children'", expected("an array", *it));
        } else {
            // One allocation per family rather than a growing list: a scene of many small families
            // otherwise leaves its heap strewn with the lists' outgrown copies.
            object.reserve_children(it->size());
            for (size_t k = 0; k < it->size(); ++k) build_object((*it)[k], &object, path, k, depth + 1, reachable);
        }
    }
}

std::string SceneBuilder::object_name(const json& j, const std::string& prefix, std::string& path) {
    auto name_it = j.find("name");
    if (name_it == j.end()) {
        error(object_where(path), "missing key 'name'");
    } else if (!name_it->is_string()) {
        error(object_where(path) + " key 'name'", expected("a text", *name_it));
    } else if (name_it->get_ref<const std::string&>().empty()) {
        error(object_where(path) + " key 'name'", "an object needs a name");
    } else if (name_it->get_ref<const std::string&>().find('/') != std::string::npos) {
        error(object_where(prefix + name_it->get<std::string>()) + " key 'name'",
              "a name cannot contain '/' (it separates the steps of a path)");
    } else {
        path = prefix + name_it->get<std::string>();
        return name_it->get<std::string>();
    }
    return {};
}

void SceneBuilder::read_object_keys(const json& j, GameObject& object, const std::string& where) {
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            object.tag = it->get<std::string>();
        else
            error(where + " key 'tag'", expected("a text", *it));
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            object.set_active(it->get<bool>());
        else
            error(where + " key 'active'", expected("a boolean", *it));
    }
    if (auto it = j.find("transform"); it != j.end()) read_transform(*it, object.transform(), where);
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array())
            error(where + " key 'components'", expected("an array", *it));
        else
            for (size_t k = 0; k < it->size(); ++k) build_component((*it)[k], object, where, k);
    }
}

void SceneBuilder::read_transform(const json& j, Transform& transform, const std::string& where) {
    const std::string at = where + " transform";
    if (!j.is_object()) {
        error(at, expected("an object", j));
        return;
    }
    check_keys(j, {"position", "rotation", "scale"}, at, errors_);
    auto read = [&](const char* key, glm::vec3& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        try {
            FieldTraits<glm::vec3>::read(out, *it, *this);
            return true;
        } catch (const std::exception& e) {
            error(at + " " + in_quotes(key), e.what());
            return false;
        }
    };
    read("position", transform.local_position);
    glm::vec3 degrees{0.0f};
    if (read("rotation", degrees)) transform.local_rotation = Transform::from_euler(degrees);
    read("scale", transform.local_scale);
}

void SceneBuilder::build_component(const json& j, GameObject& object, const std::string& object_where,
                                   size_t index) {
    std::string where = object_where + " component #" + std::to_string(index);
    if (!j.is_object()) {
        error(where, expected("an object", j));
        return;
    }
    auto type_it = j.find("type");
    if (type_it == j.end()) {
        error(where, "missing key 'type'");
        return;
    }
    if (!type_it->is_string()) {
        error(where + " key 'type'", expected("a text", *type_it));
        return;
    }
    const std::string type_name = type_it->get<std::string>();
    where = object_where + " component " + in_quotes(type_name);
    check_keys(j, {"type", "enabled", "fields"}, where, errors_);

    const TypeInfo* info = world_.registry().find(type_name);
    if (!info) {
        error(where, "unknown component type" + did_you_mean(type_name, world_.registry().names()));
        return;
    }
    if (info->type == std::type_index(typeid(Transform))) {
        error(where, "every object has exactly one; set it with the object's 'transform' key");
        return;
    }
    if (!info->create) {
        error(where, "this type cannot be created from scene data");
        return;
    }
    std::unique_ptr<Component> made;
    try {
        made = info->create();
    } catch (const std::exception& e) {
        error(where, std::string("could not be created: ") + e.what());
        return;
    }
    Component& component = object.attach(std::move(made), *info);

    if (auto it = j.find("enabled"); it != j.end()) {
        if (it->is_boolean())
            component.set_enabled(it->get<bool>());
        else
            error(where + " key 'enabled'", expected("a boolean", *it));
    }
    if (auto it = j.find("fields"); it != j.end()) {
        if (it->is_object())
            pending_fields_.push_back({&component, info, &*it, where});
        else
            error(where + " key 'fields'", expected("an object", *it));
    }
}

void SceneBuilder::read_fields(const PendingFields& pending) {
    for (auto it = pending.fields->begin(); it != pending.fields->end(); ++it) {
        const std::string where = pending.where + " field " + in_quotes(it.key());
        const FieldInfo* field = pending.type->find_field(it.key());
        if (!field) {
            std::vector<std::string> names;
            for (const FieldInfo& f : pending.type->fields) names.push_back(f.name);
            error(where, "unknown field" + did_you_mean(it.key(), names));
            continue;
        }
        if (field->is_static) {
            pending_statics_.push_back({field, &it.value(), where});
            continue;
        }
        read_field(*field, pending.component, it.value(), where);
    }
}

void SceneBuilder::read_field(const FieldInfo& field, Component* component, const json& value,
                              const std::string& where) {
    try {
        field.read(component, value, *this);
    } catch (const std::exception& e) {
        // FieldError for values that do not fit; anything else a custom reader threw is still
        // only this field's problem.
        error(where, e.what());
    }
}

void SceneBuilder::apply_statics() {
    for (const PendingStatic& s : pending_statics_) read_field(*s.field, nullptr, *s.value, s.where);
}

void SceneBuilder::read_render_settings(const json& j) {
    const std::string where = file_ + ": render_settings";
    if (!j.is_object()) {
        error(where, expected("an object", j));
        return;
    }
    check_keys(j, {"skybox", "sun", "ambient", "fog", "fog_color", "fog_density", "tint", "contrast", "saturation"},
               where, errors_);
    RenderSettings& settings = scene_.render_settings;
    auto read = [&](const char* key, auto& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        try {
            FieldTraits<std::decay_t<decltype(out)>>::read(out, *it, *this);
        } catch (const std::exception& e) {
            error(where + " " + in_quotes(key), e.what());
        }
    };
    read("skybox", settings.skybox);
    read("sun", settings.sun);
    read("ambient", settings.ambient_color);
    read("fog", settings.fog);
    read("fog_color", settings.fog_color);
    read("fog_density", settings.fog_density);
    read("tint", settings.tint);
    read("contrast", settings.contrast);
    read("saturation", settings.saturation);
}

} // namespace

std::unique_ptr<Scene> load_scene_json(World& world, const nlohmann::json& data, const std::string& file,
                                       std::vector<std::string>& errors) {
    const size_t errors_before = errors.size();
    auto scene = std::make_unique<Scene>();
    scene->name = std::filesystem::path(file).stem().string();
    SceneBuilder builder(world, *scene, file, errors);
    try {
        builder.build(data);
        if (errors.size() == errors_before) builder.apply_statics();
    } catch (const std::exception& e) {
        // The engine refused an operation the loader asked for; report it like any other problem.
        errors.push_back(file + ": " + e.what());
    }
    // Nothing of a broken scene survives: its objects were never entered, so dropping them here
    // runs no callback and leaves the world as it was.
    if (errors.size() != errors_before) return nullptr;
    return scene;
}

bool load_scene_part_json(GameObject& parent, const nlohmann::json& data, const std::string& file,
                          std::vector<std::string>& errors) {
    Scene* scene = parent.scene();
    if (!scene) {
        errors.push_back(file + ": '" + parent.path() + "' belongs to no scene");
        return false;
    }
    const size_t errors_before = errors.size();
    const size_t children_before = parent.children().size();
    SceneBuilder builder(parent.world(), *scene, file, errors);
    try {
        builder.build_part(data, parent);
        if (errors.size() == errors_before) builder.apply_statics();
    } catch (const std::exception& e) {
        errors.push_back(file + ": " + e.what());
    }
    // As with a whole scene, nothing of a broken part survives; the object is left as it was.
    if (errors.size() != errors_before) {
        parent.discard_children_from(children_before);
        return false;
    }
    return true;
}

bool load_scene_part_file(GameObject& parent, const std::filesystem::path& file, std::vector<std::string>& errors) {
    nlohmann::json data;
    if (!read_json_file(file, data, errors)) return false;
    return load_scene_part_json(parent, data, file.string(), errors);
}

std::unique_ptr<Scene> load_scene_file(World& world, const std::filesystem::path& file,
                                       std::vector<std::string>& errors) {
    nlohmann::json data;
    if (!read_json_file(file, data, errors)) return nullptr;
    return load_scene_json(world, data, file.string(), errors);
}

} // namespace engine
