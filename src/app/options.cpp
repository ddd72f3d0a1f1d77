/*
 * Reads the command line in one pass from left to right and throws UsageError at the first word it
 * cannot accept. Options with a value go through a table of setters, which check the text with the
 * helpers above it before the result can reach the caller; flags and command words are compared
 * one by one. A repeated valued option overwrites the earlier value, but a second command word is
 * refused. After `prefs` the remaining words are collected unread for the prefs command to check.
 */
#include "app/options.h"

#include <charconv>
#include <functional>
#include <map>

#include "engine/core/number_text.h"
#include "engine/core/time.h"

namespace offroad {

namespace {

/// A number option: finite, not negative, and not zero unless `allow_zero`.
double positive_number(const std::string& option, const std::string& text, bool allow_zero) {
    double v = 0;
    // A zero passes for --seconds, --ad-fill and --ad-latency, and is refused for --dt and
    // --render-scale.
    if (!engine::parse_finite_number(text, v) || v < 0 || (!allow_zero && v == 0))
        throw UsageError(option + " expects a " + (allow_zero ? "non-negative" : "positive") + " number, not '" +
                         text + "'");
    return v;
}

/// The fixed frame step. Far below a physics step a run of any length needs unbounded frames
/// (1e-300 never reached its first second). Above the engine's frame clamp the step would be cut
/// to it, and game time would fall behind the script's clock without a word (a step of 1 ran the
/// game at a quarter of the speed), so such a step is refused rather than quietly slowed.
double frame_step(const std::string& text) {
    const double v = positive_number("--dt", text, false);
    // Both limits are themselves allowed: 0.0001 passes and 0.00005 does not. Text that is no
    // number at all, or a zero, has already been refused above with the general message.
    if (v < 1e-4 || v > engine::Time::default_max_delta)
        throw UsageError("--dt is a frame step from 0.0001 to " +
                         engine::format_number(engine::Time::default_max_delta) +
                         " seconds (the longest frame the game runs), not '" + text + "'");
    return v;
}

/// A value that names something (a scene, a folder): an empty one would quietly mean the default.
std::string not_empty(const std::string& option, const std::string& text, const char* what) {
    if (text.empty()) throw UsageError(option + " needs " + what + ", not an empty word");
    return text;
}

int positive_int(const std::string& option, const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so success alone is not enough:
    // '12px' reads 12 and leaves ptr before end. An empty text or a number too large for int sets
    // ec, and neither a leading space nor a plus sign is accepted.
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v <= 0)
        throw UsageError(option + " expects a positive whole number, not '" + text + "'");
    return v;
}

void window_size(Options& o, const std::string& text) {
    // The split is at the first lower-case x: '1280x720' has it at index 4, giving '1280' and
    // '720'. A missing side becomes an empty text and '1x2x3' leaves '2x3' as the height;
    // positive_int refuses both.
    const auto x = text.find('x');
    if (x == std::string::npos) throw UsageError("--window expects WIDTHxHEIGHT, not '" + text + "'");
    o.window_width = positive_int("--window", text.substr(0, x));
    o.window_height = positive_int("--window", text.substr(x + 1));
}

using Setter = std::function<void(Options&, const std::string&)>;

/// Options that take a value; flags are handled apart.
const std::map<std::string, Setter>& valued_options() {
    // Built on the first call and shared by later ones, so the find and end iterators compared in
    // parse_options belong to the same map. Keys carry their dashes, and a new valued option needs
    // only an entry here, plus its line in the help text.
    static const std::map<std::string, Setter> table = {
        {"--scene", [](Options& o, const std::string& v) { o.scene = not_empty("--scene", v, "a scene name"); }},
        {"--script", [](Options& o, const std::string& v) { o.script = v; }},
        {"--seconds", [](Options& o, const std::string& v) { o.seconds = positive_number("--seconds", v, true); }},
        {"--dt", [](Options& o, const std::string& v) { o.dt = frame_step(v); }},
        {"--data-dir",
         [](Options& o, const std::string& v) { o.data_dir = not_empty("--data-dir", v, "a folder"); }},
        {"--content", [](Options& o, const std::string& v) { o.content_dir = v; }},
        {"--log-level",
         [](Options& o, const std::string& v) {
             if (v != "debug" && v != "info" && v != "warning" && v != "error")
                 throw UsageError("--log-level is debug, info, warning or error, not '" + v + "'");
             o.log_level = v;
         }},
        {"--window", window_size},
        {"--system-memory-mb",
         [](Options& o, const std::string& v) { o.system_memory_mb = positive_int("--system-memory-mb", v); }},
        {"--ad-fill",
         [](Options& o, const std::string& v) {
             // The value is stored before its upper limit is checked. That does no harm because
             // the throw abandons the Options object, which is local to parse_options.
             o.ad_fill = positive_number("--ad-fill", v, true);
             if (o.ad_fill > 1) throw UsageError("--ad-fill is a share from 0 to 1, not '" + v + "'");
         }},
        {"--render-scale",
         [](Options& o, const std::string& v) {
             const double scale = positive_number("--render-scale", v, false);
             if (scale < 0.5 || scale > 1)
                 throw UsageError("--render-scale is a share of the resolution from 0.5 to 1, not '" + v + "'");
             // Stored only when the option is given; an unset scale is what leaves the choice to
             // the frame time.
             o.render_scale = scale;
         }},
        {"--ad-latency",
         [](Options& o, const std::string& v) { o.ad_latency = positive_number("--ad-latency", v, true); }},
        {"--consent-required",
         [](Options& o, const std::string& v) {
             if (v != "yes" && v != "no") throw UsageError("--consent-required is yes or no, not '" + v + "'");
             // 'no' stores a false that is present, which differs from the unset value of a run
             // without this option.
             o.consent_required = v == "yes";
         }},
    };
    return table;
}

} // namespace

