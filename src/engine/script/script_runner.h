#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/script/script.h"

namespace engine {

class World;
class Registry;

/// What one script command found.
struct ScriptOutcome {
    enum class Kind { ok, failed, quit };
    Kind kind = Kind::ok;
    /// For a failure: what was expected and what was seen.
    std::string message;

    static ScriptOutcome ok() { return {}; }
    static ScriptOutcome fail(std::string message) { return {Kind::failed, std::move(message)}; }
};

/// A command ready to run against the world.
using ScriptAction = std::function<ScriptOutcome(World&)>;
/// Reads one line's words (after the verb) into an action; throws ScriptSyntaxError when malformed.
using ScriptCommandParser = std::function<ScriptAction(const ScriptLine& line, const Registry& registry)>;

/// Drives the real game from a script the way a tester would, and checks what it sees.
/// Commands run at the start of the first frame whose unscaled time reaches their time.
class ScriptRunner {
  public:
    /// `out` receives `print` lines; failures go to `err`.
    ScriptRunner(World& world, std::ostream& out, std::ostream& err);

    /// Adds or replaces a command verb (later layers add theirs, e.g. screenshots or driving).
    void add_command(const std::string& verb, ScriptCommandParser parser);
    /// Reads and checks the whole script before anything runs; throws ScriptSyntaxError.
    void load(const std::string& text);

    /// Runs every command due at `unscaled_time`; returns false once the run should end
    /// (script finished, failed or quit).
    bool run_due(double unscaled_time);
    /// The game itself ended the run before the script's end.
    void stopped_early(const std::string& why);

    bool finished() const { return next_ >= actions_.size(); }
    /// 0 when every command ran and every expect held, 1 at the first failure.
    int exit_code() const { return failed_ ? 1 : 0; }

  private:
    struct Step {
        ScriptLine line;
        ScriptAction action;
    };
    void add_builtin_commands();

    World& world_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, ScriptCommandParser> commands_;
    std::vector<Step> actions_;
    size_t next_ = 0;
    bool failed_ = false;
    bool quit_ = false;
};

/// Formats a reflected value as `print` shows it.
std::string format_script_value(const struct FieldValue& value);

} // namespace engine
