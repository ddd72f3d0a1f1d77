/*
 * Checks JSON numbers before they reach typed fields and builds the texts used in errors and
 * printed values. A wrong kind or an unfit value leaves as a FieldError, so a caller receives
 * either a usable number or an exception.
 */
#include "engine/reflect/field_traits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace engine {

std::string json_type_name(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    // Must come before the general number test, which is true for integers as well.
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "an array";
    return "an object";
}

namespace detail {

// 2147483647 passes and 2147483648 is refused; 2.0 is refused too, because the library holds it as
// a floating-point number.
int json_int(const nlohmann::json& j) {
    if (!j.is_number_integer()) wrong("an integer", j);
    // The library keeps large positive integers unsigned; reading one as signed would wrap it.
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t{INT32_MAX}
                                             : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    if (!fits) throw FieldError(j.dump() + " is outside the 32-bit integer range");
    return static_cast<int>(j.get<int64_t>());
}

template <class T> T json_real(const nlohmann::json& j) {
    if (!j.is_number()) wrong("a number", j);
    const double v = j.get<double>();
    if (!std::isfinite(v)) throw FieldError("the number is not finite");
    // Compared as double, before narrowing: 1e39 is finite here but too large for a float.
    if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
        throw FieldError(j.dump() + " is beyond the range of a " +
                         (sizeof(T) == sizeof(float) ? "float" : "double"));
    return static_cast<T>(v);
}

// These instantiations supply the bodies that the header's extern template declarations promise.
template float json_real<float>(const nlohmann::json& j);
template double json_real<double>(const nlohmann::json& j);

} // namespace detail

// The values 1 and 2.5 give "(1.000, 2.500)"; n = 0 gives "()".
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
