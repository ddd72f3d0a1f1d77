#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_value.h"
#include "engine/reflect/load_context.h"
#include "engine/reflect/scene_mention.h"

namespace engine {

/// A screen or texture rectangle.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

/// How a member type is read from scene data and shown to scripts. Specialise it for a new
/// value type (the UI does so for click bindings). A value type that can hand a scene name to
/// code which loads it also gives `static void scenes(const T&, std::vector<SceneMention>&)`,
/// so the content check sees those names.
template <class T, class Enable = void> struct FieldTraits;

std::string json_type_name(const nlohmann::json& j);

namespace detail {
[[noreturn]] inline void wrong(const char* wanted, const nlohmann::json& j) {
    throw FieldError(std::string("expected ") + wanted + ", got " + json_type_name(j));
}
/// Every integer scene data gives: a JSON integer within the 32-bit range, else FieldError.
int json_int(const nlohmann::json& j);
/// Every real number scene data gives: finite and within the range of `T` (float or double),
/// else FieldError, so a value too large for its field never turns into an infinity.
template <class T> T json_real(const nlohmann::json& j);
extern template float json_real<float>(const nlohmann::json& j);
extern template double json_real<double>(const nlohmann::json& j);

template <int N> void read_floats(float* out, const nlohmann::json& j, const char* wanted) {
    if (!j.is_array() || j.size() != N) wrong(wanted, j);
    for (int k = 0; k < N; ++k) {
        if (!j[k].is_number()) wrong(wanted, j);
        try {
            out[k] = json_real<float>(j[k]);
        } catch (const FieldError& e) {
            throw FieldError("item " + std::to_string(k) + ": " + e.what());
        }
    }
}
} // namespace detail

template <> struct FieldTraits<bool> {
    static void read(bool& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) detail::wrong("a boolean", j);
        out = j.get<bool>();
    }
    static FieldValue value(const bool& v) { return FieldValue::of_bool(v); }
};

template <> struct FieldTraits<int> {
    static void read(int& out, const nlohmann::json& j, LoadContext&) { out = detail::json_int(j); }
    static FieldValue value(const int& v) { return FieldValue::of_int(v); }
};

template <> struct FieldTraits<float> {
    static void read(float& out, const nlohmann::json& j, LoadContext&) { out = detail::json_real<float>(j); }
    static FieldValue value(const float& v) { return FieldValue::of_real(v); }
};

template <> struct FieldTraits<double> {
    static void read(double& out, const nlohmann::json& j, LoadContext&) { out = detail::json_real<double>(j); }
    static FieldValue value(const double& v) { return FieldValue::of_real(v); }
};

template <> struct FieldTraits<std::string> {
    static void read(std::string& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) detail::wrong("a text", j);
        out = j.get<std::string>();
    }
    static FieldValue value(const std::string& v) { return FieldValue::of_text(v); }
};

std::string format_floats(const float* v, int n);

template <int N> struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void read(V& out, const nlohmann::json& j, LoadContext&) {
        static const std::string wanted = "an array of " + std::to_string(N) + " numbers";
        detail::read_floats<N>(&out[0], j, wanted.c_str());
    }
    static FieldValue value(const V& v) { return FieldValue::of_other(format_floats(&v[0], N)); }
};

template <> struct FieldTraits<Rect> {
    static void read(Rect& out, const nlohmann::json& j, LoadContext&) {
        float v[4];
        detail::read_floats<4>(v, j, "a rect [x, y, width, height]");
        out = {v[0], v[1], v[2], v[3]};
    }
    static FieldValue value(const Rect& r) {
        float v[4] = {r.x, r.y, r.width, r.height};
        return FieldValue::of_other(format_floats(v, 4));
    }
};

/// Object references are paths from the scene root; component references name the object that
/// carries the component; assets are named from the asset registry. null leaves it empty.
template <class T> struct FieldTraits<Ref<T>> {
    static void read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) detail::wrong("a path or name", j);
        const std::string name = j.get<std::string>();
        if constexpr (std::is_base_of_v<Asset, T>) {
            Object* asset = ctx.resolve_asset(typeid(T), name);
            if (!asset) throw FieldError("no " + pretty_type_name(typeid(T)) + " asset named '" + name + "'");
            out = Ref<T>(static_cast<T*>(asset));
        } else {
            GameObject* object = ctx.resolve_object(name);
            if (!object) throw FieldError("no object at path '" + name + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                out = Ref<GameObject>(object);
            } else {
                T* c = object->get_component<T>();
                if (!c) throw FieldError("'" + name + "' has no " + pretty_type_name(typeid(T)));
                out = Ref<T>(c);
            }
        }
    }
    static FieldValue value(const Ref<T>& v) { return FieldValue::of_object(v.get()); }
};

/// Whether a member type is a reference to an asset (a material, a clip), which scripts
/// compare by its registry name.
template <class M> constexpr bool refers_to_asset = false;
template <class T> constexpr bool refers_to_asset<Ref<T>> = std::is_base_of_v<Asset, T>;

template <class T> struct FieldTraits<List<T>> {
    /// What the list holds.
    using item_type = T;
    static void read(List<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) detail::wrong("an array", j);
        List<T> result;
        for (size_t k = 0; k < j.size(); ++k) {
            T item{};
            try {
                FieldTraits<T>::read(item, j[k], ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(k) + ": " + e.what());
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }
    static FieldValue value(const List<T>& v) {
        return FieldValue::of_other("list of " + std::to_string(v.size()));
    }
    /// The kind of value an item holds, as scripts compare it.
    static FieldValue::Kind item_kind() { return FieldTraits<T>::value(T{}).kind; }
    /// The item at `index` as scripts see it; false past the end.
    static bool item(const List<T>& v, size_t index, FieldValue& out) {
        if (index >= v.items().size()) return false;
        out = FieldTraits<T>::value(v.items()[index]);
        return true;
    }
    /// The scene names the items hand on, for item types that can.
    static void scenes(const List<T>& v, std::vector<SceneMention>& out) requires
        requires(const T& item, std::vector<SceneMention>& o) {
        FieldTraits<T>::scenes(item, o);
    }
    {
        for (const T& item : v) FieldTraits<T>::scenes(item, out);
    }
};

/// Handles to SDK objects (an ad, a banner view): scripts can only ask whether one is held, and
/// scene data cannot set them.
template <class T> struct FieldTraits<std::shared_ptr<T>> {
    static void read(std::shared_ptr<T>&, const nlohmann::json& j, LoadContext&) {
        if (!j.is_null()) throw FieldError("a handle cannot be set from scene data");
    }
    static FieldValue value(const std::shared_ptr<T>& v) { return FieldValue::of_handle(static_cast<bool>(v)); }
};

} // namespace engine
