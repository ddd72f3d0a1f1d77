/*
 * Turns a script's text into a list of timed steps and plays them against the world as time
 * passes. Loading finds each line's verb in the command table and lets that verb's parser build an
 * action, so extra commands must be added before load. Each run_due call resumes at next_, the
 * position that playing, quitting and the early-stop report share. A failure or a quit makes
 * run_due return false, and only the failure sets failed_.
 */
#include "engine/script/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_target.h"

namespace engine {

ScriptRunner::ScriptRunner(World& world, std::ostream& out, std::ostream& err)
    : world_(world), out_(out), err_(err) {
    add_builtin_commands();
}

void ScriptRunner::add_command(const std::string& verb, ScriptCommandParser parser) {
    // Steps already loaded keep the action they were built with; a replaced verb affects only
    // later loads.
    commands_[verb] = std::move(parser);
}

void ScriptRunner::load(const std::string& text) {
    actions_.clear();
    next_ = 0;
    for (ScriptLine& line : parse_script(text)) {
        if (line.words.empty()) continue;
        const ScriptToken& verb = line.words[0];
        // A quoted word never matches a verb, so "quit" in quotes is an unknown command.
        auto it = verb.quoted ? commands_.end() : commands_.find(verb.text);
        if (it == commands_.end()) throw ScriptSyntaxError(line.number, "unknown command '" + verb.text + "'");
        // The parser must copy what its action needs, because the line is moved into the step
        // right afterwards.
        ScriptAction action = it->second(line, world_.registry());
        actions_.push_back({std::move(line), std::move(action)});
    }
}

bool ScriptRunner::run_due(double unscaled_time) {
    // Stops at the first step not yet due without looking past it, so steps keep script order.
    while (next_ < actions_.size() && actions_[next_].line.at <= unscaled_time + time_epsilon) {
        // Moving on before the action runs means a step that fails or throws is not run again.
        Step& step = actions_[next_++];
        ScriptOutcome outcome;
        try {
            outcome = step.action(world_);
        } catch (const std::exception& e) {
            outcome = ScriptOutcome::fail(std::string("the command failed: ") + e.what());
        }
        if (outcome.kind == ScriptOutcome::Kind::failed) {
            err_ << "line " << step.line.number << ": " << step.line.source << "\n  " << outcome.message << "\n";
            failed_ = true;
            return false;
        }
        if (outcome.kind == ScriptOutcome::Kind::quit) {
            quit_ = true;
            // Jumping to the end makes finished() true, so stopped_early reports nothing after a
            // quit.
            next_ = actions_.size();
            return false;
        }
    }
    return next_ < actions_.size();
}

void ScriptRunner::stopped_early(const std::string& why) {
    if (failed_ || finished()) return;
    const ScriptLine& line = actions_[next_].line;
    err_ << "line " << line.number << ": " << line.source << "\n  not reached: " << why << "\n";
    failed_ = true;
}

std::string format_script_value(const FieldValue& v) {
    switch (v.kind) {
    case FieldValue::Kind::boolean: return v.b ? "true" : "false";
    case FieldValue::Kind::integer: return std::to_string(v.i);
    case FieldValue::Kind::real: {
        char buf[64];
        // Narrowing to float gives the shortest digits that read back as the same float: 0.1f
        // prints as 0.1, not 0.10000000149.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.f));
        return ec == std::errc() ? std::string(buf, end) : std::to_string(v.f);
    }
    case FieldValue::Kind::text: return "\"" + v.text + "\"";
    case FieldValue::Kind::handle: return v.present ? "set" : "null";
    case FieldValue::Kind::object: {
        // Assets print by name alone; other objects need a game object behind them for a path and
        // position.
        if (auto* asset = dynamic_cast<const Asset*>(v.object)) return asset->name;
        GameObject* o = object_of(v.object);
        if (!o) return "null";
        glm::vec3 p = o->transform().position();
        char buf[96];
        std::snprintf(buf, sizeof buf, " (%.3f, %.3f, %.3f)", p.x, p.y, p.z);
        return o->path() + (o->active_in_hierarchy() ? " active" : " inactive") + buf;
    }
    case FieldValue::Kind::none: return "none";
    case FieldValue::Kind::other: return v.text;
    }
    return v.text;
}

void ScriptRunner::add_builtin_commands() {
    // One state shared by expect and the run commands, where mark stores the log's line count.
    auto state = std::make_shared<script::ScriptState>();
    add_command("expect", [state](const ScriptLine& line, const Registry& registry) {
        return script::parse_expect(line, registry, state);
    });
    add_command("print", [this](const ScriptLine& line, const Registry& registry) -> ScriptAction {
        script::require_words(line, 2, "print Class.member");
        ScriptTarget target = ScriptTarget::parse(line.words[1].text, registry, false, line.number);
        return [this, target](World& world) {
            FieldValue v;
            std::string why;
            if (!target.read(world, v, why)) return ScriptOutcome::fail(why);
            out_ << target.text << " = " << format_script_value(v) << std::endl;
            return ScriptOutcome::ok();
        };
    });
    add_command("quit", [](const ScriptLine& line, const Registry&) -> ScriptAction {
        script::require_words(line, 1, "quit");
        return [](World&) { return ScriptOutcome{ScriptOutcome::Kind::quit, {}}; };
    });
    script::add_world_commands(*this);
    script::add_ui_commands(*this);
    script::add_run_commands(*this, state);
}

} // namespace engine
