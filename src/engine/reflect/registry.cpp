/*
 * Looks up component types in an ordered map whose transparent comparator takes a string_view
 * without building a string.
 */
#include "engine/reflect/registry.h"

namespace engine {

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : by_name_) out.push_back(name);
    return out;
}

} // namespace engine
