#pragma once
#include <vector>

#include "engine/core/contact_event.h"

namespace engine {

/// The services as the frame loop sees them: the points of the frame where input, physics,
/// drawing, scene loads and the store take their turn. The core knows them only through this, so
/// it builds and reads without a single service header.
class FrameServices {
  public:
    virtual ~FrameServices() = default;

    /// Frame step 1: input and UI pointer events (a paused frame too).
    virtual void process_input() = 0;
    /// One physics step of `dt` seconds, appending the contacts that began in it.
    virtual void step_physics(double dt, std::vector<ContactEvent>& contacts) = 0;
    /// Frame step 6: draws the frame (a paused frame too).
    virtual void render() = 0;
    /// After the end-of-frame destroys: the requested scene load (not while `paused`), the end of
    /// the frame's input and the store's flush when one is due.
    virtual void end_frame(bool paused) = 0;
    /// The world was paused or resumed; on a pause the store is written out at once.
    virtual void pause_changed(bool paused) = 0;
    /// The run is over: the store is written out.
    virtual void shutdown() = 0;
};

} // namespace engine
