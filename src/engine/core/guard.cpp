#include "engine/core/guard.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void report_failure(const Component* component, std::string_view callback, std::string_view cause) {
    std::string line = "Failure in ";
    if (component) {
        line += "'" + component->game_object().path() + "' " + component->type_name() + ".";
    }
    line += callback;
    line += ": ";
    line += cause;
    // A callback that fails once usually fails every frame after; one line and a count say it.
    Log::get().write_repeating(LogLevel::error, line);
}

} // namespace engine
