/*
 * Builds and edits the tree of game objects: each node owns its components and children through
 * unique_ptr, while parent_, scene_ and transform_ are plain pointers that own nothing. Lookups by
 * name walk children_ in order, so the first match wins. A change to activation, to the parent or
 * to the component list is completed here before the World is asked to refresh what is live.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace engine {

// The transform is wired by hand instead of through attach(), so it is the first entry of
// components_ and transform_ is set before the world hears of the object.
GameObject::GameObject(World& world, std::string object_name) : name(std::move(object_name)), world_(&world) {
    auto transform = std::make_unique<Transform>();
    transform->object_ = this;
    transform->type_ = &type_info_of<Transform>();
    transform_ = transform.get();
    components_.push_back(std::move(transform));
    world_->register_object(*this);
}

GameObject::~GameObject() {
    // Children first, so every handle below this object empties before this one does.
    children_.clear();
    components_.clear();
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    world_->refresh_activation(*this);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

GameObject& GameObject::child(int index) const {
    if (index < 0 || index >= child_count())
        throw EngineError("'" + path() + "' has no child " + std::to_string(index) + " (it has " +
                          std::to_string(child_count()) + ")");
    return *children_[static_cast<size_t>(index)];
}

GameObject* GameObject::find_child(std::string_view child_name) const {
    for (const auto& c : children_)
        if (c->name == child_name) return c.get();
    return nullptr;
}

// Siblings may share a name, so a dead end under one match moves on to the next: with two children
// "A" of which only the second holds "B", "A/B" still finds it.
GameObject* GameObject::find_path(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& c : children_) {
        if (c->name != head) continue;
        if (slash == std::string_view::npos) return c.get();
        if (GameObject* found = c->find_path(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::discard_children_from(size_t first) {
    if (first >= children_.size()) return;
    // Every child is checked before the erase, so a throw leaves the list whole.
    for (size_t i = first; i < children_.size(); ++i)
        if (children_[i]->entered_) throw EngineError("'" + children_[i]->path() + "' is already in the frame");
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(first), children_.end());
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::set_parent(GameObject* new_parent) {
    // A null parent for an object without a scene is no early exit: it goes on to the ownership
    // check below, which throws.
    if (new_parent == parent_ && (new_parent || scene_)) return;
    if (new_parent && new_parent->world_ != world_)
        throw EngineError("'" + path() + "' cannot move under '" + new_parent->path() + "' of another world");
    for (GameObject* p = new_parent; p; p = p->parent_)
        if (p == this) throw EngineError("'" + path() + "' cannot become a child of its own child");

    // Only an object its parent or scene owns can move: one made any other way (on the stack, by
    // a bare new) is refused before anything changes, as taking it over would free it twice.
    // The search runs from the back: the scene loader adopts each object at the end of the roots
    // before moving it under its parent.
    using Owned = std::vector<std::unique_ptr<GameObject>>;
    Owned* owner = parent_ ? &parent_->children_ : scene_ ? &scene_->roots : nullptr;
    auto is_this = [this](const std::unique_ptr<GameObject>& o) { return o.get() == this; };
    auto held = owner ? std::find_if(owner->rbegin(), owner->rend(), is_this) : Owned::reverse_iterator{};
    if (!owner || held == owner->rend())
        throw EngineError("'" + path() + "' belongs to no scene or parent (make it with " +
                          "World::create_object)");
    std::unique_ptr<GameObject> self = std::move(*held);
    // The base() of a reverse iterator is one past its element, so the extra step lands on the
    // emptied slot itself: for B in [A, B, C], held.base() alone would erase C.
    owner->erase(std::next(held).base());

    if (new_parent) {
        parent_ = new_parent;
        scene_ = new_parent->scene_;
        new_parent->children_.push_back(std::move(self));
    } else {
        // An object leaving a parent that has no scene yet lands in the active one.
        Scene& target = scene_ ? *scene_ : world_->active_scene();
        target.adopt(std::move(self));
    }
    world_->refresh_activation(*this);
}

Component& GameObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->object_ = this;
    component->type_ = &type;
    // Taken before the move empties the pointer.
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_->register_component(ref);
    world_->refresh_live(ref);
    return ref;
}

} // namespace engine
