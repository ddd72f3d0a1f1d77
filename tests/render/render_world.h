#pragma once
// A world drawn for real by the OpenGL renderer in a hidden window on SDL's offscreen driver
// (Mesa's software renderer, no display needed), or in a window on an X server, with its pixels
// read back.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "backends/sdl_gl/gl_renderer.h"
#include "backends/sdl_gl/sdl_event_pump.h"
#include "backends/sdl_gl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace render_test {

/// Sends every SDL part these tests open to devices that need no display and no sound card.
inline void use_offscreen_drivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/// Sends a left-button press or release at a window position through SDL's queue, as a mouse would.
inline void mouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

/// Window, renderer, world and event pump, torn down in the right order (world before window).
class RenderWorld {
  public:
    /// Opens a `width` x `height` hidden window and a world on the content in `content_dir`; with
    /// `x11`, a shown window on the X server in DISPLAY instead.
    RenderWorld(const std::filesystem::path& content_dir, int width, int height, bool x11 = false) {
        use_offscreen_drivers();
        if (x11) setenv("SDL_VIDEODRIVER", "x11", 1);
        sdl_gl::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = !x11;
        settings.vsync = false;
        window = std::make_unique<sdl_gl::SdlWindow>(settings);
        engine::Services services = engine::make_null_services();
        auto gl = std::make_unique<sdl_gl::GlRenderer>(*window);
        renderer = gl.get();
        // The tests read back each frame they draw.
        renderer->set_keep_frames(true);
        services.renderer = std::move(gl);
        std::vector<std::string> errors;
        world = offroad::make_world(std::move(services), content_dir, errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
        pump = std::make_unique<sdl_gl::SdlEventPump>(*window, *world, renderer,
                                                      std::filesystem::temp_directory_path());
    }
    /// Closes the pump, the world and then the window.
    ~RenderWorld() {
        pump.reset();
        world.reset();
        window.reset();
    }

    /// Loads a scene and draws its first frame.
    void load(const std::string& scene) {
        ASSERT_TRUE(world->scenes().load_now(scene)) << scene;
        frame();
    }
    /// Events, then one frame of 1/60 s, read back.
    void frame() {
        pump->pump();
        pump->window_keys();
        world->frame(1.0 / 60.0);
        pixels_ = renderer->read_pixels(size_);
    }
    /// A pixel of the last frame, (0, 0) the top-left.
    glm::u8vec4 pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return glm::u8vec4(0);
        const size_t k = (static_cast<size_t>(y) * static_cast<size_t>(size_.x) + static_cast<size_t>(x)) * 4;
        return {pixels_[k], pixels_[k + 1], pixels_[k + 2], pixels_[k + 3]};
    }
    /// The last frame's size.
    glm::ivec2 size() const { return size_; }

    /// The hidden window and its context.
    std::unique_ptr<sdl_gl::SdlWindow> window;
    /// The world's renderer.
    sdl_gl::GlRenderer* renderer = nullptr;
    /// The world on the fixture content.
    std::unique_ptr<engine::World> world;
    /// SDL events to the world.
    std::unique_ptr<sdl_gl::SdlEventPump> pump;

  private:
    /// The last frame, RGBA, rows from the top.
    std::vector<uint8_t> pixels_;
    /// Its size.
    glm::ivec2 size_{0};
};

} // namespace render_test
