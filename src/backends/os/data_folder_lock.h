#pragma once
#include <filesystem>
#include <string>

#include <sys/types.h>

namespace engine {

/// An exclusive advisory lock on the data folder, held for as long as this object lives: two
/// processes writing one store would each save progress computed without the other's. The lock is
/// taken on the folder itself, which nothing in it can replace or remove while a game holds it;
/// `offroad.lock` in the folder only names the holder's process id, for the message a second game
/// shows. The kernel drops the lock when the process ends, however it ends, so a crashed game
/// never leaves the folder locked.
class DataFolderLock {
  public:
    /// What acquire found.
    enum class Result { acquired, held_elsewhere, unavailable };
    /// The file in the folder that names the holder.
    static constexpr const char* holder_file_name = "offroad.lock";

    /// Remembers the folder; nothing is locked until acquire.
    explicit DataFolderLock(std::filesystem::path folder);
    /// Releases the lock if it is held.
    ~DataFolderLock();
    /// It owns descriptors whose lock would be dropped twice.
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock, waiting up to `wait_seconds` for another holder to let go. `unavailable`
    /// when the folder cannot be opened or locked at all (see problem()).
    Result acquire(double wait_seconds);
    /// The process the holder file names after `held_elsewhere`; 0 when it names none.
    pid_t holder() const { return holder_; }
    /// Why the lock was `unavailable`.
    const std::string& problem() const { return problem_; }
    /// The locked folder.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    /// Reads the process id the holder file names; 0 when there is none.
    pid_t read_holder() const;
    /// Writes this process's id into the holder file, once the lock is held.
    void name_holder();

    std::filesystem::path folder_;
    int fd_ = -1;
    int holder_fd_ = -1;
    bool held_ = false;
    pid_t holder_ = 0;
    std::string problem_;
};

} // namespace engine
