#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/script/script_runner.h"

namespace engine {
class Button;
struct ScriptTarget;
} // namespace engine

namespace engine::script {

/// Throws unless the line has exactly `count` words (the verb included); `usage` shows the form.
void require_words(const ScriptLine& line, size_t count, const char* usage);
/// A number word; throws ScriptSyntaxError otherwise.
double number_word(const ScriptLine& line, size_t index);

/// `expect ...` in all its forms.
ScriptAction parse_expect(const ScriptLine& line, const Registry& registry);
/// `call`, `contact`, `key`, `app`.
void add_world_commands(ScriptRunner& runner);
/// `press` and `slider`, through the UI's pointer path.
void add_ui_commands(ScriptRunner& runner);
/// The button a finger would press for `target`'s call and where (the first in load order that is
/// live, interactable and not covered), or nullptr with the reason in `why`.
Button* pressable_button(World& world, const ScriptTarget& target, glm::vec2& centre, std::string& why);
/// `load NAME`: a plain scene load, carried out at the end of the frame.
void add_scene_commands(ScriptRunner& runner);

} // namespace engine::script
