#include "menus/menus_types.h"

#include "engine/reflect/registry.h"
#include "menus/tutorialscript.h"

namespace menus {

void register_types(engine::Registry& registry) { registry.add<tutorialscript>("tutorialscript"); }

} // namespace menus
