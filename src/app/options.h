#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace offroad {

/// A command line the game cannot run; printed with the usage and exit code 2.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

/// Everything the command line can ask for.
struct Options {
    enum class Mode { play, prefs, check_content, help, version };
    Mode mode = Mode::play;
    bool headless = false;
    /// A headless run that still draws real frames (offscreen), for screenshots.
    bool render = false;
    /// The window's client width in window units.
    int window_width = 1280;
    /// The window's client height in window units.
    int window_height = 720;
    /// Desktop-sized fullscreen window.
    bool fullscreen = false;
    /// Wait for the display between frames.
    bool vsync = true;
    /// A fixed 3D render scale (0.5 to 1); unset: chosen from the frame time.
    std::optional<double> render_scale;
    std::string scene;
    std::string script;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::string data_dir;
    std::string content_dir;
    std::string log_level = "info";
    int system_memory_mb = 0;
    /// The local ad network: share of filled requests, load latency in seconds, failing shows.
    double ad_fill = 1.0;
    double ad_latency = 0.0;
    bool ad_fail_show = false;
    /// Whether the consent form is required; unset: until the player has answered once.
    std::optional<bool> consent_required;
    /// The words after `prefs`.
    std::vector<std::string> prefs_args;
};

/// Reads argv; throws UsageError for anything malformed.
Options parse_options(int argc, char** argv);

/// The help text.
const char* usage_text();

} // namespace offroad
