#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/reflect/field_range.h"
#include "engine/reflect/field_traits.h"
#include "engine/reflect/scene_mention.h"

namespace engine {

/// The argument a button or a script hands to a method: none, an int or a text.
struct MethodArg {
    enum class Kind { none, integer, text };
    Kind kind = Kind::none;
    int i = 0;
    std::string text;
    bool operator==(const MethodArg&) const = default;
};

/// One member that scene data can set and scripts can read.
struct FieldInfo {
    std::string name;
    /// Class-wide: lives for the whole run, read and set with no instance.
    bool is_static = false;
    /// What kind of value the member holds (scripts check their comparisons against it).
    FieldValue::Kind kind = FieldValue::Kind::other;
    /// Sets the member from scene data (component is nullptr for class-wide members).
    std::function<void(Component*, const nlohmann::json&, LoadContext&)> read;
    /// The member's current value.
    std::function<FieldValue(const Component*)> value;
    /// For lists: the kind of value their items hold (none for other members).
    FieldValue::Kind item_kind = FieldValue::Kind::none;
    /// For lists: the item at an index; false past the end.
    std::function<bool(const Component*, size_t, FieldValue&)> item;
    /// The reference (for lists: each item) names an asset of the registry, compared by name.
    bool asset = false;
    /// The values scene data may give a number member (for vectors and lists: each item); none
    /// bounded when it has no sensible range.
    FieldRange range;
    /// Set for members that can hand a scene name to code which loads it (a field marked as a
    /// scene name, a click list whose method loads a scene): appends those names.
    std::function<void(const Component*, std::vector<SceneMention>&)> scenes;
};

/// One operation a button, a delayed call or a script can call.
struct MethodInfo {
    std::string name;
    MethodArg::Kind arg = MethodArg::Kind::none;
    /// Its text argument is the name of a scene it loads.
    bool arg_names_scene = false;
    /// A timed routine: calling it starts the routine on the component.
    bool is_routine = false;
    std::function<void(Component&, const MethodArg&)> call;
    /// What the method answers when it returns a bool, an int or a text; none otherwise.
    FieldValue::Kind answer = FieldValue::Kind::none;
    /// Calls the method and hands back its answer (set when `answer` is not none).
    std::function<FieldValue(Component&, const MethodArg&)> ask;
    /// For routines: makes a fresh coroutine, not yet started.
    std::function<Routine(Component&)> make_routine;
};

/// A component type as the engine knows it: name, factory, fields and methods.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// The scenes the type's own code may load, from its scene_loads() table; scene data that
    /// carries the type must have them in its build list.
    std::vector<std::string> scene_loads;

    const FieldInfo* find_field(std::string_view field_name) const;
    const MethodInfo* find_method(std::string_view method_name) const;
};

/// Describes an instance member for a fields() table: a member of the component C or, when H is
/// not C, a member of the part of type H that the component holds.
template <class C, class M, class H = C> struct FieldDesc {
    const char* name;
    M H::*member;
    /// The member's text is the name of a scene the component loads.
    bool names_scene = false;
    /// Scripts may read the member; scene data may not set it.
    bool read_only = false;
    /// The values scene data may give it.
    FieldRange range{};
    /// The part that holds the member, when the member is not the component's own.
    std::conditional_t<std::is_same_v<H, C>, std::nullptr_t, H C::*> part{};

    /// The member in component t (a C or a class derived from it).
    template <class T> constexpr decltype(auto) of(T* t) const {
        if constexpr (std::is_same_v<H, C>)
            return (t->*member);
        else
            return ((t->*part).*member);
    }

    /// Scene data must give more than `v`.
    constexpr FieldDesc above(double v) const requires rangeable<M> { return bound_min(v, true); }
    /// Scene data must give `v` or more.
    constexpr FieldDesc at_least(double v) const requires rangeable<M> { return bound_min(v, false); }
    /// Scene data must give less than `v`.
    constexpr FieldDesc below(double v) const requires rangeable<M> { return bound_max(v, true); }
    /// Scene data must give `v` or less.
    constexpr FieldDesc at_most(double v) const requires rangeable<M> { return bound_max(v, false); }

  private:
    constexpr FieldDesc bound_min(double v, bool open) const {
        FieldDesc d = *this;
        d.range.min = v;
        d.range.min_open = open;
        return d;
    }
    constexpr FieldDesc bound_max(double v, bool open) const {
        FieldDesc d = *this;
        d.range.max = v;
        d.range.max_open = open;
        return d;
    }
};
/// Describes a class-wide member for a fields() table.
template <class V> struct StaticFieldDesc {
    const char* name;
    V* variable;
};
/// Describes a method for a methods() table.
template <class F> struct MethodDesc {
    const char* name;
    F function;
    /// The method's text argument is the name of a scene it loads.
    bool arg_names_scene = false;
};

