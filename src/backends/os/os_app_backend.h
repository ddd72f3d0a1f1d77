#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/app/app_backend.h"

namespace engine {

/// The desktop's opener and memory size. The opener runs as its own process with the address
/// as its single argument and no shell in between; it is never waited for, and finished openers
/// are reaped on later calls and at shutdown so none is left a zombie for long.
class OsAppBackend final : public AppBackend {
  public:
    /// `opener` is the program handed each address (found on PATH).
    explicit OsAppBackend(std::string opener = "xdg-open");
    /// Reaps the openers that have finished; running ones are left to finish on their own.
    ~OsAppBackend() override;
    /// It owns child processes; copies would reap them twice.
    OsAppBackend(const OsAppBackend&) = delete;
    OsAppBackend& operator=(const OsAppBackend&) = delete;

    /// Starts the opener on the address; false (logged) when it could not be started.
    bool open_url(const std::string& url) override;
    /// Physical memory in MB.
    int system_memory_mb() override { return physical_memory_mb(); }
    /// This machine's physical memory in MB (0 when it cannot be read).
    static int physical_memory_mb();

    /// Collects openers that have exited, without waiting for the others.
    void reap_finished();
    /// Openers started and not yet reaped.
    int pending_children() const { return static_cast<int>(children_.size()); }

  private:
    /// The program started for each address.
    std::string opener_;
    /// Openers started and not reaped yet.
    std::vector<pid_t> children_;
};

} // namespace engine
