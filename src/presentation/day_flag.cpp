/*
 * Hands out one function-local static by reference, so callers read and write the same flag.
 */
#include "presentation/day_flag.h"

namespace presentation {

bool& main_mode_is_day() {
    static bool is_day = false;
    return is_day;
}

} // namespace presentation
