/*
 * Presses buttons, sets sliders and checks whether a finger could press a button. Each parser
 * checks its words and builds a ScriptTarget while the script is being read; the action it returns
 * holds copies and searches the world only when it runs. The `press` command and the expect forms
 * share pressable_button, which collects candidates and tests the centre of each usable one with
 * the UI system, so a check and a press choose by the same rules. A press then travels as pointer
 * events, while a slider is set directly.
 */
#include "engine/app/input.h"
#include "engine/core/world.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_target.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace engine::script {

namespace {

// The argument counts too: a button bound to `Shop.buy(1)` is not a match for `Shop.buy(2)`.
bool calls(const Button& button, const ScriptTarget& target) {
    for (const ClickBinding& b : button.on_click)
        if (b.type == target.type->name && b.method == target.method->name && b.arg == target.arg) return true;
    return false;
}

/// Where a finger would press a button: the centre of its rectangle.
bool centre_of(World& world, Button& button, glm::vec2& centre, std::string& why) {
    auto* rect = button.game_object().get_component<RectTransform>();
    if (!rect) {
        why = "the button '" + button.game_object().path() + "' has no RectTransform";
        return false;
    }
    // The rectangle is x, y, width, height: {100, 40, 200, 60} has its centre at (200, 70).
    glm::vec4 r = world.ui().screen_rect(*rect);
    centre = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    // Finding some button there is not enough, since another one may lie on top; it has to be this
    // very button.
    if (world.ui().button_at(world, centre) == &button) return true;
    GameObject* top = world.ui().hit_test(world, centre);
    // While paused, only a canvas marked platform_layer takes pointers, so hitting nothing is put
    // down to the pause before the general message is considered.
    if (!top && world.paused()) {
        why = "the button '" + button.game_object().path() + "' takes no press while the application is paused";
        return false;
    }
    why = top ? "the button '" + button.game_object().path() + "' is covered by '" + top->path() + "'"
              : "nothing at the centre of the button '" + button.game_object().path() + "' takes a press";
    return false;
}

/// The buttons a target may mean: the one on the object at its path, or every one that calls
/// its method, in load order. Empty with `why` when there is none.
std::vector<Button*> candidates(World& world, const ScriptTarget& target, std::string& why) {
    std::vector<Button*> found;
    // An object path gives at most one button, while a method can give several.
    if (target.is_path()) {
        GameObject* o = world.find(target.path);
        Button* button = o ? o->get_component<Button>() : nullptr;
        if (button)
            found.push_back(button);
        else
            why = o ? "'" + o->path() + "' has no button" : "no object at '" + target.text + "'";
        return found;
    }
    // Buttons that are inactive or not interactable are kept, so that pressable_button can say why
    // they cannot be pressed. The cast turns a null entry into null, which drops it.
    for (Component* c : world.components())
        if (auto* button = dynamic_cast<Button*>(c); button && calls(*button, target)) found.push_back(button);
    if (found.empty()) why = "no button calls " + target.text;
    return found;
}

// Succeeds once the click has been delivered. What the button's handlers do, or fail to do, is not
// part of the outcome, so a script has to check that with a later command.
ScriptOutcome press(World& world, const ScriptTarget& target) {
    glm::vec2 centre;
    std::string why;
    PressBlock block;
    if (!pressable_button(world, target, centre, why, block)) return ScriptOutcome::fail(why);
    // The same path a finger takes: down and up at the centre, delivered by the UI step now so
    // the next command already sees what the click did.
    world.input().push_pointer({PointerEvent::Type::down, 1, centre.x, centre.y});
    // Same pointer id and same position as the down event, so that the two form one press and
    // release on the button.
    world.input().push_pointer({PointerEvent::Type::up, 1, centre.x, centre.y});
    world.ui().process(world, world.input());
    return ScriptOutcome::ok();
}

/// `press`, `expect pressable` and the rest take `Class.method[(ARG)]` or a button's path.
ScriptTarget press_target(const ScriptLine& line, size_t index, const Registry& registry) {
    return ScriptTarget::parse(line.words[index].text, registry, true, line.number);
}

} // namespace

