#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "app/game_loop.h"
#include "app/options.h"
#include "backends/sdl_gl/frame_times.h"
#include "engine/core/world.h"

namespace sdl_gl {
class SdlWindow;
class GlRenderer;
class SdlEventPump;
} // namespace sdl_gl

namespace engine {
class ScriptRunner;
}

namespace offroad {

class TimedPhysics;

/// The real runtime of a windowed (or --render) run: the SDL window with its GL context, the
/// OpenGL renderer, SDL_mixer audio for windowed runs, the event pump and the frame timings.
/// It must outlive the World it serves, so the GL context is still there when the world's
/// renderer goes.
class SdlRuntime {
  public:
    /// Opens the window; throws std::runtime_error when no window or GL context can be had.
    SdlRuntime(const Options& options, const std::filesystem::path& data_dir,
               const std::filesystem::path& content_dir);
    /// Closes the window and SDL.
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    /// Puts the real renderer (and, for a window, the real audio) into the services, and times
    /// the physics. Call once, before the world is made.
    void install(engine::Services& services);
    /// Starts the event pump for the world made from those services.
    void attach(engine::World& world);
    /// Adds `screenshot FILE` to a script.
    void add_script_commands(engine::ScriptRunner& script);
    /// Hooks the pump and the timings into the loop; a window also runs in real time.
    void configure(LoopSettings& loop);

    /// Whether this is a visible window (else a --render run drawing to no screen).
    bool windowed() const { return windowed_; }
    /// The renderer (valid after install).
    sdl_gl::GlRenderer& renderer() { return *renderer_; }
    /// The window.
    sdl_gl::SdlWindow& window() { return *window_; }
    /// Smoothed frame timings so far.
    const sdl_gl::FrameTimes& times() const { return times_; }
    /// The timings of the last frame alone.
    const sdl_gl::FrameTimes& last_frame() const { return last_; }

  private:
    /// Adds one frame's timings.
    void frame_done(double seconds);

    /// Whether this is a visible window run (else --render).
    bool windowed_;
    /// The fixed 3D render scale asked for, if any.
    std::optional<double> render_scale_;
    /// Where F12 screenshots go.
    std::filesystem::path screenshot_dir_;
    /// Where clips are found.
    std::filesystem::path content_dir_;
    /// The window and context.
    std::unique_ptr<sdl_gl::SdlWindow> window_;
    /// The renderer, owned by the world once installed.
    sdl_gl::GlRenderer* renderer_ = nullptr;
    /// The timed physics, owned by the world once installed.
    TimedPhysics* physics_ = nullptr;
    /// The world, once attached.
    engine::World* world_ = nullptr;
    /// Events to the world.
    std::unique_ptr<sdl_gl::SdlEventPump> pump_;
    /// Smoothed timings.
    sdl_gl::FrameTimes times_;
    /// The last frame's timings.
    sdl_gl::FrameTimes last_;
};

} // namespace offroad
