#include "engine/reflect/field_traits.h"

#include <cstdio>

namespace engine {

std::string json_type_name(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "an array";
    return "an object";
}

std::string format_floats(const float* v, int n) {
    std::string out = "(";
    for (int k = 0; k < n; ++k) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", v[k]);
        if (k) out += ", ";
        out += buf;
    }
    return out + ")";
}

} // namespace engine
