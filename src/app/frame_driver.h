#pragma once
#include <memory>

#include "app/play_run.h"

namespace offroad {

/// Plays a run whose loop is set up to its end and returns the exit code. On the desktop, and
/// anywhere without a window, the frames run back to back (paced when the loop says so). In a
/// browser page the frames run one an animation frame, the page's own pace, so the tab stays
/// responsive; this returns at once then, and the run is freed after its last frame.
int drive_frames(std::unique_ptr<PlayRun> run);

} // namespace offroad
