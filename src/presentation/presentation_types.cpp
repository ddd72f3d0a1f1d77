/*
 * Binds component classes to the names by which scene data refers to them.
 */
#include "presentation/presentation_types.h"

#include "engine/reflect/registry.h"
#include "presentation/camerascript.h"
#include "presentation/camerascript1.h"
#include "presentation/change_materials.h"
#include "presentation/chase_start.h"
#include "presentation/enable_lights.h"
#include "presentation/enable_sound.h"
#include "presentation/smoothfollow.h"
#include "presentation/smoothfollow2.h"
#include "presentation/speedometer.h"

namespace presentation {

// The strings are what scene data is matched against, so renaming a class must leave its string
// unchanged. ChaseFollow is not listed because its stand_at is pure virtual: only the two cameras
// derived from it can be created.
void register_types(engine::Registry& registry) {
    registry.add<smoothfollow2>("smoothfollow2");
    registry.add<smoothfollow>("smoothfollow");
    registry.add<camerascript>("camerascript");
    registry.add<camerascript1>("camerascript1");
    registry.add<ChangeMaterials>("ChangeMaterials");
    registry.add<EnableLights>("EnableLights");
    registry.add<EnableSound>("EnableSound");
    registry.add<ChaseStart>("ChaseStart");
    registry.add<Speedometer>("Speedometer");
}

} // namespace presentation
