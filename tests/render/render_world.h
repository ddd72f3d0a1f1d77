#pragma once
// A world drawn for real by the OpenGL renderer in a hidden window on SDL's offscreen driver
// (Mesa's software renderer, no display needed), with its pixels read back.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "backends/sdl_gl/gl_renderer.h"
#include "backends/sdl_gl/sdl_event_pump.h"
#include "backends/sdl_gl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace render_test {

/// Sends every SDL part these tests open to devices that need no display and no sound card.
inline void use_offscreen_drivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/// Window, renderer, world and event pump, torn down in the right order (world before window).
class RenderWorld {
  public:
    /// Opens a `width` x `height` hidden window and a world on the content in `content_dir`.
    RenderWorld(const std::filesystem::path& content_dir, int width, int height) {
        use_offscreen_drivers();
        sdl_gl::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = true;
        settings.vsync = false;
        window = std::make_unique<sdl_gl::SdlWindow>(settings);
        engine::Services services = engine::make_null_services();
        auto gl = std::make_unique<sdl_gl::GlRenderer>(*window);
        renderer = gl.get();
        services.renderer = std::move(gl);
        std::vector<std::string> errors;
        world = offroad::make_world(std::move(services), content_dir, errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
        pump = std::make_unique<sdl_gl::SdlEventPump>(*window, *world, renderer, std::filesystem::temp_directory_path());
    }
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
    /// Events, then one frame of 1/60 s.
    void frame() {
        pump->pump();
        world->frame(1.0 / 60.0);
    }
    /// A pixel of the last frame, (0, 0) the top-left.
    glm::u8vec4 pixel(int x, int y) const { return renderer->pixel(x, y); }
    /// The last frame's size.
    glm::ivec2 size() const {
        glm::ivec2 s;
        renderer->read_pixels(s);
        return s;
    }

    std::unique_ptr<sdl_gl::SdlWindow> window;
    sdl_gl::GlRenderer* renderer = nullptr;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<sdl_gl::SdlEventPump> pump;
};

} // namespace render_test
