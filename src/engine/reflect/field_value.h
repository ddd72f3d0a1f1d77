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

    static FieldValue of_bool(bool v) {
        FieldValue r;
        r.kind = Kind::boolean;
        r.b = v;
        return r;
    }
    static FieldValue of_int(long long v) {
        FieldValue r;
        r.kind = Kind::integer;
        r.i = v;
        return r;
    }
    static FieldValue of_real(double v) {
        FieldValue r;
        r.kind = Kind::real;
        r.f = v;
        return r;
    }
    static FieldValue of_text(std::string v) {
        FieldValue r;
        r.kind = Kind::text;
        r.text = std::move(v);
        return r;
    }
    static FieldValue of_object(Object* v) {
        FieldValue r;
        r.kind = Kind::object;
        r.object = v;
        return r;
    }
    static FieldValue of_handle(bool held) {
        FieldValue r;
        r.kind = Kind::handle;
        r.present = held;
        return r;
    }
    /// Values scripts can print but not compare.
    static FieldValue of_other(std::string v) {
        FieldValue r;
        r.kind = Kind::other;
        r.text = std::move(v);
        return r;
    }
};

} // namespace engine
