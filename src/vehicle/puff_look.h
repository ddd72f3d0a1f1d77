#pragma once

namespace vehicle {

/// How a puff of dust, mud or snow looks at one moment of its life.
struct PuffLook {
    /// Its diameter over the size it was thrown at.
    float size = 0.0f;
    /// Its opacity over the full opacity of its ground's colour.
    float opacity = 0.0f;
};

/// A puff at `age_share` of its life (0 thrown, 1 gone): it fades in over the first few
/// hundredths (no sprite pops into being), then spreads as it thins, ending at nothing, so no
/// puff vanishes while it still shows. Past its life it is gone: opacity 0.
PuffLook puff_look(float age_share);

} // namespace vehicle
