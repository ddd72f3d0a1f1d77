#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/reflect/field_traits.h"

namespace engine {

/// The words scene data writes for an enum's values, in declaration order. Define it for an enum with
/// `static constexpr std::array<std::string_view, N> names` to make the enum a scene field.
template <class E> struct EnumNames;

/// An enum whose values have scene words.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

/// The scene word of a value ("box"); "?" for a value outside the list.
template <NamedEnum E> std::string_view enum_name(E value) {
    const auto index = static_cast<size_t>(value);
    return index < EnumNames<E>::names.size() ? EnumNames<E>::names[index] : std::string_view("?");
}

/// Reads a scene word exactly as written; false (and `out` untouched) when it names no value.
template <NamedEnum E> bool parse_enum(std::string_view word, E& out) {
    for (size_t k = 0; k < EnumNames<E>::names.size(); ++k)
        if (EnumNames<E>::names[k] == word) {
            out = static_cast<E>(k);
            return true;
        }
    return false;
}

/// The accepted words as a message lists them: "\"box\", \"sphere\" or \"mesh\"".
template <NamedEnum E> std::string enum_choices() {
    std::string out;
    const auto& names = EnumNames<E>::names;
    for (size_t k = 0; k < names.size(); ++k) {
        if (k) out += k + 1 == names.size() ? " or " : ", ";
        out += '"';
        out += names[k];
        out += '"';
    }
    return out;
}

/// Named enums are text in scene data; a word outside the list is a load error, so a typo in a
/// shape or light type cannot silently fall back to a default.
template <NamedEnum E> struct FieldTraits<E, void> {
    static void read(E& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) detail::wrong("a text", j);
        const auto word = j.get<std::string>();
        if (!parse_enum(word, out)) throw FieldError("'" + word + "' is not one of " + enum_choices<E>());
    }
    static FieldValue value(const E& v) { return FieldValue::of_text(std::string(enum_name(v))); }
};

} // namespace engine
