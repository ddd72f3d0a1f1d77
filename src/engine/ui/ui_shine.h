#pragma once
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"

namespace engine {

class GameObject;
class Image;
class RectTransform;

/// A light band sweeping across its object's rectangle while enabled, to draw the eye to a button
/// that has just opened up. The band is a child image it makes on first enable; it is narrowed at
/// the rectangle's edges rather than clipped, so it never spills outside, and it is hidden while
/// the effect is disabled. The band is drawn twice as strong in its middle half, for soft edges.
class UiShine : public Component {
  public:
    /// The band's colour: a soft light that lets the button show through.
    glm::vec4 color{1.0f, 0.97f, 0.86f, 0.22f};
    /// The band's full width as a share of the rectangle's width (0 to 1).
    float band_width = 0.22f;
    /// Seconds one sweep takes from the left edge to the right one.
    float sweep_seconds = 0.9f;
    /// Seconds of rest between two sweeps.
    float pause_seconds = 1.8f;

    /// Scene fields.
    static constexpr auto fields() {
        return std::tuple{field("color", &UiShine::color), field("band_width", &UiShine::band_width),
                          field("sweep_seconds", &UiShine::sweep_seconds),
                          field("pause_seconds", &UiShine::pause_seconds)};
    }

    /// Makes the band the first time, and starts a sweep from the left edge.
    void on_enable() override;
    /// Moves the band on; real time, so the shine runs on a frozen screen too.
    void update() override;
    /// Hides the band.
    void on_disable() override;

    /// The band object, or nullptr before the first enable.
    GameObject* band() const { return band_.get(); }

  private:
    /// Puts the band where `elapsed_` says, or hides it between sweeps.
    void place();
    /// The band, a child of this object.
    Ref<GameObject> band_;
    /// Its rectangle, moved every frame.
    Ref<RectTransform> band_rect_;
    /// Its image, kept in the current colour.
    Ref<Image> band_image_;
    /// The brighter middle of the band, drawn over it in the same colour.
    Ref<Image> core_image_;
    /// Real seconds since the current sweep began.
    double elapsed_ = 0.0;
};

} // namespace engine
