/*
 * Enables the current view's camera at start, then switches views by deactivating and activating
 * whole objects.
 */
#include "presentation/camerascript1.h"

#include "engine/render/camera.h"

namespace presentation {

void camerascript1::start() { Allcameras[i]->require_component<engine::Camera>().set_enabled(true); }

void camerascript1::camerabtn() {
    Allcameras[i]->set_active(false);
    i = next_view(i);
    Allcameras[i]->set_active(true);
}

} // namespace presentation
