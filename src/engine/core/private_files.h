#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// What the game keeps in its data folder is for this user alone, and a symbolic link planted in
// the folder must not send a write anywhere else: every folder and file the game makes there goes
// through these.

/// How open_private_file opens a file.
enum class PrivateOpen {
    append,     ///< for writing at the end, created when missing
    truncate,   ///< for writing from empty, created when missing
    read_write, ///< for reading and writing as it is, created when missing
    create_new, ///< for writing, and only if nothing is at the path yet
};

/// Makes `dir` a folder, creating it and any missing parent with mode 0700 whatever the umask.
/// False with `error` set when it cannot be made, or when `dir` is a symbolic link or something
/// other than a folder. A link among the parents is the player's own choice and is followed.
bool make_private_folder(const std::filesystem::path& dir, std::string& error);

/// Opens the plain file `file` as `how` says, never through a symbolic link at its path; a file
/// it creates is 0600 whatever the umask. The descriptor (closed on exec), or -1 with `error`
/// set when the path is a link, is not a plain file, or cannot be opened (errno tells why).
int open_private_file(const std::filesystem::path& file, PrivateOpen how, std::string& error);

/// Writes every byte to `fd`, carrying on after short writes; false with errno set when the
/// system refuses.
bool write_all(int fd, std::string_view bytes);

/// Says that files of the data folder were just written whole (a commit, an answer, a report).
/// A desktop's files are on disk already; a page's folder lives in memory, and this asks the
/// page to copy it to the browser's storage.
void data_folder_written();

} // namespace engine
