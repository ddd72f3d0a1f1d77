#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_commands.h"

namespace engine::script {

void add_run_commands(ScriptRunner& runner, const SharedState& state) {
    runner.add_command("load", [](const ScriptLine& line, const Registry&) -> ScriptAction {
        require_words(line, 2, "load NAME");
        std::string name = line.words[1].text;
        return [name](World& world) {
            // Checked when it runs: a script may bring its own build list with --content.
            if (world.scenes().build_index_of(name) < 0)
                return ScriptOutcome::fail("no scene \"" + name + "\" in the build list");
            world.scenes().load(name);
            return ScriptOutcome::ok();
        };
    });

    runner.add_command("mark", [state](const ScriptLine& line, const Registry&) -> ScriptAction {
        require_words(line, 1, "mark");
        return [state](World&) {
            state->log_mark = Log::get().line_count();
            state->marked = true;
            return ScriptOutcome::ok();
        };
    });

    runner.add_command("prefs", [](const ScriptLine& line, const Registry&) -> ScriptAction {
        require_words(line, 5, "prefs set KEY int|float VALUE");
        if (line.words[1].quoted || line.words[1].text != "set")
            throw ScriptSyntaxError(line.number, "prefs takes 'set', not '" + line.words[1].text + "'");
        std::string key = line.words[2].text;
        if (key.empty()) throw ScriptSyntaxError(line.number, "a pref's key is not empty");
        PrefValue value = pref_words(line, 3);
        // Written the way the game writes it: into the store's cache, which the game reads at
        // once and saves with its own changes.
        return [key, value](World& world) {
            if (value.kind == PrefValue::Kind::Int)
                world.prefs().set_int(key, value.i);
            else
                world.prefs().set_float(key, value.f);
            return ScriptOutcome::ok();
        };
    });
}

} // namespace engine::script
