#pragma once
#include <string>

namespace engine {

/// What the operating system does for the application.
class AppBackend {
  public:
    virtual ~AppBackend() = default;
    /// Hands an already checked http(s) address to the system's opener; false when that failed.
    virtual bool open_url(const std::string& url) = 0;
    /// The device's memory size in MB.
    virtual int system_memory_mb() = 0;
};

} // namespace engine
