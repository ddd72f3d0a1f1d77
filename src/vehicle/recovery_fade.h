#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class World;
class Image;
} // namespace engine

namespace vehicle {

/// The picture's short dip to black while a vehicle is put back on its way, so the jump reads as a
/// cut rather than a glitch: a full-screen black image on a canvas under every scene canvas (the
/// HUD and its panels stay readable over it). It lives in the active scene and goes when its
/// fade ends, or with the scene.
class RecoveryFade : public engine::Component {
  public:
    /// Starts a fade on `world`: to black over `out_seconds` (at once for 0), then back over
    /// `in_seconds`. A fade already running starts again from where it stands.
    static RecoveryFade& play(engine::World& world, float out_seconds, float in_seconds);

    /// How black the picture is, 0 to 1.
    float alpha() const;
    /// Counts game time (a pause holds it with the vehicle), sets the image and ends the fade.
    void update() override;

  private:
    /// Builds the full-screen image under this object.
    void build();

    engine::Ref<engine::Image> image_;
    float out_seconds_ = 0.0f;
    float in_seconds_ = 0.0f;
    float elapsed_ = 0.0f;
};

} // namespace vehicle