template <class C, class M> constexpr FieldDesc<C, M> field(const char* name, M C::*member) {
    return {name, member};
}
/// A member of a part the component holds, named in scene data as if it were the component's own:
/// field("top_speed", &Car::handling, &Handling::top_speed).
template <class C, class H, class M>
constexpr FieldDesc<C, M, H> field(const char* name, H C::*part, M H::*member) {
    return {name, member, false, false, {}, part};
}
template <class V> constexpr StaticFieldDesc<V> field(const char* name, V* variable) { return {name, variable}; }
template <class F> constexpr MethodDesc<F> method(const char* name, F function) { return {name, function}; }
/// A member, private ones included, that the component lets scripts read but scene data never
/// set: its own state, such as which view a camera button shows.
template <class C, class M> constexpr FieldDesc<C, M> read_only(const char* name, M C::*member) {
    return {name, member, false, true};
}
/// A text field that names a scene the component loads: the content check holds it against the build list.
template <class C> constexpr FieldDesc<C, std::string> scene_field(const char* name, std::string C::*member) {
    return {name, member, true};
}
namespace detail {
/// The class a member function belongs to.
template <class F> struct method_class;
template <class C, class R, class... A> struct method_class<R (C::*)(A...)> { using type = C; };
} // namespace detail
/// A method whose text argument names a scene it loads (at once or as a routine): the content
/// check holds the argument each click binding gives it against the build list.
template <class F> constexpr MethodDesc<F> scene_method(const char* name, F function) {
    static_assert(std::is_invocable_v<F, typename detail::method_class<F>::type&, const std::string&>,
                  "a scene method takes the scene's name as its one text argument");
    return {name, function, true};
}

