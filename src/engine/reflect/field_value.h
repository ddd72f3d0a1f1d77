#pragma once
#include <string>

namespace engine {

class Object;

/// A reflected member's value as scripts and tools see it.
struct FieldValue {
    enum class Kind { none, boolean, integer, real, text, object, handle, other };
    Kind kind = Kind::none;
    bool b = false;
    long long i = 0;
    double f = 0.0;
    /// Text members, and a printable form for the kinds that have no better one.
    std::string text;
    /// Object and component references (nullptr when empty).
    Object* object = nullptr;
    /// Handles (ad or SDK objects): whether one is held.
    bool present = false;
};

} // namespace engine
