// Frames drawn straight into a window with a back buffer, as a player's are, against the kept
// frames every other test reads. Needs an X server: ctest runs it under a virtual one
// (tests/e2e/with-xvfb); without DISPLAY it skips.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include "backends/sdl_gl/gl.h"
#include "render/render_world.h"

namespace {

using Case = std::pair<const char*, float>;
/// Terrain and road (depth), and the UI over them, at full render scale and with the scene
/// stretched from a smaller target of its own.
const Case cases[] = {{"HillAndTrack", 1.0f}, {"UiLooks", 1.0f}, {"HillAndTrack", 0.5f}};

/// The channel values of two pictures that differ by more than 2.
int differing(const std::vector<uint8_t>& a, const unsigned char* b) {
    int n = 0;
    for (size_t k = 0; k < a.size(); ++k) n += std::abs(int(a[k]) - int(b[k])) > 2;
    return n;
}

/// Fills the window's framebuffer, colour and depth, with what no frame draws, so the next frame
/// must draw every pixel itself.
void poison_window() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClearDepth(0.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
}

// The kept frame is drawn into the renderer's own target and copied to the window; the other
// goes straight into the window, on its depth buffer, and is read from the back buffer before it
// is shown. Both must be the same picture.
TEST(WindowFrames, DrawnStraightIntoTheWindowTheyLookAsKeptOnes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (ctest runs this under tests/e2e/with-xvfb)";
    render_test::RenderWorld r(OFFROAD_FIXTURES_DIR "/render", 320, 180, true);
    if (!r.window->double_buffered()) GTEST_SKIP() << "this X server's window has a single buffer";
    const auto shot =
        std::filesystem::temp_directory_path() / ("offroad-direct-" + std::to_string(::getpid()) + ".png");
    for (const auto& [scene, scale] : cases) {
        SCOPED_TRACE(std::string(scene) + " at render scale " + std::to_string(scale));
        r.renderer->render_scale().fix(scale);
        r.renderer->set_keep_frames(true);
        r.load(scene);
        ASSERT_TRUE(r.renderer->kept_frame());
        glm::ivec2 size;
        const std::vector<uint8_t> kept = r.renderer->read_pixels(size);

        // The back buffer may still hold the frame just shown.
        poison_window();
        r.renderer->set_keep_frames(false);
        r.renderer->screenshot_next_frame(shot);
        r.frame();
        EXPECT_FALSE(r.renderer->kept_frame()) << "the frame went through the offscreen target";
        int w = 0, h = 0, channels = 0;
        unsigned char* direct = stbi_load(shot.string().c_str(), &w, &h, &channels, 4);
        ASSERT_NE(direct, nullptr) << "no screenshot of the frame drawn straight into the window";
        ASSERT_EQ(glm::ivec2(w, h), size);
        EXPECT_EQ(differing(kept, direct), 0) << "of " << kept.size() << " channel values";
        stbi_image_free(direct);
        std::filesystem::remove(shot);
    }
}

// The offscreen driver's surface has a single buffer, which holds the last frame until the next
// one: its frames go straight in, with no copy through the renderer's target, and are read back
// from it after they are shown. They must look as the frames the window above keeps.
TEST(WindowFrames, OnASingleBufferTheyAreReadBackFromTheWindowAndLookAsKeptOnes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (ctest runs this under tests/e2e/with-xvfb)";
    std::vector<std::vector<uint8_t>> kept;
    glm::ivec2 size;
    {
        render_test::RenderWorld window(OFFROAD_FIXTURES_DIR "/render", 320, 180, true);
        if (!window.window->double_buffered()) GTEST_SKIP() << "this X server's window has a single buffer";
        for (const auto& [scene, scale] : cases) {
            window.renderer->render_scale().fix(scale);
            window.load(scene);
            kept.push_back(window.renderer->read_pixels(size));
        }
    }
    render_test::RenderWorld offscreen(OFFROAD_FIXTURES_DIR "/render", 320, 180);
    if (offscreen.window->double_buffered()) GTEST_SKIP() << "this offscreen surface has a back buffer";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [scene, scale] = cases[i];
        SCOPED_TRACE(std::string(scene) + " at render scale " + std::to_string(scale));
        offscreen.renderer->render_scale().fix(scale);
        ASSERT_TRUE(offscreen.world->scenes().load_now(scene));
        poison_window();
        offscreen.frame();
        ASSERT_TRUE(offscreen.renderer->kept_frame());
        glm::ivec2 read_size;
        const std::vector<uint8_t> read = offscreen.renderer->read_pixels(read_size);
        ASSERT_EQ(read_size, size);
        EXPECT_EQ(differing(kept[i], read.data()), 0) << "of " << read.size() << " channel values";
    }
}

} // namespace
