/*
 * Script commands that act on the world without aiming at the screen: calling a method, delivering
 * a contact, pressing keys and pausing the application. Each parser checks its words while the
 * script is being read and throws ScriptSyntaxError, then returns an action that captures copies.
 * Components and objects are searched for only when the action runs, because the world may have
 * changed by then, and a search that finds nothing becomes a failed ScriptOutcome.
 */
#include "engine/app/input.h"
#include "engine/core/guard.h"
#include "engine/core/world.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_target.h"

namespace engine::script {

namespace {

/// One side of `contact`: a tag, a Class.member object reference or an object path.
struct ContactSide {
    std::string tag;
    // Selects which of the two is in use: `target` when true, `tag` when false.
    bool is_target = false;
    ScriptTarget target;

    GameObject* find(World& world, std::string& why) const {
        if (!is_target) {
            GameObject* o = world.find_with_tag(tag);
            if (!o) why = "no active object tagged \"" + tag + "\"";
            return o;
        }
        GameObject* o = target.object(world, why);
        // A reference or a path can lead to an inactive object, so that is ruled out here. The
        // result is then either usable or null with a reason.
        if (o && !o->active_in_hierarchy()) {
            why = "'" + o->path() + "' (" + target.text + ") is inactive";
            return nullptr;
        }
        return o;
    }
};

// `Player` is a tag, `Game.boss` a reference, "Boss.v2" in quotes a tag, and "/Level/Big Crate" a
// path even in quotes.
ContactSide contact_side(const ScriptToken& word, const Registry& registry, int line) {
    ContactSide side;
    const bool is_path = !word.text.empty() && word.text.front() == '/';
    // A path may be quoted for its spaces; a quoted word with a dot is still a tag.
    if (is_path || (!word.quoted && word.text.find('.') != std::string::npos)) {
        side.is_target = true;
        side.target = ScriptTarget::parse(word.text, registry, false, line);
        // Only a field can fail this, for example one holding a number; paths always count as
        // references.
        if (side.target.kind() != FieldValue::Kind::object)
            throw ScriptSyntaxError(line, word.text + " is not a reference");
    } else {
        side.tag = word.text;
    }
    return side;
}

} // namespace

void add_world_commands(ScriptRunner& runner) {
    runner.add_command("call", [](const ScriptLine& line, const Registry& registry) -> ScriptAction {
        require_words(line, 2, "call Class.method");
        ScriptTarget target = method_word(line, 1, registry);
        return [target](World& world) {
            std::string why;
            // This search is the one way the command can fail: it applies #N and passes over
            // components that are not live. A failure inside the method leaves the outcome ok.
            Component* c = target.instance(world, why);
            if (!c) return ScriptOutcome::fail(why);
            // Called the way a button would: a failure inside is logged by the guard, not fatal.
            guarded(c, target.method->name, [&] { target.method->call(*c, target.arg); });
            return ScriptOutcome::ok();
        };
    });

    runner.add_command("contact", [](const ScriptLine& line, const Registry& registry) -> ScriptAction {
        require_words(line, 4, "contact trigger|collision A B");
        const std::string& kind = line.words[1].text;
        // Once this has passed, the choice of `type` below can take anything but "trigger" to be a
        // collision.
        if (kind != "trigger" && kind != "collision")
            throw ScriptSyntaxError(line.number, "contact is 'trigger' or 'collision', not '" + kind + "'");
        ContactSide a = contact_side(line.words[2], registry, line.number);
        ContactSide b = contact_side(line.words[3], registry, line.number);
        auto type = kind == "trigger" ? ContactEvent::Kind::trigger : ContactEvent::Kind::collision;
        return [a, b, type](World& world) {
            std::string why;
            // The sides are searched in script order, so when both are missing the message is
            // about the first.
            GameObject* first = a.find(world, why);
            if (!first) return ScriptOutcome::fail(why);
            GameObject* second = b.find(world, why);
            if (!second) return ScriptOutcome::fail(why);
            // The event is built by hand and given straight to the world; nothing here asks
            // whether the two objects are near each other. A and B keep their order from the
            // script as `a` and `b`.
            ContactEvent event;
            event.kind = type;
            event.a = Ref<GameObject>(first);
            event.b = Ref<GameObject>(second);
            world.deliver_contact(event);
            return ScriptOutcome::ok();
        };
    });

    runner.add_command("key", [](const ScriptLine& line, const Registry&) -> ScriptAction {
        require_words(line, 3, "key tap|down|up NAME");
        const std::string& how = line.words[1].text;
        Key key = parse_key(line.words[2].text);
        if (key == Key::unknown) throw ScriptSyntaxError(line.number, "unknown key '" + line.words[2].text + "'");
        if (how != "tap" && how != "down" && how != "up")
            throw ScriptSyntaxError(line.number, "key is 'tap', 'down' or 'up', not '" + how + "'");
        return [how, key](World& world) {
            // `tap` meets both conditions, so it presses and releases within one command. `down`
            // skips the release and leaves the key held until a later `key up`.
            if (how != "up") world.input().press_key(key);
            if (how != "down") world.input().release_key(key);
            return ScriptOutcome::ok();
        };
    });

    runner.add_command("app", [](const ScriptLine& line, const Registry&) -> ScriptAction {
        require_words(line, 2, "app pause|resume");
        const std::string& what = line.words[1].text;
        if (what != "pause" && what != "resume")
            throw ScriptSyntaxError(line.number, "app is 'pause' or 'resume', not '" + what + "'");
        // The word was checked above, so false can only mean resume.
        bool paused = what == "pause";
        return [paused](World& world) {
            world.application_pause(paused);
            return ScriptOutcome::ok();
        };
    });
}

} // namespace engine::script
