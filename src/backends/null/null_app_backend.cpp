/*
 * Logs and records each address before giving the preset answer, so failed opens are listed too.
 */
#include "backends/null/null_app_backend.h"

#include "engine/core/log.h"

namespace engine {

bool NullAppBackend::open_url(const std::string& url) {
    opened_.push_back(url);
    log_info("Recorded '" + url + "' without starting a program");
    return open_result_;
}

} // namespace engine
