#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"

namespace presentation {

/// Lets the P key switch the light on its own object off and on again (a vehicle's headlights).
class EnableLights : public engine::Component {
  public:
    /// Takes the light on this object.
    void start() override;
    /// A release of P flips the light.
    void update() override;

  private:
    /// The light on this object, taken when the scene starts.
    engine::Ref<engine::Light> myLight;
};

} // namespace presentation
