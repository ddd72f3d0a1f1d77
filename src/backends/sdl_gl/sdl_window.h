#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace sdl_gl {

/// How the window opens.
struct WindowSettings {
    /// Client area in window units.
    int width = 1280;
    /// Client area in window units.
    int height = 720;
    /// Desktop-sized borderless fullscreen.
    bool fullscreen = false;
    /// Waits for the display between frames.
    bool vsync = true;
    /// Not shown on screen (tests, headless rendering); the GL context is still real.
    bool hidden = false;
    /// An OpenGL ES 3.0 context instead of desktop 3.3 core (checks that the shaders suit phones);
    /// the only kind a browser has.
#ifdef __EMSCRIPTEN__
    bool gles = true;
#else
    bool gles = false;
#endif
    /// The title bar text.
    std::string title = "Offroad Missions";
};

/// An SDL window with its OpenGL 3.3 core context, current on the calling thread.
class SdlWindow {
  public:
    /// Opens the window; throws std::runtime_error naming SDL's reason when it cannot.
    explicit SdlWindow(const WindowSettings& settings);
    /// Closes the context and the window, and SDL's video part.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The drawable in pixels (larger than the window size on high-density screens).
    glm::ivec2 drawable_size() const;
    /// The client area in window units, as mouse events report positions.
    glm::ivec2 window_size() const;
    /// Resizes the client area (tests use it to try other aspect ratios).
    void set_size(int width, int height);
    /// Shows the frame drawn to the default framebuffer.
    void swap();
    /// Whether the window has a back buffer to draw into while its front buffer shows (an
    /// offscreen surface may have only the one).
    bool double_buffered() const { return double_buffered_; }
    /// The SDL handle, for the event pump.
    SDL_Window* handle() const { return window_; }

  private:
    /// What the context got, which may not be what was asked.
    bool double_buffered_ = true;
    /// The window.
    SDL_Window* window_ = nullptr;
    /// The GL context (SDL_GLContext).
    void* context_ = nullptr;
};

} // namespace sdl_gl
