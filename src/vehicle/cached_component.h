#pragma once
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace vehicle {

/// The first T on a game object, as GameObject::get_component finds it, remembered so that asking
/// again about the same object every physics step costs a few compares instead of a cast of each
/// of its components. It looks again whenever the object or its list of components changed: the
/// handles it keeps hold their objects' cells, so a new object at a freed address never passes
/// for the old one.
template <class T> class CachedComponent {
  public:
    /// The first T on `object` (nullptr for none, or no object).
    T* find(const engine::GameObject* object) {
        if (!object) return nullptr;
        if (!still_valid(*object)) look(*object);
        return found_.get();
    }
    /// What the last find() gave, or nullptr once that component or its object is gone.
    T* last() const { return object_.get() ? found_.get() : nullptr; }

  private:
    bool still_valid(const engine::GameObject& object) const {
        const auto& list = object.components();
        // Components are only ever added at the end: a list of the same length ending in the same
        // live component, with ours (if any) still at its place, is the list we searched.
        if (object_.get() != &object || list.size() != count_ || list.empty() || list.back().get() != last_.get())
            return false;
        return !found_slot_ || list[index_].get() == found_.get();
    }
    void look(const engine::GameObject& object) {
        object_ = engine::Ref<const engine::GameObject>(&object);
        const auto& list = object.components();
        count_ = list.size();
        last_ = list.empty() ? engine::Ref<engine::Component>() : engine::Ref<engine::Component>(list.back().get());
        T* t = object.get_component<T>();
        found_ = engine::Ref<T>(t);
        found_slot_ = t != nullptr;
        index_ = 0;
        while (found_slot_ && list[index_].get() != t) ++index_;
    }

    /// The object searched last.
    engine::Ref<const engine::GameObject> object_;
    /// Its components' count and last one then.
    size_t count_ = 0;
    engine::Ref<engine::Component> last_;
    /// What was found, and where in the list.
    engine::Ref<T> found_;
    bool found_slot_ = false;
    size_t index_ = 0;
};

} // namespace vehicle
