/*
 * Gives each of the engine's built-in component classes a text name in the registry, so that code
 * holding only a name, such as the content check's lookup of a screen's component, can reach the
 * type. The registrations must be in place before check_content runs. StatusNotice is not in the
 * list: show() adds it directly by its C++ type.
 */
#include "engine/runtime/engine_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/spin.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/weather.h"
#include "engine/scene/deferred_children.h"
#include "engine/scene/scene_link.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_switch.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_shine.h"

namespace engine {

void register_engine_types(Registry& registry) {
    // The string is what scene data has to spell. It is independent of the class name, so renaming
    // a class leaves it valid, while changing the string breaks data that uses it.
    registry.add<Canvas>("Canvas");
    registry.add<CanvasScaler>("CanvasScaler");
    registry.add<RectTransform>("RectTransform");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<Slider>("Slider");
    registry.add<UiShine>("UiShine");
    registry.add<SceneLink>("SceneLink");
    registry.add<PanelSwitch>("PanelSwitch");
    registry.add<AudioSource>("AudioSource");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<Weather>("Weather");
    registry.add<Spin>("Spin");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<Collider>("Collider");
    registry.add<DeferredChildren>("DeferredChildren");
}

} // namespace engine