namespace detail {

/// Fills what scripts read of a member of type M that `get` reaches from a component (nullptr
/// for class-wide members): its value and, for lists, their items.
template <class M, class Get> void bind_value(FieldInfo& info, Get get) {
    info.kind = FieldTraits<M>::value(M{}).kind;
    info.value = [get](const Component* c) { return FieldTraits<M>::value(get(c)); };
    info.asset = refers_to_asset<M>;
    if constexpr (requires(const M& v, size_t k, FieldValue& out) { FieldTraits<M>::item(v, k, out); }) {
        info.item_kind = FieldTraits<M>::item_kind();
        info.item = [get](const Component* c, size_t k, FieldValue& out) {
            return FieldTraits<M>::item(get(c), k, out);
        };
        info.asset = refers_to_asset<typename FieldTraits<M>::item_type>;
    }
}

template <class T, class C, class M, class H> FieldInfo make_field(const FieldDesc<C, M, H>& d) {
    FieldInfo info;
    info.name = d.name;
    bind_value<M>(info, [d](const Component* c) -> const M& { return d.of(static_cast<const T*>(c)); });
    info.range = d.range;
    if (d.read_only) {
        info.read = [](Component*, const nlohmann::json&, LoadContext&) {
            throw FieldError("the component's own state: scripts may read it, scene data cannot set it");
        };
    } else if (!d.range.bounded()) {
        info.read = [d](Component* c, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<M>::read(d.of(static_cast<T*>(c)), j, ctx);
        };
    } else if constexpr (rangeable<M>) {
        // Read aside and checked before it is stored, so a refused value never reaches the member.
        info.read = [d](Component* c, const nlohmann::json& j, LoadContext& ctx) {
            M value = d.of(static_cast<T*>(c));
            FieldTraits<M>::read(value, j, ctx);
            check_range(value, d.range);
            d.of(static_cast<T*>(c)) = std::move(value);
        };
    }
    if constexpr (std::is_same_v<M, std::string>) {
        if (d.names_scene)
            info.scenes = [d](const Component* c, std::vector<SceneMention>& out) {
                out.push_back({d.of(static_cast<const T*>(c)), ""});
            };
    } else if constexpr (requires(const M& v, std::vector<SceneMention>& out) { FieldTraits<M>::scenes(v, out); }) {
        info.scenes = [d](const Component* c, std::vector<SceneMention>& out) {
            FieldTraits<M>::scenes(d.of(static_cast<const T*>(c)), out);
        };
    }
    return info;
}

template <class T, class V> FieldInfo make_field(const StaticFieldDesc<V>& d) {
    V* variable = d.variable;
    FieldInfo info;
    info.name = d.name;
    info.is_static = true;
    bind_value<V>(info, [variable](const Component*) -> const V& { return *variable; });
    info.read = [variable](Component*, const nlohmann::json& j, LoadContext& ctx) {
        FieldTraits<V>::read(*variable, j, ctx);
    };
    return info;
}

template <class T, class F, class... A> decltype(auto) call_with(F fn, Component& c, const MethodArg& a) {
    T& self = static_cast<T&>(c);
    if constexpr (sizeof...(A) == 0) {
        (void)a;
        return (self.*fn)();
    } else if constexpr ((std::is_same_v<A, int> && ...)) {
        return (self.*fn)(a.i);
    } else {
        return (self.*fn)(a.text);
    }
}

/// Binds a method taking A... (nothing, an int or a text); a method returning a Routine is a
/// timed routine, and calling it starts the routine under the method's name.
template <class T, class F, class... A> void bind_method(MethodInfo& info, F fn) {
    if constexpr (std::is_same_v<std::invoke_result_t<F, T&, A...>, Routine>) {
        info.is_routine = true;
        info.call = [fn, name = info.name](Component& c, const MethodArg& a) {
            c.start_routine(call_with<T, F, A...>(fn, c, a), name);
        };
        if constexpr (sizeof...(A) == 0)
            info.make_routine = [fn](Component& c) { return call_with<T, F>(fn, c, MethodArg{}); };
    } else {
        info.call = [fn](Component& c, const MethodArg& a) { call_with<T, F, A...>(fn, c, a); };
        using R = std::decay_t<std::invoke_result_t<F, T&, A...>>;
        if constexpr (std::is_same_v<R, bool>) {
            info.answer = FieldValue::Kind::boolean;
            info.ask = [fn](Component& c, const MethodArg& a) {
                return FieldValue::of_bool(call_with<T, F, A...>(fn, c, a));
            };
        } else if constexpr (std::is_integral_v<R>) {
            info.answer = FieldValue::Kind::integer;
            info.ask = [fn](Component& c, const MethodArg& a) {
                return FieldValue::of_int(static_cast<long long>(call_with<T, F, A...>(fn, c, a)));
            };
        } else if constexpr (std::is_same_v<R, std::string>) {
            info.answer = FieldValue::Kind::text;
            info.ask = [fn](Component& c, const MethodArg& a) {
                return FieldValue::of_text(call_with<T, F, A...>(fn, c, a));
            };
        }
    }
}

template <class T, class F> MethodInfo make_method(const MethodDesc<F>& d) {
    MethodInfo info;
    info.name = d.name;
    info.arg_names_scene = d.arg_names_scene;
    if constexpr (std::is_invocable_v<F, T&>) {
        bind_method<T, F>(info, d.function);
    } else if constexpr (std::is_invocable_v<F, T&, int>) {
        info.arg = MethodArg::Kind::integer;
        bind_method<T, F, int>(info, d.function);
    } else if constexpr (std::is_invocable_v<F, T&, const std::string&>) {
        info.arg = MethodArg::Kind::text;
        bind_method<T, F, const std::string&>(info, d.function);
    } else {
        static_assert(sizeof(F) == 0, "a method takes no argument, one int or one text");
    }
    return info;
}

template <class T> TypeInfo build_type_info() {
    TypeInfo info;
    info.name = pretty_type_name(typeid(T));
    info.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires { T::fields(); })
        std::apply([&](const auto&... d) { (info.fields.push_back(make_field<T>(d)), ...); }, T::fields());
    if constexpr (requires { T::methods(); })
        std::apply([&](const auto&... d) { (info.methods.push_back(make_method<T>(d)), ...); }, T::methods());
    if constexpr (requires { T::scene_loads(); })
        for (std::string_view scene : T::scene_loads())
            if (std::find(info.scene_loads.begin(), info.scene_loads.end(), scene) == info.scene_loads.end())
                info.scene_loads.emplace_back(scene);
    return info;
}

} // namespace detail

/// The one TypeInfo of T, built from its fields() and methods() tables on first use.
template <class T> TypeInfo& type_info_of() {
    static TypeInfo info = detail::build_type_info<T>();
    return info;
}

} // namespace engine
