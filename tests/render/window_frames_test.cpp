// Frames drawn straight into a window with a back buffer, as a player's are, against the kept
// frames every other test reads. Needs an X server: ctest runs it under a virtual one
// (tests/e2e/with-xvfb); without DISPLAY it skips.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include "backends/sdl_gl/gl.h"
#include "render/render_world.h"

namespace {

// The kept frame is drawn into the renderer's own target and copied to the window; the other
// goes straight into the window, on its depth buffer, and is read from the back buffer before it
// is shown. Both must be the same picture: terrain and road (depth), and the UI over them, at full
// render scale and with the scene stretched from a smaller target of its own.
TEST(WindowFrames, DrawnStraightIntoTheWindowTheyLookAsKeptOnes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (ctest runs this under tests/e2e/with-xvfb)";
    render_test::RenderWorld r(OFFROAD_FIXTURES_DIR "/render", 320, 180, true);
    if (!r.window->double_buffered()) GTEST_SKIP() << "this X server's window has a single buffer";
    const auto shot =
        std::filesystem::temp_directory_path() / ("offroad-direct-" + std::to_string(::getpid()) + ".png");
    for (const auto& [scene, scale] :
         {std::pair{"HillAndTrack", 1.0f}, {"UiLooks", 1.0f}, {"HillAndTrack", 0.5f}}) {
        SCOPED_TRACE(std::string(scene) + " at render scale " + std::to_string(scale));
        r.renderer->render_scale().fix(scale);
        r.renderer->set_keep_frames(true);
        r.load(scene);
        ASSERT_TRUE(r.renderer->kept_frame());
        glm::ivec2 size;
        const std::vector<uint8_t> kept = r.renderer->read_pixels(size);

        // The back buffer may still hold the frame just shown: poison it, colour and depth, so the
        // next frame must draw every pixel itself.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClearDepth(0.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        r.renderer->set_keep_frames(false);
        r.renderer->screenshot_next_frame(shot);
        r.frame();
        EXPECT_FALSE(r.renderer->kept_frame()) << "the frame went through the offscreen target";
        int w = 0, h = 0, channels = 0;
        unsigned char* direct = stbi_load(shot.string().c_str(), &w, &h, &channels, 4);
        ASSERT_NE(direct, nullptr) << "no screenshot of the frame drawn straight into the window";
        ASSERT_EQ(glm::ivec2(w, h), size);
        int differing = 0;
        for (size_t k = 0; k < kept.size(); ++k) differing += std::abs(int(kept[k]) - int(direct[k])) > 2;
        EXPECT_EQ(differing, 0) << "of " << kept.size() << " channel values";
        stbi_image_free(direct);
        std::filesystem::remove(shot);
    }
}

} // namespace
