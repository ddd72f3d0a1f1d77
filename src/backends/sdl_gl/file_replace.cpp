#include "backends/sdl_gl/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/private_files.h"

namespace sdl_gl {

namespace {

/// The path in single quotes, as messages show it.
std::string quoted(const std::filesystem::path& p) {
    std::string out = "'";
    out += p.string();
    out += '\'';
    return out;
}

/// The last system call's reason, as the system words it.
std::string system_reason() { return std::strerror(errno); }

/// Opens a temporary file beside `file` that did not exist before, never through a link.
int open_temporary(const std::filesystem::path& file, std::filesystem::path& temp) {
    std::string ignored;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, and named after the process so two games never pick the same one.
        std::string name = ".";
        name += file.filename().string();
        name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        temp = file.parent_path() / name;
        const int fd = engine::open_private_file(temp, engine::PrivateOpen::create_new, ignored);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool replace_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::filesystem::path target = file.has_parent_path() ? file : std::filesystem::path(".") / file;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);

    struct stat seen {};
    if (::lstat(target.c_str(), &seen) == 0) {
        if (S_ISLNK(seen.st_mode)) {
            error = "cannot write " + quoted(file) + ": it is a symbolic link, which is not followed";
            return false;
        }
        if (!S_ISREG(seen.st_mode)) {
            error = "cannot write " + quoted(file) + ": it is not a plain file";
            return false;
        }
    }

    std::filesystem::path temp;
    const int fd = open_temporary(target, temp);
    if (fd < 0) {
        error = "cannot write " + quoted(file) + ": " + system_reason();
        return false;
    }
    // A full disk can show first at write, at fsync or only at close; each is checked.
    int failure = 0;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!engine::write_all(fd, all) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    // rename replaces a link placed here meanwhile instead of writing through it.
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        error = "cannot write " + quoted(file) + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

} // namespace sdl_gl
