// Screenshots on disks and folders that refuse them: a failed write is an error, never a cut file
// reported as saved, and an older file at the place survives it.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "backends/sdl_gl/png_file.h"

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Files in `dir` other than the expected ones: a leftover temporary file would show here.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Noise does not compress, so a frame of it makes a PNG of about its raw size.
std::vector<uint8_t> noise(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    std::mt19937 random(7);
    for (auto& b : rgba) b = static_cast<uint8_t>(random());
    return rgba;
}

class PngFile : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("offroad-png-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (mounted_) ::umount2(mounted_->c_str(), MNT_DETACH);
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    /// Mounts a small tmpfs at `at`; an empty text when it worked, else why it cannot here.
    std::string mount_small_disk(const fs::path& at, unsigned long flags) {
        if (::geteuid() != 0) return "a small disk needs root to mount a tmpfs";
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", flags, "size=64k") != 0)
            return std::string("mounting a tmpfs failed: ") + std::strerror(errno);
        mounted_ = at;
        return "";
    }

    fs::path dir_;
    std::optional<fs::path> mounted_;
};

} // namespace

TEST_F(PngFile, WritesAWholeImageAndLeavesNothingBeside) {
    const fs::path file = dir_ / "shots" / "a.png";
    std::vector<uint8_t> rgba(4 * 3 * 4, 200);
    std::string error;
    ASSERT_TRUE(sdl_gl::write_png(file, 4, 3, rgba, error)) << error;
    // A second write replaces the first in place.
    ASSERT_TRUE(sdl_gl::write_png(file, 4, 3, rgba, error)) << error;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(pixels[0], 200);
    stbi_image_free(pixels);
    EXPECT_EQ(names_in(dir_ / "shots"), std::vector<std::string>{"a.png"});
}

// Each case prepares a folder that refuses the write; the write must fail with the reason, and
// whatever was at the place before must be there as it was.
TEST_F(PngFile, AWriteThatCannotCompleteIsAnErrorAndKeepsWhatWasThere) {
    struct Case {
        const char* what;
        /// Prepares `folder`; returns why the case cannot run here, or empty.
        std::function<std::string(const fs::path& folder)> prepare;
        const char* reason;
        int size;
    };
    const Case cases[] = {
        {"destination is a symbolic link",
         [&](const fs::path& folder) {
             fs::create_directories(folder);
             std::ofstream(dir_ / "elsewhere.txt") << "keep me";
             fs::create_symlink(dir_ / "elsewhere.txt", folder / "shot.png");
             return std::string();
         },
         "is a symbolic link", 8},
        {"read-only folder",
         [&](const fs::path& folder) {
             fs::create_directories(folder);
             std::ofstream(folder / "shot.png") << "old shot";
             // Root writes through permissions, so it needs a read-only mount instead.
             if (::geteuid() == 0) {
                 std::string why = mount_small_disk(folder, 0);
                 if (!why.empty()) return why;
                 std::ofstream(folder / "shot.png") << "old shot";
                 return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0
                            ? std::string()
                            : std::string("remounting read-only failed: ") + std::strerror(errno);
             }
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return std::string();
         },
         "", 8},
        {"full disk",
         [&](const fs::path& folder) {
             std::string why = mount_small_disk(folder, 0);
             if (why.empty()) std::ofstream(folder / "shot.png") << "old shot";
             return why;
         },
         "No space left on device", 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir_ / "folder";
        const std::string skip = c.prepare(folder);
        if (!skip.empty()) {
            std::cout << "[  SKIPPED ] " << c.what << ": " << skip << "\n";
            continue;
        }
        const auto before = names_in(folder);
        const std::string old_text = fs::is_symlink(folder / "shot.png") ? read_text(dir_ / "elsewhere.txt")
                                                                         : read_text(folder / "shot.png");
        std::string error;
        EXPECT_FALSE(sdl_gl::write_png(folder / "shot.png", c.size, c.size, noise(c.size, c.size), error));
        EXPECT_NE(error.find("cannot write '" + (folder / "shot.png").string() + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(names_in(folder), before) << "a temporary file was left behind";
        // Compared whole, not printed: a failure would show a screenful of PNG bytes.
        if (fs::is_symlink(folder / "shot.png")) {
            EXPECT_TRUE(read_text(dir_ / "elsewhere.txt") == old_text) << "the write went through the link";
        } else {
            EXPECT_TRUE(read_text(folder / "shot.png") == old_text) << "the file there was changed";
        }
        if (mounted_) {
            ::umount2(mounted_->c_str(), MNT_DETACH);
            mounted_.reset();
        }
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
}