// On success `centre` belongs to the returned button. `block` is written only when the result is
// nullptr, so callers must look at the result first.
Button* pressable_button(World& world, const ScriptTarget& target, glm::vec2& centre, std::string& why,
                         PressBlock& block) {
    // A finger presses the button it can see: the first in load order that is live,
    // interactable and not covered. When none is, the first one's reason is the answer.
    std::string covered_why, unusable_why;
    // With no candidates the loop does nothing and `why` keeps the reason written here, which is
    // the answer for PressBlock::missing.
    std::vector<Button*> buttons = candidates(world, target, why);
    for (Button* button : buttons) {
        const GameObject& o = button->game_object();
        if (!button->is_live() || !button->interactable) {
            // Only the first unusable button is described, but the search goes on, as a later one
            // may still be pressable.
            if (!unusable_why.empty()) continue;
            const std::string calling = target.is_path() ? "" : " that calls " + target.text;
            unusable_why = "the button '" + o.path() + "'" + calling + " is " +
                           (!o.active_in_hierarchy() ? "inactive"
                            : !button->enabled()     ? "disabled"
                                                     : "not interactable");
        } else if (std::string covered; centre_of(world, *button, centre, covered)) {
            // With an inactive, a covered and a clear button, in that order, the third is
            // returned. Without the third, the answer is covered, with the second one's reason.
            return button;
        } else if (covered_why.empty()) {
            covered_why = covered;
        }
    }
    // A covered live button says more than an inactive one.
    if (!covered_why.empty()) {
        // Stands for a live, interactable button that centre_of turned down, for whichever reason
        // it gave.
        block = PressBlock::covered;
        why = covered_why;
    } else if (!unusable_why.empty()) {
        block = PressBlock::unusable;
        why = unusable_why;
    } else {
        block = PressBlock::missing;
    }
    return nullptr;
}

// For a form it does not know it returns an empty action, which the caller can test for before
// running anything.
ScriptAction parse_expect_press(const std::string& form, const ScriptLine& line, const Registry& registry) {
    if (form == "pressable" || form == "unpressable") {
        require_words(line, 3, "expect pressable|unpressable Class.method[(ARG)]");
        ScriptTarget target = press_target(line, 2, registry);
        bool want = form == "pressable";
        return [target, want](World& world) {
            glm::vec2 centre;
            std::string why;
            PressBlock block;
            Button* button = pressable_button(world, target, centre, why, block);
            // `unpressable` holds whenever no button is found to press, whether it is covered,
            // inactive or does not exist. If the test fails with `want` false, `button` cannot be
            // null, so the last message may use it.
            if ((button != nullptr) == want) return ScriptOutcome::ok();
            if (want) return ScriptOutcome::fail("expected a finger to press " + target.text + ": " + why);
            return ScriptOutcome::fail("expected no finger to press " + target.text + ", but '" +
                                       button->game_object().path() + "' takes the press");
        };
    }
    if (form == "blocked") {
        require_words(line, 3, "expect blocked Class.method[(ARG)]");
        ScriptTarget target = press_target(line, 2, registry);
        return [target](World& world) {
            glm::vec2 centre;
            std::string why;
            PressBlock block;
            Button* button = pressable_button(world, target, centre, why, block);
            // Narrower than `unpressable`: a missing or inactive button fails here, with the
            // reason from pressable_button.
            if (!button && block == PressBlock::covered) return ScriptOutcome::ok();
            const std::string wanted = "expected a press on " + target.text + " to land on something else, but ";
            if (button) return ScriptOutcome::fail(wanted + "'" + button->game_object().path() + "' takes it");
            return ScriptOutcome::fail(wanted + why);
        };
    }
    return nullptr;
}

void add_ui_commands(ScriptRunner& runner) {
    // The action captures the target by value because it runs long after `line` has been read.
    runner.add_command("press", [](const ScriptLine& line, const Registry& registry) -> ScriptAction {
        require_words(line, 2, "press Class.method[(ARG)] | press /PATH");
        ScriptTarget target = press_target(line, 1, registry);
        return [target](World& world) { return press(world, target); };
    });

    runner.add_command("slider", [](const ScriptLine& line, const Registry& registry) -> ScriptAction {
        require_words(line, 3, "slider Class.member VALUE");
        ScriptTarget target = ScriptTarget::parse(line.words[1].text, registry, false, line.number);
        // An object path passes as well, since its kind is always a reference.
        if (target.kind() != FieldValue::Kind::object)
            throw ScriptSyntaxError(line.number, target.text + " is not a reference to a slider");
        float value = static_cast<float>(number_word(line, 2));
        return [target, value](World& world) {
            std::string why;
            GameObject* o = target.object(world, why);
            if (!o) return ScriptOutcome::fail(why);
            // The slider is looked up on the object behind the reference, so a reference to
            // another component on the same object works too.
            auto* slider = o->get_component<Slider>();
            if (!slider) return ScriptOutcome::fail("'" + o->path() + "' (" + target.text + ") has no Slider");
            // set_value bypasses the pointer path, so the conditions for a drag have to be checked
            // by hand.
            if (!slider->is_live() || !slider->interactable)
                return ScriptOutcome::fail("the slider '" + o->path() + "' cannot be dragged: it is " +
                                           (slider->is_live() ? "not interactable" : "inactive"));
            slider->set_value(value);
            return ScriptOutcome::ok();
        };
    });
}

} // namespace engine::script
