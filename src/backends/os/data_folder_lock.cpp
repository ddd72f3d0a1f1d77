#include "backends/os/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace engine {

DataFolderLock::DataFolderLock(std::filesystem::path file) : file_(std::move(file)) {}

DataFolderLock::~DataFolderLock() {
    if (fd_ < 0) return;
    // An empty file tells the next reader that nobody holds it, even before its own flock.
    if (held_) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, 0);
    }
    ::close(fd_);
}

pid_t DataFolderLock::read_holder() const {
    char buf[32] = {};
    const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(buf, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

DataFolderLock::Result DataFolderLock::acquire(double wait_seconds) {
    if (held_) return Result::acquired;
    if (fd_ < 0) {
        fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder that cannot be written still locks through a lock file already in it.
        if (fd_ < 0 && (errno == EROFS || errno == EACCES)) fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            problem_ = std::strerror(errno);
            return Result::unavailable;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait_seconds);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            problem_ = std::strerror(errno);
            return Result::unavailable;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            holder_ = read_holder();
            return Result::held_elsewhere;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    held_ = true;
    holder_ = 0;
    // A read-only lock file cannot name us; the lock itself still holds.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t ignored = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
    return Result::acquired;
}

} // namespace engine
