#include "backends/sdl_gl/render_scale.h"

#include <algorithm>
#include <cmath>

namespace sdl_gl {

namespace {

/// Scales move in twentieths.
constexpr float step = 0.05f;
/// Frames the smoothed time (a 0.1 blend a frame) needs to show most of a change.
constexpr int settle_frames = 20;
/// Under this share of the budget for a second, a step up is tried.
constexpr double headroom = 0.75;
constexpr int frames_before_raise = 60;

float snapped(float scale) { return std::round(scale / step) * step; }

} // namespace

void RenderScale::fix(float scale) {
    automatic_ = false;
    scale_ = std::clamp(scale, min_fixed, 1.0f);
}

void RenderScale::set_automatic() {
    automatic_ = true;
    scale_ = std::max(scale_, min_auto);
    settle_ = under_ = 0;
}

void RenderScale::update(double smoothed_frame_seconds) {
    if (!automatic_ || smoothed_frame_seconds <= 0.0) return;
    if (settle_ > 0) {
        --settle_;
        return;
    }
    if (smoothed_frame_seconds > budget) {
        under_ = 0;
        // The scene's cost goes with its pixels, the square of the scale.
        const float wanted = scale_ * static_cast<float>(std::sqrt(budget / smoothed_frame_seconds));
        const float next = std::max(min_auto, std::min(snapped(wanted), scale_ - step));
        if (next < scale_) {
            scale_ = next;
            settle_ = settle_frames;
        }
        return;
    }
    if (smoothed_frame_seconds < budget * headroom && scale_ < 1.0f) {
        if (++under_ >= frames_before_raise) {
            scale_ = std::min(1.0f, snapped(scale_ + step));
            under_ = 0;
            settle_ = settle_frames;
        }
    } else {
        under_ = 0;
    }
}

} // namespace sdl_gl
