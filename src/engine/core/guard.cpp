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
    log_error(line);
}

} // namespace engine
