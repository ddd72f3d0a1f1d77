#include "engine/core/world.h"
#include "engine/script/script_commands.h"

namespace engine::script {

void add_scene_commands(ScriptRunner& runner) {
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
}

} // namespace engine::script
