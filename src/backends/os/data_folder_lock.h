#pragma once
#include <filesystem>
#include <string>

#include <sys/types.h>

namespace engine {

/// An exclusive advisory lock on the data folder, held for as long as this object lives: two
/// processes writing one store would each save progress computed without the other's. The lock
/// file beside the store names the holder's process id. The kernel drops the lock when the
/// process ends, however it ends, so a crashed game never leaves the folder locked.
class DataFolderLock {
  public:
    /// What acquire found.
    enum class Result { acquired, held_elsewhere, unavailable };

    /// Remembers the lock file; nothing is locked until acquire.
    explicit DataFolderLock(std::filesystem::path file);
    /// Releases the lock if it is held.
    ~DataFolderLock();
    /// It owns a descriptor whose lock would be dropped twice.
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock, waiting up to `wait_seconds` for another holder to let go. `unavailable`
    /// when the lock file cannot be opened at all (see problem()).
    Result acquire(double wait_seconds);
    /// The process the lock file names after `held_elsewhere`; 0 when it names none.
    pid_t holder() const { return holder_; }
    /// Why the lock was `unavailable`.
    const std::string& problem() const { return problem_; }
    /// The lock file.
    const std::filesystem::path& file() const { return file_; }

  private:
    /// Reads the process id written in the open lock file; 0 when there is none.
    pid_t read_holder() const;

    std::filesystem::path file_;
    int fd_ = -1;
    bool held_ = false;
    pid_t holder_ = 0;
    std::string problem_;
};

} // namespace engine
