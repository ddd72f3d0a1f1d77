#pragma once

namespace sdl_gl {

/// The share of the window's resolution the 3D scene is drawn at (the UI always takes the full
/// resolution). Fixed, or chosen from the smoothed frame time: a frame over the 60 fps budget
/// lowers it at once by what the overrun asks for, one well under the budget for a second raises
/// it a step, between `min_auto` and 1. Steps are coarse so the scene target is rarely remade.
class RenderScale {
  public:
    /// The lowest automatic scale: below it the scene reads as blurred.
    static constexpr float min_auto = 0.6f;
    /// The lowest scale a player may fix.
    static constexpr float min_fixed = 0.5f;
    /// The frame time the automatic scale holds to, in seconds.
    static constexpr double budget = 1.0 / 60.0;

    /// Automatic, starting at full resolution.
    RenderScale() = default;

    /// Fixes the scale (clamped to min_fixed..1).
    void fix(float scale);
    /// Hands the scale back to the frame time.
    void set_automatic();
    /// Whether the frame time chooses it.
    bool automatic() const { return automatic_; }
    /// Feeds one frame's smoothed frame time in seconds (0 or less: not measured yet).
    void update(double smoothed_frame_seconds);
    /// The scale now.
    float value() const { return scale_; }

  private:
    /// The scale now.
    float scale_ = 1.0f;
    /// Whether update() may change it.
    bool automatic_ = true;
    /// Frames to wait after a change before the next, so the smoothed time can catch up.
    int settle_ = 0;
    /// Consecutive frames well under budget.
    int under_ = 0;
};

} // namespace sdl_gl
