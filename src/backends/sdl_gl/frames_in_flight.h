#pragma once
#include <deque>

namespace sdl_gl {

/// Holds the drawing thread back to a few frames ahead of the GPU. A window with a back buffer
/// does this itself, its swap waiting for a buffer to draw into; a window with a single buffer
/// presents nothing and waits for nothing, so on a software rasteriser the frames queue up behind
/// its threads, each holding its binned triangles (about 6 MB a mission frame), until the driver's
/// own limit of dozens.
class FramesInFlight {
  public:
    /// At most `frames` submitted and unfinished.
    explicit FramesInFlight(int frames) : frames_(frames) {}
    /// Lets the fences go.
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    /// Before drawing a frame: waits until the oldest frame in flight has finished when the
    /// limit is reached.
    void wait_for_room();
    /// After presenting a frame: counts it in flight until the GPU has finished it.
    void submitted();

  private:
    /// The most frames in flight.
    int frames_;
    /// One fence a frame in flight, oldest first.
    std::deque<void*> fences_;
};

} // namespace sdl_gl
