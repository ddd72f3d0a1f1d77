/*
 * Looks up objects by path among a scene's roots and takes ownership of new roots.
 */
#include "engine/core/scene.h"

namespace engine {

GameObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // A miss moves on to the next root, since several may share the name.
        if (GameObject* found = root->find_path(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->parent_ = nullptr;
    roots.push_back(std::move(object));
    return *roots.back();
}

} // namespace engine
