/*
 * Finds a type's fields and methods by exact name, scanning in table order; the first match wins
 * and an unknown name gives nullptr.
 */
#include "engine/reflect/type_info.h"

namespace engine {

const FieldInfo* TypeInfo::find_field(std::string_view field_name) const {
    for (const FieldInfo& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::find_method(std::string_view method_name) const {
    for (const MethodInfo& m : methods)
        if (m.name == method_name) return &m;
    return nullptr;
}

} // namespace engine