Options parse_options(int argc, char** argv) {
    Options o;
    bool mode_set = false;
    // Allows one command word a line, even when the same one is repeated: '--help --version' and
    // '--help --help' both throw.
    auto set_mode = [&](Options::Mode m, const std::string& word) {
        if (mode_set) throw UsageError("'" + word + "' cannot be combined with another command");
        o.mode = m;
        mode_set = true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Once the mode is prefs, no word is read as an option any more, so 'reset --yes' arrives
        // whole. Options for the game itself, such as --data-dir, must therefore stand before
        // `prefs`.
        if (o.mode == Options::Mode::prefs) {
            o.prefs_args.push_back(arg);
            continue;
        }
        std::string value;
        bool has_inline = false;
        // Only words starting with two dashes are split, and only at the first equals sign:
        // '--scene=a=b' becomes '--scene' with the value 'a=b'. The value is cut out first, since
        // the next line shortens arg.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline = true;
        }
        if (auto it = valued_options().find(arg); it != valued_options().end()) {
            // An inline value may be empty, and '--scene=' then reaches the setter as an empty
            // text instead of swallowing the next word.
            if (!has_inline) {
                if (i + 1 >= argc) throw UsageError(arg + " needs a value");
                // The next word is taken whatever it looks like, so '--script -x' names a file
                // '-x'. Advancing i keeps the loop from reading it again as an option.
                value = argv[++i];
            }
            it->second(o, value);
            continue;
        }
        // Flags take no value. Without this check '--headless=no' would already be cut down to
        // '--headless' and would switch the flag on.
        if (has_inline) throw UsageError("unknown option '" + arg + "'");
        // --render sets headless as well, so code that tests headless alone, such as
        // make_services, covers both kinds of run.
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--render")
            o.render = o.headless = true;
        else if (arg == "--fullscreen")
            o.fullscreen = true;
        else if (arg == "--no-vsync")
            o.vsync = false;
        else if (arg == "--ad-fail-show")
            o.ad_fail_show = true;
        else if (arg == "--check-content")
            set_mode(Options::Mode::check_content, arg);
        else if (arg == "--help" || arg == "-h")
            set_mode(Options::Mode::help, arg);
        else if (arg == "--version")
            set_mode(Options::Mode::version, arg);
        else if (arg == "prefs")
            set_mode(Options::Mode::prefs, arg);
        else if (arg.rfind("-", 0) == 0)
            throw UsageError("unknown option '" + arg + "'");
        else
            throw UsageError("unexpected word '" + arg + "'");
    }
    // With no command word the mode is still play.
    return o;
}

// The defaults and limits in this text are written by hand. A change to the defaults in Options,
// to the ranges checked above or to Time::default_max_delta has to be repeated here.
const char* usage_text() {
    return "usage:\n"
           "  offroad [--headless | --render] [--scene NAME] [--script FILE] [--seconds S] [--dt SECONDS]\n"
           "          [--window WxH] [--fullscreen] [--no-vsync] [--render-scale S]\n"
           "          [--data-dir DIR] [--content DIR] [--log-level debug|info|warning|error]\n"
           "          [--system-memory-mb N] [--ad-fill RATE] [--ad-latency SECONDS] [--ad-fail-show]\n"
           "          [--consent-required yes|no]\n"
           "  offroad [--data-dir DIR] prefs list | get KEY | set KEY int|float VALUE | reset --yes\n"
           "  offroad --check-content | --help | --version\n"
           "\n"
           "  --headless           no window and no audio device; fixed frame steps (--dt, default 1/60 s)\n"
           "                       as fast as the CPU allows\n"
           "  --dt SECONDS         the fixed frame step, 0.0001 to 0.25 (default 1/60)\n"
           "  --render             like --headless, but frames are drawn for real in a hidden window\n"
           "                       (with SDL_VIDEODRIVER=offscreen no display is needed), so the script\n"
           "                       command 'screenshot FILE' works\n"
           "  --window WxH         window size (default 1280x720); --fullscreen fills the desktop\n"
           "  --no-vsync           do not wait for the display between frames\n"
           "  --render-scale S     draw the 3D scene at this share of the resolution, 0.5 to 1, under the\n"
           "                       full-resolution UI (default: chosen from the frame time, 0.6 to 1)\n"
           "  --scene NAME         start in this scene instead of the first of the build list\n"
           "  --script FILE        run an acceptance script; exit 0 when it ran to its end with every\n"
           "                       expect holding, 1 at the first failed expect, 2 when malformed\n"
           "  --seconds S          end the run after S seconds of unscaled time\n"
           "  --data-dir DIR       where the store, the log and reports live\n"
           "                       (default $XDG_DATA_HOME/offroad or ~/.local/share/offroad)\n"
           "  --content DIR        the content folder (scenes, assets)\n"
           "  --system-memory-mb N report this device memory size to the game\n"
           "  --ad-fill RATE       share of ad requests the local ad network fills, 0 to 1 (default 1)\n"
           "  --ad-latency S       seconds an ad load takes (default 0: the answer comes the next frame)\n"
           "  --ad-fail-show       every ad show fails\n"
           "  --consent-required yes|no  whether the consent form is asked (default: until answered)\n";
}

} // namespace offroad
