/*
 * Copies the slider's value to the listener and the store on each call, but first lets a changed
 * store revision overwrite the slider, so the store wins that round.
 */
#include "progress/volume_setting.h"

#include "engine/app/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "progress/keys.h"

namespace progress {

void VolumeSetting::apply(engine::World& world, engine::Slider& slider) {
    engine::Prefs& prefs = world.prefs();
    if (prefs.revision() != revision_) {
        revision_ = prefs.revision();
        slider.set_value(prefs.get_float(keys::sound_value));
    }
    const float volume = slider.value;
    world.set_listener_volume(volume);
    prefs.set_float(keys::sound_value, volume);
}

} // namespace progress
