#include "backends/null/null_app_backend.h"

namespace engine {

bool NullAppBackend::open_url(const std::string& url) {
    opened_.push_back(url);
    return open_result_;
}

} // namespace engine
