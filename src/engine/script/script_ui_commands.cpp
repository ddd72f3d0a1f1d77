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

/// The first button in load order that a finger could press for this target, or why there is none.
Button* pressable_button(World& world, const ScriptTarget& target, std::string& why) {
    Button* unusable = nullptr;
    for (Component* c : world.components()) {
        auto* button = dynamic_cast<Button*>(c);
        if (!button || !calls(*button, target)) continue;
        if (button->is_live() && button->interactable) return button;
        if (!unusable) unusable = button;
    }
    if (!unusable) {
        why = "no button calls " + target.text;
    } else {
        const GameObject& o = unusable->game_object();
        why = "the button '" + o.path() + "' that calls " + target.text + " is " +
              (!o.active_in_hierarchy() ? "inactive" : !unusable->enabled() ? "disabled" : "not interactable");
    }
    return nullptr;
}

ScriptOutcome press(World& world, const ScriptTarget& target) {
    std::string why;
    Button* button = pressable_button(world, target, why);
    if (!button) return ScriptOutcome::fail(why);
    GameObject& object = button->game_object();
    auto* rect = object.get_component<RectTransform>();
    if (!rect) return ScriptOutcome::fail("the button '" + object.path() + "' has no RectTransform");
    glm::vec4 r = world.ui().screen_rect(*rect);
    glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    if (world.ui().button_at(world, centre) != button) {
        GameObject* top = world.ui().hit_test(world, centre);
        if (top) return ScriptOutcome::fail("the button '" + object.path() + "' is covered by '" + top->path() + "'");
        return ScriptOutcome::fail("nothing at the centre of the button '" + object.path() + "' takes a press");
    }
    // The same path a finger takes: down and up at the centre, delivered by the UI step now so
    // the next command already sees what the click did.
    world.input().push_pointer({PointerEvent::Type::down, 1, centre.x, centre.y});
    world.input().push_pointer({PointerEvent::Type::up, 1, centre.x, centre.y});
    world.ui().process(world, world.input());
    return ScriptOutcome::ok();
}

} // namespace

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
