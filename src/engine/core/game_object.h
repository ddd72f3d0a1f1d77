#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/error.h"
#include "engine/core/object.h"

namespace engine {

class Transform;
class World;
class Scene;
struct TypeInfo;
/// The reflected type of T (defined in reflect/type_info.h).
template <class T> TypeInfo& type_info_of();

/// A named, tagged node of a scene: it owns its components (the transform first) and its
/// children, in order.
class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    /// The object's own activation flag.
    bool active_self() const { return active_self_; }
    /// Own flag and every parent's.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Activates or deactivates; live changes run the components' callbacks at once.
    void set_active(bool active);
    /// True once destroy() was asked for this object or a parent.
    bool is_destroying() const { return destroying_; }

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    GameObject* parent() const { return parent_; }
    /// The top of this object's tree.
    GameObject& root();
    int child_count() const { return static_cast<int>(children_.size()); }
    /// The child at `index`; throws when there is none.
    GameObject& child(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// The direct child of that name, or nullptr.
    GameObject* find_child(std::string_view child_name) const;
    /// Follows a "A/B/C" path below this object; nullptr when a step is missing.
    GameObject* find_path(std::string_view path) const;
    /// "Canvas/PausePanel": the names from the scene root down to this object.
    std::string path() const;
    /// Moves this object under `parent` (nullptr: to its scene's root), keeping its local transform.
    /// Throws EngineError, changing nothing, for an object no scene or parent owns (only objects
    /// made by World::create_object or adopted by a scene can move), a parent of another world, or
    /// a parent below this object.
    void set_parent(GameObject* parent);
    /// Makes room for `count` children in one allocation, as the scene loader knows how many come.
    void reserve_children(size_t count) { children_.reserve(count); }
    /// The scene that owns this object's tree (nullptr for one no scene holds yet).
    Scene* scene() const { return scene_; }
    /// Drops the children from `first` on, which must not have entered the frame: the loader takes
    /// back a part of a scene that failed to load, leaving the object as it was.
    void discard_children_from(size_t first);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The first component of type T (or derived), or nullptr.
    template <class T> T* get_component() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    /// The first component of type T; throws EngineError when there is none.
    template <class T> T& require_component() const {
        if (T* t = get_component<T>()) return *t;
        throw EngineError("no " + pretty_type_name(typeid(T)) + " on '" + path() + "'");
    }
    /// The first T on this object or below it, active or not.
    template <class T> T* get_component_in_children() const {
        if (T* t = get_component<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->get_component_in_children<T>()) return t;
        return nullptr;
    }
    /// Adds a component of type T; on a live object it awakes and enables at once.
    template <class T> T& add_component() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        attach(std::move(owned), type_info_of<T>());
        return ref;
    }
    /// Adds an already created component of that reflected type (the scene loader makes them
    /// from their type names); on a live object it awakes and enables at once.
    Component& attach(std::unique_ptr<Component> component, const TypeInfo& type);

  private:
    friend class World;
    friend class Scene;
    World* world_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroying_ = false;
    // The object takes part in the frame (its scene was brought to life); check-content builds
    // scenes that never do.
    bool entered_ = false;
    unsigned long long order_ = 0;
    /// Where the world's object list holds this object, so a destroy clears it in one step.
    size_t world_slot_ = 0;
};

} // namespace engine
