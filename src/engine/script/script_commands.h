#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/prefs_backend.h"
#include "engine/script/script_runner.h"

namespace engine {
class Button;
struct ScriptTarget;
} // namespace engine

namespace engine::script {

/// How far apart two floats a script compares may be and still be equal.
constexpr double float_tolerance = 1e-4;

/// What a script's commands share while it runs.
struct ScriptState {
    /// How many log lines there were at the last `mark` (0 before any): `expect log` and
    /// `expect nolog` look only at the lines after it.
    size_t log_mark = 0;
    /// Whether a `mark` ran yet (failures then say what they looked at).
    bool marked = false;
};
/// The state one runner's commands share.
using SharedState = std::shared_ptr<ScriptState>;

/// Throws unless the line has exactly `count` words (the verb included); `usage` shows the form.
void require_words(const ScriptLine& line, size_t count, const char* usage);
/// Throws unless the line has from `least` to `most` words (the verb included).
void require_words(const ScriptLine& line, size_t least, size_t most, const char* usage);
/// A number word; throws ScriptSyntaxError otherwise.
double number_word(const ScriptLine& line, size_t index);
/// Reads words `index` and `index + 1`, `int|float VALUE`, into a pref value (an int within 32
/// bits, a float within a float's range); throws ScriptSyntaxError otherwise.
PrefValue pref_words(const ScriptLine& line, size_t index);
/// Parses word `index` as a field target that reads an object reference (or an object path).
ScriptTarget reference_word(const ScriptLine& line, size_t index, const Registry& registry);
/// Parses word `index` as `Class.method[(ARG)]`, which `call` and `expect call` need (a path is
/// refused there).
ScriptTarget method_word(const ScriptLine& line, size_t index, const Registry& registry);

/// `expect ...` in all its forms.
ScriptAction parse_expect(const ScriptLine& line, const Registry& registry, const SharedState& state);
/// The forms of `expect` about objects and components: active, activeself, enabled, playing,
/// text, near, yaw, count; nullptr for another form.
ScriptAction parse_expect_object(const std::string& form, const ScriptLine& line, const Registry& registry);
/// The forms of `expect` about the run: pref, scene, timescale, volume, log, nolog; nullptr for
/// another form.
ScriptAction parse_expect_run(const std::string& form, const ScriptLine& line, const SharedState& state);
/// The forms of `expect` about what a finger could press: pressable, unpressable, blocked;
/// nullptr for another form.
ScriptAction parse_expect_press(const std::string& form, const ScriptLine& line, const Registry& registry);
/// `call`, `contact`, `key`, `app`.
void add_world_commands(ScriptRunner& runner);
/// `press` and `slider`, through the UI's pointer path.
void add_ui_commands(ScriptRunner& runner);
/// Why a finger could not press what a target names.
enum class PressBlock {
    /// A live, interactable button is there, but the press would land on something else.
    covered,
    /// The button is inactive, disabled or not interactable.
    unusable,
    /// No button calls it (or no object is at the path, or it has no button).
    missing,
};
/// The button a finger would press for `target` and where: the first in load order that calls
/// the target's method and is live, interactable and not covered, or the button on the object at
/// the target's path. nullptr with the reason in `why` and its sort in `block`.
Button* pressable_button(World& world, const ScriptTarget& target, glm::vec2& centre, std::string& why,
                         PressBlock& block);
/// `load NAME`, `mark` and `prefs set KEY int|float VALUE`.
void add_run_commands(ScriptRunner& runner, const SharedState& state);

} // namespace engine::script
