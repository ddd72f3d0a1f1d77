#include "engine/core/world.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_target.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine::script {

namespace {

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
    glm::vec4 r = world.ui().screen_rect(*rect);
    centre = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    if (world.ui().button_at(world, centre) == &button) return true;
    GameObject* top = world.ui().hit_test(world, centre);
    if (!top && world.paused()) {
        why = "the button '" + button.game_object().path() + "' takes no press while the application is paused";
        return false;
    }
    why = top ? "the button '" + button.game_object().path() + "' is covered by '" + top->path() + "'"
              : "nothing at the centre of the button '" + button.game_object().path() + "' takes a press";
    return false;
}

ScriptOutcome press(World& world, const ScriptTarget& target) {
    glm::vec2 centre;
    std::string why;
    if (!pressable_button(world, target, centre, why)) return ScriptOutcome::fail(why);
    // The same path a finger takes: down and up at the centre, delivered by the UI step now so
    // the next command already sees what the click did.
    world.input().push_pointer({PointerEvent::Type::down, 1, centre.x, centre.y});
    world.input().push_pointer({PointerEvent::Type::up, 1, centre.x, centre.y});
    world.ui().process(world, world.input());
    return ScriptOutcome::ok();
}

} // namespace

Button* pressable_button(World& world, const ScriptTarget& target, glm::vec2& centre, std::string& why) {
    // A finger presses the button it can see: the first in load order that is live,
    // interactable and not covered. When none is, the first one's reason is the answer.
    std::string covered_why, unusable_why;
    for (Component* c : world.components()) {
        auto* button = dynamic_cast<Button*>(c);
        if (!button || !calls(*button, target)) continue;
        const GameObject& o = button->game_object();
        if (!button->is_live() || !button->interactable) {
            if (!unusable_why.empty()) continue;
            unusable_why = "the button '" + o.path() + "' that calls " + target.text + " is " +
                  (!o.active_in_hierarchy() ? "inactive" : !button->enabled() ? "disabled" : "not interactable");
        } else if (std::string covered; centre_of(world, *button, centre, covered)) {
            return button;
        } else if (covered_why.empty()) {
            covered_why = covered;
        }
    }
    // A covered live button says more than an inactive one.
    why = !covered_why.empty()    ? covered_why
          : !unusable_why.empty() ? unusable_why
                                  : "no button calls " + target.text;
    return nullptr;
}

void add_ui_commands(ScriptRunner& runner) {
    runner.add_command("press", [](const ScriptLine& line, const Registry& registry) -> ScriptAction {
        require_words(line, 2, "press Class.method");
        ScriptTarget target = ScriptTarget::parse(line.words[1].text, registry, true, line.number);
        return [target](World& world) { return press(world, target); };
    });

    runner.add_command("slider", [](const ScriptLine& line, const Registry& registry) -> ScriptAction {
        require_words(line, 3, "slider Class.member VALUE");
        ScriptTarget target = ScriptTarget::parse(line.words[1].text, registry, false, line.number);
        if (target.field->kind != FieldValue::Kind::object)
            throw ScriptSyntaxError(line.number, target.text + " is not a reference to a slider");
        float value = static_cast<float>(number_word(line, 2));
        return [target, value](World& world) {
            std::string why;
            GameObject* o = target.object(world, why);
            if (!o) return ScriptOutcome::fail(why);
            auto* slider = o->get_component<Slider>();
            if (!slider) return ScriptOutcome::fail("'" + o->path() + "' (" + target.text + ") has no Slider");
            if (!slider->is_live() || !slider->interactable)
                return ScriptOutcome::fail("the slider '" + o->path() + "' cannot be dragged: it is " +
                                           (slider->is_live() ? "not interactable" : "inactive"));
            slider->set_value(value);
            return ScriptOutcome::ok();
        };
    });
}

} // namespace engine::script
