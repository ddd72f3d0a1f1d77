/*
 * Switches views by disabling one camera component and enabling the next.
 */
#include "presentation/camerascript.h"

#include "engine/render/camera.h"

namespace presentation {

namespace {
engine::Camera& camera_of(const engine::Ref<engine::GameObject>& view) {
    return view->require_component<engine::Camera>();
}
} // namespace

void camerascript::start() { camera_of(Allcameras[i]).set_enabled(true); }

void camerascript::camerabtn() {
    // This must come before i moves on, because i is the only record of which camera is lit.
    camera_of(Allcameras[i]).set_enabled(false);
    i = next_view(i);
    camera_of(Allcameras[i]).set_enabled(true);
}

} // namespace presentation
