#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_traits.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// One entry of a button's click list (or a slider's change list): call `method` on the first
/// component of type `type` on `target`, with an optional int or text argument.
struct ClickBinding {
    /// The object carrying the component.
    Ref<GameObject> target;
    /// The component's registered type name ("Controller_Script").
    std::string type;
    /// The method from that type's method table ("pausebtn").
    std::string method;
    /// What the method receives; its kind matches the method's.
    MethodArg arg;
    /// The method loads the scene its text argument names.
    bool arg_names_scene = false;

    /// Calls it. A missing target, component or method throws EngineError, so the caller's guard
    /// reports the broken binding and the next one still runs.
    void invoke() const;
    /// "Controller_Script.pausebtn(3) on 'GameManager'", for log lines.
    std::string describe() const;
};

/// Scene data writes a binding as {"target": "path", "type": "T", "method": "m", "arg": 3}
/// ("arg" optional). Loading checks the whole chain, so a renamed object, component or method
/// is a load error instead of a click that silently does nothing.
template <> struct FieldTraits<ClickBinding> {
    /// Reads and checks one binding; throws FieldError naming what does not resolve.
    static void read(ClickBinding& out, const nlohmann::json& j, LoadContext& ctx);
    /// The binding's description as text.
    static FieldValue value(const ClickBinding& v) { return FieldValue::of_other(v.describe()); }
    /// The scene a binding to a scene-loading method names.
    static void scenes(const ClickBinding& v, std::vector<SceneMention>& out) {
        if (v.arg_names_scene) out.push_back({v.arg.text, v.describe()});
    }
};

} // namespace engine
