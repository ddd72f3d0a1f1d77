#pragma once
#include <string>
#include <vector>

#include "engine/app/app_backend.h"

namespace engine {

/// The operating system for headless runs and tests: addresses are recorded, not opened.
class NullAppBackend final : public AppBackend {
  public:
    /// Records the address; returns what set_open_result chose (true unless told otherwise).
    bool open_url(const std::string& url) override;
    /// The memory size set for this device (4096 MB unless set).
    int system_memory_mb() override { return memory_mb_; }

    /// Pretends the device has this much memory.
    void set_system_memory_mb(int mb) { memory_mb_ = mb; }
    /// Makes the opener succeed or fail from now on.
    void set_open_result(bool ok) { open_result_ = ok; }
    /// Every address handed over, oldest first.
    const std::vector<std::string>& opened_urls() const { return opened_; }

  private:
    /// Addresses handed over.
    std::vector<std::string> opened_;
    /// The pretended memory size.
    int memory_mb_ = 4096;
    /// What open_url answers.
    bool open_result_ = true;
};

} // namespace engine
