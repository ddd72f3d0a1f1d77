/*
 * Turns a mangled type name into the short class name shown in errors, falling back to the raw
 * name when demangling fails.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string pretty_type_name(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so free releases the buffer; free accepts null too.
    std::free(demangled);
    // Drop namespaces: messages read "Slider", not "engine::Slider".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace engine
