#pragma once
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/type_info.h"

namespace engine {

/// The component types scene data may name. Every module registers its own types explicitly
/// through one register_types(Registry&) function.
class Registry {
  public:
    /// Makes T known under `name` (the name scene data and scripts use).
    template <class T> void add(std::string name) {
        TypeInfo& info = type_info_of<T>();
        info.name = name;
        by_name_[std::move(name)] = &info;
    }
    /// The type of that name, or nullptr.
    const TypeInfo* find(std::string_view name) const;
    /// Every registered name, sorted.
    std::vector<std::string> names() const;

  private:
    std::map<std::string, const TypeInfo*, std::less<>> by_name_;
};

} // namespace engine
