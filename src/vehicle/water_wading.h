#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_info.h"

namespace vehicle {

class VehicleController;
class WaterBody;
class WheelSpray;

/// Water around the wheels of the vehicle it sits on (beside its VehicleController): it holds
/// the vehicle back the deeper the wheels stand in a WaterBody (water_drag), and throws water
/// from each wheel that cuts the surface through the vehicle's WheelSpray, more the deeper and
/// faster it wades. It only slows and splashes: what touching water means for a level is the
/// level's own contact rule, on the water's trigger.
class WaterWading : public engine::Component {
  public:
    /// Puffs a second from one wheel wading at full depth and speed.
    float splash_rate = 45.0f;

    /// The deepest wheel's depth after the last physics step, metres.
    float depth() const { return depth_; }
    /// The drag rate applied in the last physics step (water_drag over the wheels).
    float drag() const { return drag_; }

    /// Finds the controller, the body and the spray beside it.
    void start() override;
    /// Measures the water at each wheel and slows the body by it.
    void fixed_update() override;
    /// Throws the water.
    void update() override;
    /// Out of the water as the vehicle goes (a pause, a failed level).
    void on_disable() override;

    /// Scene fields; `depth` and `drag` read for scripts.
    static constexpr auto fields() {
        return std::tuple{engine::field("splash_rate", &WaterWading::splash_rate).at_least(0),
                          engine::read_only("depth", &WaterWading::depth_),
                          engine::read_only("drag", &WaterWading::drag_)};
    }

  private:
    /// The live water bodies, looked for again whenever the world's live set changed.
    const std::vector<engine::Ref<WaterBody>>& waters();

    /// The controller, body and spray beside it.
    engine::Ref<VehicleController> controller_;
    engine::Ref<engine::Rigidbody> body_;
    /// (A component handle: the spray's own slot() hides the one a typed handle reads.)
    engine::Ref<engine::Component> spray_;
    /// The water bodies and the live set they were found in.
    std::vector<engine::Ref<WaterBody>> waters_;
    uint64_t waters_version_ = UINT64_MAX;
    /// Each wheel's depth and its water (setup order) after the last step.
    std::vector<float> wheel_depth_;
    std::vector<engine::Ref<WaterBody>> wheel_water_;
    /// Each wheel's share of a puff still to throw.
    std::vector<float> owed_;
    /// See depth() and drag().
    float depth_ = 0.0f;
    float drag_ = 0.0f;
};

} // namespace vehicle
