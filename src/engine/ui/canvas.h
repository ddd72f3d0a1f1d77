#pragma once
#include <tuple>

#include "engine/core/component.h"
#include "engine/reflect/type_info.h"

namespace engine {

/// The root of a screen overlay: it covers the whole screen, and the RectTransforms below it are
/// laid out inside it. A Canvas below another one counts as part of the outer canvas.
class Canvas : public Component {
  public:
    /// Draw order among canvases; higher draws later (on top). Ties keep load order.
    int sort_order = 0;
    /// The platform's own overlay (ads, the consent form): the one canvas that takes pointers
    /// while the application is paused. Set by the platform layer, never by scene data.
    bool platform_layer = false;

    /// Scene fields.
    static constexpr auto fields() { return std::tuple{field("sort_order", &Canvas::sort_order)}; }
};

} // namespace engine
