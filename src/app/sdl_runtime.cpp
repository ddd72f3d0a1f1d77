/*
 * Opens the window and puts the drawing, sound and timing of a run around a world it does not own.
 * The calls build on each other: install fills the services, attach needs the world made from
 * them, and the loop's hooks need both by the first frame. The renderer and the physics belong to
 * the services, then to the world, so only plain pointers to them are kept here.
 */
#include "app/sdl_runtime.h"

#include <chrono>
#include <thread>

#include "app/timed_physics.h"
#include "backends/sdl_gl/gl_renderer.h"
#include "backends/sdl_gl/sdl_event_pump.h"
#include "backends/sdl_gl/sdl_mixer_audio.h"
#include "backends/sdl_gl/sdl_window.h"
#include "engine/runtime/services.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_runner.h"

namespace offroad {

SdlRuntime::SdlRuntime(const Options& options, const std::filesystem::path& data_dir,
                       const std::filesystem::path& content_dir)
    : windowed_(!options.headless), render_scale_(options.render_scale), screenshot_dir_(data_dir / "screenshots"),
      content_dir_(content_dir) {
    sdl_gl::WindowSettings settings;
    settings.width = options.window_width;
    settings.height = options.window_height;
    settings.fullscreen = options.fullscreen;
    // A hidden window never asks to wait for the display.
    settings.vsync = options.vsync && windowed_;
    settings.hidden = !windowed_;
    window_ = std::make_unique<sdl_gl::SdlWindow>(settings);
}

// Defined here because the header only declares the window and pump types, and unique_ptr needs
// them complete to delete them. Members go in reverse order, so the pump goes before the window it
// was given.
SdlRuntime::~SdlRuntime() = default;

void SdlRuntime::install(engine::Services& services) {
    auto renderer = std::make_unique<sdl_gl::GlRenderer>(*window_);
    // The pointer is taken before ownership moves into the services.
    renderer_ = renderer.get();
    if (render_scale_) renderer_->render_scale().fix(static_cast<float>(*render_scale_));
    services.renderer = std::move(renderer);
    // Headless drawing stays deterministic: its sounds stay on the silent device.
    if (windowed_) services.audio = std::make_unique<sdl_gl::SdlMixerAudio>(content_dir_);
    // Wraps the physics already in the services, so the real backend must be in place by now.
    auto physics = std::make_unique<TimedPhysics>(std::move(services.physics));
    physics_ = physics.get();
    services.physics = std::move(physics);
}

void SdlRuntime::attach(engine::World& world) {
    world_ = &world;
    // The renderer is passed on as it is, so install must have run.
    pump_ = std::make_unique<sdl_gl::SdlEventPump>(*window_, world, renderer_, screenshot_dir_);
}

void SdlRuntime::add_script_commands(engine::ScriptRunner& script) {
    // A local copy lets the commands capture the renderer without this object; they must not run
    // once the world has released it.
    sdl_gl::GlRenderer* renderer = renderer_;
    script.add_command("screenshot", [renderer](const engine::ScriptLine& line, const engine::Registry&) {
        engine::script::require_words(line, 2, "screenshot FILE");
        const std::string file = line.words[1].text;
        // The command reads back the frame shown when it runs, so the run keeps its frames.
        renderer->set_keep_frames(true);
        return engine::ScriptAction([renderer, file](engine::World&) {
            std::string error;
            if (!renderer->save_screenshot(file, error)) return engine::ScriptOutcome::fail(error);
            return engine::ScriptOutcome::ok();
        });
    });
}

void SdlRuntime::configure(LoopSettings& loop) {
    loop.real_time = windowed_;
    loop.paced = false;
    // The hooks capture this object, so it must outlive the loop. The pump is looked up only when
    // a hook runs.
    loop.before_frame = [this] {
        pump_->pump();
#ifndef __EMSCRIPTEN__
        // A minimised window shows nothing; idle instead of spinning. (A hidden page gets no
        // animation frames at all.)
        if (pump_->minimised()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
#endif
    };
    loop.before_world_frame = [this] { pump_->window_keys(); };
    loop.after_frame = [this](double seconds) { frame_done(seconds); };
}

void SdlRuntime::frame_done(double seconds) {
    sdl_gl::FrameTimes sample;
    sample.frame = seconds;
    sample.physics = physics_ ? physics_->take_seconds() : 0.0;
    sample.render = renderer_->last_render_seconds();
    // Update is whatever physics and rendering leave over: a frame of 0.016 s with 0.004 and 0.005
    // leaves 0.007. The floor of zero covers parts that add up to more than the frame.
    sample.update = std::max(seconds - sample.physics - sample.render, 0.0);
    last_ = sample;
    times_.add(sample);
    renderer_->set_frame_times(times_);
}

} // namespace offroad
