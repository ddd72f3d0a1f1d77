/*
 * Passes the eased goal through unchanged, so dt goes unused.
 */
#include "presentation/smoothfollow.h"

namespace presentation {

glm::vec3 smoothfollow::stand_at(glm::vec3 goal, float) { return goal; }

} // namespace presentation
