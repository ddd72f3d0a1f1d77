#pragma once
// A small tmpfs for one test: a disk that can be filled up, or made read-only for root too,
// whose permission bits do not stop it.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace store_test {

/// A tmpfs of `bytes` mounted on `dir` (created) while the object lives. Mounting needs root;
/// why() says what stood in the way when mounted() is false.
class TmpfsMount {
  public:
    TmpfsMount(std::filesystem::path dir, size_t bytes)
        : dir_(std::move(dir)), options_("size=" + std::to_string(bytes)) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (::geteuid() != 0) {
            why_ = "mounting a tmpfs needs root, and the tests run as uid " + std::to_string(::geteuid());
        } else if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            why_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~TmpfsMount() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    /// True while the tmpfs is mounted.
    bool mounted() const { return mounted_; }
    /// Why it is not mounted.
    const std::string& why() const { return why_; }
    /// The mount point.
    const std::filesystem::path& dir() const { return dir_; }
    /// Remounts it read-only (for root as well) or writable again; false if that failed.
    bool set_read_only(bool read_only) {
        const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
        return mounted_ && ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

  private:
    std::filesystem::path dir_;
    std::string options_;
    std::string why_;
    bool mounted_ = false;
};

} // namespace store_test
