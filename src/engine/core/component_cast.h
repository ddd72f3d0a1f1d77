#pragma once
#include <type_traits>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {

/// dynamic_cast<T*> for passes over every component of a scene each frame. Whether a component
/// is a T depends on its class alone, and each class has one TypeInfo for the life of the
/// program, so the cast is made once per class and later answers are a lookup: a failed cast
/// walks the class tree and compares names, which over a scene's thousands of components is a
/// large share of a frame.
template <class T> T* component_as(Component* c) {
    static_assert(std::is_base_of_v<Component, T>);
    static std::unordered_map<const TypeInfo*, bool> is_t;
    if (!c) return nullptr;
    auto [it, fresh] = is_t.try_emplace(&c->type(), false);
    if (fresh) it->second = dynamic_cast<T*>(c) != nullptr;
    return it->second ? static_cast<T*>(c) : nullptr;
}

} // namespace engine
