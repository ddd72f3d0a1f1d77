#pragma once
#include <cstdint>

namespace engine {

/// Frame time and the time scale. The scale is applied in one place, World::frame, so every
/// countdown, wait and physics step sees the same game time.
class Time {
  public:
    /// Game time since launch (scaled), in seconds.
    double time() const { return time_; }
    /// Real time since launch, in seconds, as the frames reported it (it runs on while paused).
    double unscaled_time() const { return unscaled_time_; }
    /// Scaled length of this frame.
    double delta_time() const { return delta_; }
    /// Unscaled length of this frame (after the stall clamp).
    double unscaled_delta_time() const { return unscaled_delta_; }
    /// Game time of one physics step.
    double fixed_delta_time() const { return fixed_delta_; }
    void set_fixed_delta_time(double dt) { fixed_delta_ = dt > 0 ? dt : fixed_delta_; }
    /// 1 runs in real time, 0 freezes waits, physics and countdowns.
    double time_scale() const { return scale_; }
    /// Negative scales make no sense for a game clock; they are taken as 0.
    void set_time_scale(double scale) { scale_ = scale < 0 ? 0 : scale; }
    /// Frames run since launch.
    uint64_t frame_count() const { return frames_; }
    /// The longest real frame the game accepts unless told otherwise.
    static constexpr double default_max_delta = 0.25;
    /// The longest real frame the game accepts; a longer stall slows the game down instead.
    double max_delta() const { return max_delta_; }
    void set_max_delta(double d) { max_delta_ = d; }

    /// True while the application is paused: game time stands still, real time runs on.
    bool paused() const { return paused_; }
    /// Stops or restarts game time. The first frame after a resume is at most one fixed step
    /// long, however long the platform kept the loop from running.
    void set_paused(bool paused) {
        if (paused_ && !paused) clamp_next_ = true;
        paused_ = paused;
    }

    /// Starts a frame of `unscaled_dt` real seconds; returns the scaled delta (0 while paused).
    double begin_frame(double unscaled_dt) {
        if (unscaled_dt < 0) unscaled_dt = 0;
        unscaled_time_ += unscaled_dt;
        double limit = max_delta_;
        if (!paused_ && clamp_next_) {
            limit = fixed_delta_ < limit ? fixed_delta_ : limit;
            clamp_next_ = false;
        }
        unscaled_delta_ = unscaled_dt < limit ? unscaled_dt : limit;
        delta_ = paused_ ? 0.0 : unscaled_delta_ * scale_;
        time_ += delta_;
        ++frames_;
        return delta_;
    }

  private:
    double time_ = 0, unscaled_time_ = 0, delta_ = 0, unscaled_delta_ = 0;
    double fixed_delta_ = 1.0 / 60.0, scale_ = 1.0, max_delta_ = default_max_delta;
    uint64_t frames_ = 0;
    bool paused_ = false, clamp_next_ = false;
};

/// Tolerance for comparing accumulated frame times, so 60 steps of 1/60 s count as one second.
inline constexpr double time_epsilon = 1e-6;

} // namespace engine
