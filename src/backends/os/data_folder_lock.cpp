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

#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace engine {

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

DataFolderLock::~DataFolderLock() {
    // An empty holder file tells the next reader that nobody holds the folder.
    if (holder_fd_ >= 0) {
        [[maybe_unused]] const int ignored = ::ftruncate(holder_fd_, 0);
        ::close(holder_fd_);
    }
    if (fd_ >= 0) ::close(fd_);
}

pid_t DataFolderLock::read_holder() const {
    const std::filesystem::path file = folder_ / holder_file_name;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    ::close(fd);
    if (n <= 0) return 0;
    const long pid = std::strtol(buf, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

void DataFolderLock::name_holder() {
    std::string error;
    holder_fd_ = open_private_file(folder_ / holder_file_name, PrivateOpen::read_write, error);
    if (holder_fd_ < 0) {
        // A folder this process cannot write still locks; it just cannot say who holds it.
        if (errno != EROFS && errno != EACCES)
            log_error("data folder: " + error + "; the folder is locked, but a second game cannot be told by whom");
        return;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(holder_fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t ignored = ::pwrite(holder_fd_, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::Result DataFolderLock::acquire(double wait_seconds) {
    if (held_) return Result::acquired;
    if (fd_ < 0) {
        // The folder, not a file in it: a file can be removed or replaced under a running game,
        // letting a second one lock a fresh file; the folder stays the same while either runs.
        fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    name_holder();
    return Result::acquired;
}

} // namespace engine
