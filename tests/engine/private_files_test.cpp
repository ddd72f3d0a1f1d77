// Files and folders of the data folder: this user's alone whatever the umask, and never reached
// through a symbolic link at their own path.
#include "engine/core/private_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using engine::PrivateOpen;

namespace {

// Each test gets its own empty folder under the system's temporary directory and runs with a umask
// of 0. The umask belongs to the whole process, so it is put back in TearDown, which gtest runs
// even when an ASSERT ends the test body early.
class PrivateFiles : public testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep runs going on side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("offroad-private-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was killed before TearDown may have left under the same process
        // id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The loosest umask there is: nothing the helpers make may depend on a kind one.
        old_umask_ = ::umask(0);
    }
    void TearDown() override {
        ::umask(old_umask_);
        fs::remove_all(dir_);
    }

    // Uses lstat, so a link would show its own mode and not its target's. The mask drops the file
    // type bits. If the path is missing, the zeroed struct gives 0, which matches none of the
    // modes expected here.
    static unsigned mode(const fs::path& p) {
        struct stat seen {};
        ::lstat(p.c_str(), &seen);
        return seen.st_mode & 07777;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    mode_t old_umask_ = 0;
};

TEST_F(PrivateFiles, ANewFileIsThisUsersAloneAndAnOldOneOpensAsItIs) {
    for (PrivateOpen how :
         {PrivateOpen::append, PrivateOpen::truncate, PrivateOpen::read_write, PrivateOpen::create_new}) {
        SCOPED_TRACE(static_cast<int>(how));
        // One file per way of opening, so each starts with nothing at its path.
        const fs::path file = dir_ / ("new-" + std::to_string(static_cast<int>(how)));
        std::string error;
        const int fd = engine::open_private_file(file, how, error);
        ASSERT_GE(fd, 0) << error;
        EXPECT_TRUE(engine::write_all(fd, "abc"));
        ::close(fd);
        EXPECT_EQ(mode(file), 0600u);
        // Opened again, as each way says; a file that is there keeps its mode.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // The mode is now 0640, unlike the 0600 of a new file, so a reopen that reset it would
        // show below.
        const int again = engine::open_private_file(file, how, error);
        if (how == PrivateOpen::create_new) {
            EXPECT_EQ(again, -1);
            // errno is read after the helper has returned, so the helper must leave the failed
            // open's value in place.
            EXPECT_EQ(errno, EEXIST);
            continue;
        }
        ASSERT_GE(again, 0) << error;
        EXPECT_TRUE(engine::write_all(again, "d"));
        ::close(again);
        // "abc" is there and "d" is written: append adds at the end, truncate empties first, and
        // read_write starts at offset 0 and overwrites only the "a", giving "dbc".
        EXPECT_EQ(read(file), how == PrivateOpen::append ? "abcd" : how == PrivateOpen::truncate ? "d" : "dbc");
        EXPECT_EQ(mode(file), 0640u);
    }
}

TEST_F(PrivateFiles, WhatIsNotAPlainFileIsRefusedAndLeftAsItIs) {
    const fs::path target = dir_ / "target";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to a file",
         [&](const fs::path& p) {
             // The temporary stream closes at the end of the statement, so the text is in the file
             // before anything opens it.
             std::ofstream(target) << "keep me";
             fs::create_symlink(target, p);
         },
         "it is a symbolic link, which the game does not follow"},
        {"a dangling link", [&](const fs::path& p) { fs::create_symlink(target, p); },
         "it is a symbolic link, which the game does not follow"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
        {"a pipe with nobody reading", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is not a plain file"},
    };
    for (const Case& c : cases) {
        for (PrivateOpen how :
             {PrivateOpen::append, PrivateOpen::truncate, PrivateOpen::read_write, PrivateOpen::create_new}) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(how)));
            // Wiping the folder each round also removes target, which is what leaves the second
            // case's link dangling.
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            const fs::path planted = dir_ / "planted";
            c.plant(planted);
            std::string error;
            // A blocking write-only open of a pipe waits for a reader, so a helper that did that
            // would hang here instead of failing.
            const int fd = engine::open_private_file(planted, how, error);
            EXPECT_EQ(fd, -1);
            if (fd >= 0) ::close(fd);
            // A new file is refused the same way: something is already at its path.
            if (how != PrivateOpen::create_new) {
                EXPECT_NE(error.find("cannot open '" + planted.string() + "': " + c.reason), std::string::npos)
                    << error;
            }
            // symlink_status looks at the link itself; following a dangling one would report that
            // nothing is there.
            EXPECT_TRUE(fs::exists(fs::symlink_status(planted)));
            // Only the first case writes target. Were it made through the dangling link, it would
            // be empty and fail the comparison with "keep me".
            if (fs::exists(target)) {
                EXPECT_EQ(read(target), "keep me");
            } else {
                EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "a dangling link made its target";
            }
        }
    }
}

TEST_F(PrivateFiles, FoldersAreMadeThisUsersAloneAndALinkIsRefused) {
    const fs::path nested = dir_ / "a" / "b" / "c";
    std::string error;
    ASSERT_TRUE(engine::make_private_folder(nested, error)) << error;
    // The parents made on the way count too: with a umask of 0, a plain create_directories would
    // leave them at 0777.
    for (const fs::path& p : {dir_ / "a", dir_ / "a" / "b", nested}) EXPECT_EQ(mode(p), 0700u) << p;
    EXPECT_TRUE(engine::make_private_folder(nested, error)) << "a folder that is there is fine";

    fs::create_directory(dir_ / "elsewhere");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "linked");
    EXPECT_FALSE(engine::make_private_folder(dir_ / "linked", error));
    EXPECT_NE(error.find("cannot use the folder '" + (dir_ / "linked").string() +
                         "': it is a symbolic link, which the game does not follow"),
              std::string::npos)
        << error;
    // A link among the parents is the player's own and is followed.
    EXPECT_TRUE(engine::make_private_folder(dir_ / "linked" / "inside", error)) << error;
    // Looked up by the real path, which shows the folder was made behind the link.
    EXPECT_TRUE(fs::is_directory(dir_ / "elsewhere" / "inside"));

    std::ofstream(dir_ / "file") << "x";
    EXPECT_FALSE(engine::make_private_folder(dir_ / "file", error));
    EXPECT_NE(error.find("it is not a folder"), std::string::npos) << error;
}

} // namespace
