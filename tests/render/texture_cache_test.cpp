// The texture cache under a real GL context: a picture drawn small is held halved, a larger draw
// loads it again, and a scene change frees what was loaded from files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "backends/sdl_gl/png_file.h"
#include "backends/sdl_gl/texture.h"
#include "render/render_world.h"

using render_test::RenderWorld;

namespace {

/// A content folder holding one 64x32 picture, "pic.png".
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string error;
        ASSERT_TRUE(sdl_gl::write_png(dir / "pic.png", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 200), error))
            << error;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// The folder, one a process: ctest runs each test in a process of its own, side by side.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("offroad-texture-cache-test-" + std::to_string(getpid()));
    /// A GL context for the uploads.
    RenderWorld gl{OFFROAD_CONTENT_DIR, 64, 64};
};

} // namespace

TEST_F(TextureCacheTest, APictureIsHeldAtTheLeastHalvingThatStillCoversItsDraw) {
    struct Case {
        glm::ivec2 drawn;
        glm::ivec2 held;
    };
    // Each case on a cache of its own; none means any size, so the file's own.
    for (const Case& c : {Case{{0, 0}, {64, 32}}, Case{{64, 32}, {64, 32}}, Case{{33, 10}, {64, 32}},
                          Case{{32, 16}, {32, 16}}, Case{{10, 10}, {32, 16}}, Case{{1, 1}, {2, 1}}}) {
        sdl_gl::TextureCache cache(dir);
        EXPECT_EQ(cache.get("pic.png", false, c.drawn).size(), c.held) << c.drawn.x << "x" << c.drawn.y;
    }
}

TEST_F(TextureCacheTest, ALargerDrawLoadsItAgainAndASmallerOneKeepsWhatIsHeld) {
    sdl_gl::TextureCache cache(dir);
    EXPECT_EQ(cache.get("pic.png", false, {8, 8}).size(), glm::ivec2(16, 8));
    EXPECT_EQ(cache.get("pic.png", false, {20, 10}).size(), glm::ivec2(32, 16));
    EXPECT_EQ(cache.get("pic.png", false, {8, 8}).size(), glm::ivec2(32, 16));
    EXPECT_EQ(cache.get("pic.png", false).size(), glm::ivec2(64, 32));
    cache.frame_done();
    // The surface (repeating) texture of the same file is held on its own.
    EXPECT_EQ(cache.get("pic.png", true, {8, 8}).size(), glm::ivec2(16, 8));
}

TEST_F(TextureCacheTest, AfterASceneChangeAFileIsReadAgainAndAFailedOneStaysWhite) {
    sdl_gl::TextureCache cache(dir);
    EXPECT_EQ(cache.get("pic.png").size(), glm::ivec2(64, 32));
    EXPECT_EQ(cache.get("missing.png").id(), cache.white().id());
    std::string error;
    ASSERT_TRUE(sdl_gl::write_png(dir / "pic.png", 16, 16, std::vector<uint8_t>(16 * 16 * 4, 90), error)) << error;
    // Kept until the scene changes...
    EXPECT_EQ(cache.get("pic.png").size(), glm::ivec2(64, 32));
    cache.forget_files();
    // ...then read from the file again.
    EXPECT_EQ(cache.get("pic.png").size(), glm::ivec2(16, 16));
    EXPECT_EQ(cache.get("missing.png").id(), cache.white().id());
}
