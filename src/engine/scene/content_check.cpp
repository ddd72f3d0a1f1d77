#include "engine/scene/content_check.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/reflect/registry.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/deferred_children.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {

/// Reports every scene that a component of `object` or below can load, by its own code or by
/// what scene data hands it, when the build list does not hold it: such a load would fail only
/// once a player pressed the button.
void check_scene_names(const SceneManager& scenes, const GameObject& object, const std::string& file,
                       std::vector<std::string>& errors) {
    auto missing = [&](const std::string& name) { return scenes.build_index_of(name) < 0; };
    for (const auto& c : object.components()) {
        const TypeInfo& type = c->type();
        const std::string where = file + ": object '" + object.path() + "' component '" + type.name + "'";
        for (const std::string& name : type.scene_loads)
            if (missing(name))
                errors.push_back(where + ": its code loads scene '" + name + "', which is not in the build list");
        for (const FieldInfo& field : type.fields) {
            if (!field.scenes) continue;
            std::vector<SceneMention> mentions;
            field.scenes(c.get(), mentions);
            for (const SceneMention& m : mentions) {
                if (!missing(m.scene)) continue;
                const std::string who = m.via.empty() ? "names" : m.via + " loads";
                errors.push_back(where + " field '" + field.name + "': " + who + " scene '" + m.scene +
                                 "', which is not in the build list");
            }
        }
    }
    for (const auto& child : object.children()) check_scene_names(scenes, *child, file, errors);
}

/// True when `object` or an object below it carries a component of the type named `type`.
bool carries(const GameObject& object, const std::string& type) {
    for (const auto& c : object.components())
        if (c->type().name == type) return true;
    for (const auto& child : object.children())
        if (carries(*child, type)) return true;
    return false;
}

/// Reports a scene that lacks the component its screen needs: it would load and show nothing
/// that works.
void check_screen_component(World& world, const Scene& scene, const std::string& name, const std::string& file,
                            std::vector<std::string>& errors) {
    const auto& needs = world.scenes().screen_components();
    auto it = needs.find(name);
    if (it == needs.end()) return;
    const std::string& type = it->second;
    if (!world.registry().find(type)) {
        errors.push_back(file + ": its screen needs a '" + type + "', which is no registered component type");
        return;
    }
    for (const auto& root : scene.roots)
        if (carries(*root, type)) return;
    errors.push_back(file + ": no object carries a '" + type + "', which the screen of scene '" + name + "' needs");
}

} // namespace

int check_content(World& world, std::ostream& out) {
    std::vector<std::string> errors;
    SceneManager& scenes = world.scenes();
    const std::filesystem::path dir = scenes.content_dir();

    // A broken asset file still registers its good entries, so the scenes below report only
    // their own problems rather than every reference to an asset that was fine.
    world.assets().load(dir / "assets.json", errors);

    int scenes_read = 0;
    if (scenes.load_build_list(errors)) {
        for (const std::string& name : scenes.build_list()) {
            // Each scene is built and dropped at once; none is entered, so no callback runs.
            std::unique_ptr<Scene> scene = scenes.read_scene(name, errors);
            if (!scene) continue;
            ++scenes_read;
            // The parts a scene reads only when they come to life are checked with it, as if
            // every one of them were played.
            build_deferred_children(*scene, errors);
            const std::string file = scenes.scene_file(name).string();
            check_screen_component(world, *scene, name, file, errors);
            for (const auto& root : scene->roots) check_scene_names(scenes, *root, file, errors);
        }
    }

    for (const std::string& e : errors) out << e << '\n';
    if (errors.empty()) {
        out << "content ok: " << scenes_read << (scenes_read == 1 ? " scene" : " scenes") << '\n';
        return 0;
    }
    out << "content: " << errors.size() << (errors.size() == 1 ? " error" : " errors") << '\n';
    return 1;
}

} // namespace engine
