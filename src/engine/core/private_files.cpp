/*
 * Creates folders and files and writes whole buffers to a descriptor. Opening turns the requested
 * mode into flags, tries what exists, creates it if it is missing, then checks the descriptor
 * itself before handing it to the caller, who must close it. Failures travel as a full sentence in
 * `error`, worded by one shared helper.
 */
#include "engine/core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's hook (web/pre.js) copies the folder to IndexedDB; Node's files are the host's.
EM_JS(void, offroad_data_folder_written, (), {
    if (typeof Module.offroadDataWritten == "function") Module.offroadDataWritten();
});
#endif

namespace engine {

void data_folder_written() {
#ifdef __EMSCRIPTEN__
    offroad_data_folder_written();
#endif
}

namespace {

constexpr const char* k_link_reason = "it is a symbolic link, which the game does not follow";

std::string cannot(std::string_view what, const std::filesystem::path& p, std::string_view why) {
    return "cannot " + std::string(what) + " '" + p.string() + "': " + std::string(why);
}

/// Why opening `file` failed with `err`, in words a player can act on.
std::string open_failure(const std::filesystem::path& file, int err) {
    // The path is looked at again only to choose the wording; `err` still serves when a plain file
    // or nothing is found there now.
    struct stat seen {};
    if (::lstat(file.c_str(), &seen) == 0) {
        if (S_ISLNK(seen.st_mode)) return cannot("open", file, k_link_reason);
        if (S_ISDIR(seen.st_mode)) return cannot("open", file, "it is a folder, not a file");
        if (!S_ISREG(seen.st_mode)) return cannot("open", file, "it is not a plain file");
    }
    return cannot("open", file, std::strerror(err));
}

int open_flags(PrivateOpen how) {
    // Non-blocking only while opening: a pipe planted at the path must not hang the game.
    const int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // Create flags are left out here: open_private_file adds them for its second open, so the
    // first can report a missing file as ENOENT.
    switch (how) {
    case PrivateOpen::append: return common | O_WRONLY | O_APPEND;
    case PrivateOpen::truncate: return common | O_WRONLY | O_TRUNC;
    case PrivateOpen::read_write: return common | O_RDWR;
    case PrivateOpen::create_new: return common | O_WRONLY;
    }
    return common | O_RDONLY;
}

} // namespace

bool make_private_folder(const std::filesystem::path& dir, std::string& error) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        struct stat seen {};
        if (::lstat(partial.c_str(), &seen) == 0) continue;
        if (::mkdir(partial.c_str(), 0700) != 0) {
            // It appeared after the lstat; like a folder that was there before, it keeps its mode.
            if (errno == EEXIST) continue;
            error = cannot("make the folder", partial, std::strerror(errno));
            return false;
        }
        // The umask may have narrowed the mode further than this user's own access.
        const int fd = ::open(partial.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const int ignored = ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    // The loop accepts whatever already exists, so the last path is judged here; an empty `dir`
    // also fails here.
    struct stat seen {};
    if (::lstat(dir.c_str(), &seen) != 0) {
        error = cannot("use the folder", dir, std::strerror(errno));
        return false;
    }
    if (S_ISLNK(seen.st_mode)) {
        error = cannot("use the folder", dir, k_link_reason);
        return false;
    }
    if (!S_ISDIR(seen.st_mode)) {
        error = cannot("use the folder", dir, "it is not a folder");
        return false;
    }
    return true;
}

int open_private_file(const std::filesystem::path& file, PrivateOpen how, std::string& error) {
    const int flags = open_flags(how);
    // A file made between the two opens below is opened as it is, on the next round.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // For create_new, -1 leads straight to the exclusive open.
        int fd = how == PrivateOpen::create_new ? -1 : ::open(file.c_str(), flags);
        bool created = false;
        if (fd < 0 && (how == PrivateOpen::create_new || errno == ENOENT)) {
            // O_EXCL also refuses a dangling link instead of creating its target.
            fd = ::open(file.c_str(), flags | O_CREAT | O_EXCL, 0600);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST && how != PrivateOpen::create_new) continue;
        }
        if (fd < 0) {
            // Building the message may change errno, so it is saved and put back for the caller.
            const int err = errno;
            error = open_failure(file, err);
            errno = err;
            return -1;
        }
        struct stat seen {};
        // Asking the descriptor, not the path, judges the very file that was opened, even if the
        // path has been replaced since.
        if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
            ::close(fd);
            error = cannot("open", file, "it is not a plain file");
            errno = EINVAL;
            return -1;
        }
        // A file that was already there keeps its mode.
        if (created) {
            [[maybe_unused]] const int ignored = ::fchmod(fd, 0600);
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    error = cannot("open", file, "it keeps being replaced");
    errno = EAGAIN;
    return -1;
}

// Empty `bytes` succeed without a write; after a failure, the part already accepted stays written.
bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Offers only what is left: if 4 of 10 bytes were taken, the next call starts at offset 4
        // and asks for 6.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace engine
