#pragma once

namespace sdl_gl {

/// Where a frame's time went, in seconds, smoothed over recent frames (the F3 overlay shows it,
/// the benchmark reports it).
struct FrameTimes {
    /// Whole frame, input to swap.
    double frame = 0.0;
    /// Components, routines and the UI step (the frame minus physics and render).
    double update = 0.0;
    /// The physics steps.
    double physics = 0.0;
    /// Drawing and presenting.
    double render = 0.0;

    /// Blends one frame's figures in, so the overlay reads steadily.
    void add(const FrameTimes& sample, double weight = 0.1) {
        frame += (sample.frame - frame) * weight;
        update += (sample.update - update) * weight;
        physics += (sample.physics - physics) * weight;
        render += (sample.render - render) * weight;
    }
};

} // namespace sdl_gl
