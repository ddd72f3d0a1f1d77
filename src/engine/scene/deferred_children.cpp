/*
 * Fills an object with children read from a separate scene part file, at most once per component.
 * Waking and the scene-wide walk both go through build, which checks the name, loads the part and
 * hands the new children to the world. Problems collect in the caller's list; awake logs its own.
 */
#include "engine/scene/deferred_children.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/scene/json_file.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace engine {

void DeferredChildren::awake() {
    std::vector<std::string> errors;
    if (build(errors)) return;
    for (const std::string& e : errors) log_error(e);
    log_error("'" + game_object().path() + "' goes on without the objects of '" + file + "'");
}

bool DeferredChildren::build(std::vector<std::string>& errors) {
    if (built_) return true;
    GameObject& object = game_object();
    const std::string where = "object '" + object.path() + "' component 'DeferredChildren' field 'file'";
    if (file.empty()) {
        errors.push_back(where + ": names no file");
        return false;
    }
    if (std::string outside = outside_content(file); !outside.empty()) {
        errors.push_back(where + ": " + outside);
        return false;
    }
    // New children go after existing ones: with two already there, the part's start at index 2.
    const size_t first = object.children().size();
    if (!load_scene_part_file(object, world().scenes().content_dir() / file, errors)) return false;
    // Set before the children are brought in, so a repeated call returns early; a failed load
    // leaves it false and can be retried.
    built_ = true;
    // Walked by index: a child waking may add objects of its own.
    for (size_t i = first; i < object.children().size(); ++i) world().bring_in(*object.children()[i]);
    return true;
}

namespace {

void build_below(GameObject& object, std::vector<std::string>& errors) {
    for (const auto& c : object.components())
        if (auto* part = dynamic_cast<DeferredChildren*>(c.get())) part->build(errors);
    // Runs after the components, so children just built are searched for parts too.
    for (size_t i = 0; i < object.children().size(); ++i) build_below(*object.children()[i], errors);
}

} // namespace

void build_deferred_children(Scene& scene, std::vector<std::string>& errors) {
    for (size_t i = 0; i < scene.roots.size(); ++i) build_below(*scene.roots[i], errors);
}

} // namespace engine
