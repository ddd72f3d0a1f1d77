/*
 * Opens an SDL window with an OpenGL context and holds both for the object's lifetime. The
 * constructor works in a fixed order (video subsystem, context attributes, window, context, swap
 * interval) and undoes what it has done if a step that throws fails. The destructor releases the
 * same things in reverse, and the other methods pass straight through to SDL on the window handle.
 */
#include "backends/sdl_gl/sdl_window.h"

#include <stdexcept>

#include <SDL2/SDL.h>

#include "backends/sdl_gl/gl.h"

namespace sdl_gl {

SdlWindow::SdlWindow(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn straight into the window, depth included, unless they are kept for reading
    // back (the renderer's own target has its own depth).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
        // The reason is copied before the clean-up, whose SDL calls may replace it. A constructor
        // that throws gets no destructor call, so each failure path releases by hand.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("cannot create an OpenGL ") + (settings.gles ? "ES 3.0" : "3.3") +
                                 " context: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    int double_buffered = 1;
    // If the query fails, the member keeps its default of true.
    if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &double_buffered) == 0) double_buffered_ = double_buffered != 0;
    // Adaptive vsync first (a late frame shows at once instead of waiting a whole refresh).
    if (settings.vsync) {
        // A nonzero result means that adaptive vsync is not supported; plain vsync is then
        // requested instead.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::set_size(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

} // namespace sdl_gl
