/*
 * Drives the UI system through a world built on null services and checks layout, hit testing,
 * clicks, slider drags, the Escape key and the reading of click bindings. The fixture builds
 * canvases and elements, feeds pointer events through the world's input and steps the UI at once,
 * so a test can look at the result right after each event. What a button did is read from a
 * counting component reached through its binding, while failures in handlers are read from the
 * global log. The scale factor test stands apart, since it needs a scaler and no world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "backends/null/null_services.h"
#include "engine/app/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/click_binding.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

/// What a button calls in these tests; it remembers every call.
class ClickCounter : public Component {
  public:
    // Calls of hit(). Tests often bind several buttons or a slider to one counter, so the expected
    // value is a running total over the whole test and not a count per step.
    int hits = 0;
    // Arguments given to add(), in call order. Binding one button to add and another to hit shows
    // which of the two was pressed.
    std::vector<int> numbers;
    std::vector<std::string> words;
    void hit() { ++hits; }
    void add(int n) { numbers.push_back(n); }
    void say(const std::string& w) { words.push_back(w); }
    // Throws so that a test can check that one broken handler is logged and the bindings after it
    // still run.
    void fail() { throw EngineError("handler broke"); }
    // Ties each method name to its member pointer; bindings pick a method by this text. A new
    // handler has to be listed here before a binding can name it.
    static constexpr auto methods() {
        return std::tuple{method("hit", &ClickCounter::hit), method("add", &ClickCounter::add),
                          method("say", &ClickCounter::say), method("fail", &ClickCounter::fail)};
    }
};

// Layout values for one element. The tests fill it by position, so reordering the fields would
// silently change their rects. Left empty it means a 100x100 box centred in its parent: on a
// 1280x720 screen x = (1280 - 100) / 2 = 590 and y = (720 - 100) / 2 = 310.
struct RectSpec {
    glm::vec2 anchor_min{0.5f}, anchor_max{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

// Shared set-up: a world on null services, plus helpers that build a UI tree and send it pointers.
// GoogleTest makes a new fixture for each test, so objects and counts do not carry over.
class UiTest : public ::testing::Test {
  protected:
    // The component is registered under the same text that binding() and the JSON cases use, so
    // the two must change together. The log is global and outlives the fixture; clearing it here
    // lets a test compare an exact error count.
    UiTest() : world(make_null_services(&nulls)) {
        world.registry().add<ClickCounter>("ClickCounter");
        Log::get().set_echo(false);
        Log::get().clear();
    }
    // Echo is a setting of the global log, so it is turned back on for tests that run later in the
    // same process.
    ~UiTest() override { Log::get().set_echo(true); }

    // Makes a root object with a Canvas and a RectTransform. Among canvases of equal sort_order
    // the one created later lies on top, so the order of calls matters in hit tests.
    GameObject& canvas(const std::string& name, int sort_order = 0) {
        GameObject& o = world.create_object(name);
        o.add_component<Canvas>().sort_order = sort_order;
        o.add_component<RectTransform>();
        return o;
    }
    // Copies the spec into a RectTransform under the parent. The element draws nothing and takes
    // no pointers by itself. Siblings stack in creation order, the latest on top.
    GameObject& element(const std::string& name, GameObject& parent, const RectSpec& r) {
        GameObject& o = world.create_object(name, &parent);
        auto& rt = o.add_component<RectTransform>();
        rt.anchor_min = r.anchor_min;
        rt.anchor_max = r.anchor_max;
        rt.pivot = r.pivot;
        rt.anchored_position = r.position;
        rt.size_delta = r.size;
        return o;
    }
    // An element with an Image, which makes it a pointer target by default; covers, panels and
    // buttons are built on it.
    GameObject& image(const std::string& name, GameObject& parent, const RectSpec& r) {
        GameObject& o = element(name, parent, r);
        o.add_component<Image>();
        return o;
    }
    // An image with a Button and one binding that carries no argument. A test that presses a
    // button bound to add or say sets on_click[0].arg first.
    Button& button(const std::string& name, GameObject& parent, const RectSpec& r, ClickCounter& target,
                   const std::string& method = "hit") {
        GameObject& o = image(name, parent, r);
        auto& b = o.add_component<Button>();
        b.on_click.push_back(binding(target, method));
        return b;
    }
    // Builds a binding in code, without the checks that reading one from JSON makes. The method
    // text is therefore not compared with the argument here.
    static ClickBinding binding(ClickCounter& target, const std::string& method, MethodArg arg = {}) {
        return ClickBinding{Ref<GameObject>(target.game_object()), "ClickCounter", method, std::move(arg)};
    }
    // The object name is relied on elsewhere: the JSON cases look up GameManager by path, and one
    // test expects it in a log line. Call it once per test, since a second call would create
    // another object of that name.
    ClickCounter& counter() { return world.create_object("GameManager").add_component<ClickCounter>(); }

    // Pushes one event and runs the UI step straight away, without a world frame. Coordinates are
    // screen pixels with y growing downwards; id tells fingers apart.
    void pointer(PointerEvent::Type type, float x, float y, int id = 0) {
        world.input().push_pointer({type, id, x, y});
        world.ui().process(world, world.input());
    }
    // Press and release arrive in two separate UI steps, so the press has to be remembered between
    // them. The case of both in one step has its own test.
    void tap(float x, float y) {
        pointer(PointerEvent::Type::down, x, y);
        pointer(PointerEvent::Type::up, x, y);
    }

    // Declared before world because world's constructor receives services made from its address.
    // Members are destroyed in reverse order, so it also outlives the world.
    NullBackends nulls;
    World world;
};

// A 200x100 box whose top-left corner sits at screen (100, 100) on the plain 1280x720 screen.
const RectSpec box_at_100{{0, 1}, {0, 1}, {0, 1}, {100, -100}, {200, 100}};

// Compares x, y, width and height. The tolerance of 0.01 leaves room for expected values written
// with two decimals, such as 708.33.
void expect_rect(const glm::vec4& got, const glm::vec4& want) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 0.01f) << "component " << k;
}

} // namespace

TEST(UiCanvasScaler, ScaleFactorForEachModeAndScreen) {
    struct Case {
        int mode;
        float match;
        glm::vec2 screen;
        float scale;
    };
    // Expected values follow from the 1280x720 reference. At 800x600 the ratios are 800 / 1280 =
    // 0.625 and 600 / 720 = 0.8333. Mode 0 goes from the width ratio at match 0 to the height
    // ratio at match 1, and halfway gives the geometric mean, sqrt(0.625 * 0.8333) = 0.7217, not
    // the average 0.7292. Mode 1 takes the smaller ratio: at 2560x1080 that is 1.5 out of 2.0 and
    // 1.5.
    const Case cases[] = {
        {0, 0.0f, {1280, 720}, 1.0f},   {0, 0.0f, {1920, 1080}, 1.5f},    {1, 0.0f, {1920, 1080}, 1.5f},
        {0, 0.0f, {800, 600}, 0.625f},  {0, 1.0f, {800, 600}, 0.8333f},   {0, 0.5f, {800, 600}, 0.7217f},
        {1, 0.0f, {800, 600}, 0.625f},  {0, 0.5f, {2560, 1080}, 1.7321f}, {1, 0.0f, {2560, 1080}, 1.5f},
        {0, 3.0f, {800, 600}, 0.8333f}, // match is clamped to 1
    };
    for (const Case& c : cases) {
        CanvasScaler scaler;
        scaler.screen_match_mode = c.mode;
        scaler.match_width_or_height = c.match;
        EXPECT_NEAR(scaler.scale_factor(c.screen), c.scale, 1e-3f)
            << "mode " << c.mode << " match " << c.match << " screen " << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiTest, LayoutOfAnchorsPivotsAndStretchAcrossScreens) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
        int scaler_mode; // -1: no scaler
        float match;
        RectSpec rect;
        glm::vec4 expected;
    };
    // Anchors and offsets count upwards from the bottom-left, while the expected rects count down
    // from the top-left. For the bottom-left corner case y = 720 - 20 - 50 = 650. Between spread
    // anchors the size is added to the span, so -40 makes the width 1280 - 40 = 1240 with 20 left
    // on each side. A scaler multiplies offsets and sizes: at 1920x1080 the factor is 1.5, so 10
    // becomes 15, 200 becomes 300, and y = 1080 - 30 - 75 = 975.
    const Case cases[] = {
        {"centred default", {1280, 720}, -1, 0, {}, {590, 310, 100, 100}},
        {"bottom-left corner",
         {1280, 720},
         -1,
         0,
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}},
         {10, 650, 200, 50}},
        {"top-right corner",
         {1280, 720},
         -1,
         0,
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}},
         {1170, 10, 100, 40}},
        {"full stretch", {1280, 720}, -1, 0, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1280, 720}},
        {"stretch with margins",
         {1280, 720},
         -1,
         0,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
         {20, 10, 1240, 700}},
        {"top bar", {1280, 720}, -1, 0, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 0, 1280, 80}},
        {"scaler at reference size",
         {1280, 720},
         0,
         0,
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}},
         {10, 650, 200, 50}},
        {"width match at 1920x1080",
         {1920, 1080},
         0,
         0,
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}},
         {15, 975, 300, 75}},
        {"expand at 1920x1080",
         {1920, 1080},
         1,
         0,
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}},
         {0, 0, 1920, 120}},
        {"expand keeps the centre at 800x600", {800, 600}, 1, 0, {}, {368.75f, 268.75f, 62.5f, 62.5f}},
        {"height match at 800x600",
         {800, 600},
         0,
         1,
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}},
         {708.33f, 8.33f, 83.33f, 33.33f}},
        {"full stretch at 800x600 covers the screen",
         {800, 600},
         1,
         0,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the rect is asked for, because the canvas covers whatever size the screen
        // has. Canvases of earlier cases stay in the world, but each check measures the element of
        // its own case.
        world.ui().set_screen_size(c.screen.x, c.screen.y);
        GameObject& root = canvas(std::string("Canvas ") + c.what);
        if (c.scaler_mode >= 0) {
            auto& scaler = root.add_component<CanvasScaler>();
            scaler.screen_match_mode = c.scaler_mode;
            scaler.match_width_or_height = c.match;
        }
        GameObject& e = element("Element", root, c.rect);
        expect_rect(world.ui().screen_rect(e.require_component<RectTransform>()), c.expected);
    }
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentAndTheCanvasIgnoresItsOwnRect) {
    GameObject& root = canvas("Canvas");
    auto& canvas_rect = root.require_component<RectTransform>();
    canvas_rect.size_delta = {10, 10}; // whatever it says, a canvas covers the screen
    // Spans x 100 to 500 and, counted from the bottom, y 100 to 300, which on screen is y 420 to
    // 620. The 50x50 corner element hangs from its top-right, so it starts at x = 500 - 50 = 450
    // and y = 420.
    GameObject& panel = element("Panel", root, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    GameObject& corner = element("Corner", panel, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});
    GameObject& plain = world.create_object("NoRect", &panel); // fills its parent

    expect_rect(world.ui().screen_rect(canvas_rect), {0, 0, 1280, 720});
    expect_rect(world.ui().screen_rect_of(corner), {450, 420, 50, 50});
    expect_rect(world.ui().screen_rect_of(plain), world.ui().screen_rect_of(panel));
}

TEST_F(UiTest, HitTestFindsTheTopmostReceiver) {
    GameObject& low = canvas("Low", 0);
    GameObject& high = canvas("High", 5);
    // Created last with the sort order of the first canvas. It would win over the high canvas if
    // creation order counted before sort order, and it must win over the low one on the tie.
    GameObject& later_tie = canvas("LaterTie", 0);
    const RectSpec full{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    GameObject& back = image("Back", high, full);
    GameObject& front = image("Front", high, box_at_100);
    // On screen this covers x 1000 to 1050 and y 720 - 10 - 50 = 660 to 710, clear of the front
    // box, so the point (1020, 690) tests only child against parent.
    GameObject& nested = image("Nested", back, {{0, 0}, {0, 0}, {0, 0}, {1000, 10}, {50, 50}});
    image("Under", low, full);
    image("TieBack", later_tie, full);

    EXPECT_EQ(world.ui().hit_test(world, {150, 150}), &front) << "later sibling lies on top";
    EXPECT_EQ(world.ui().hit_test(world, {1020, 690}), &nested) << "a child lies on its parent";
    EXPECT_EQ(world.ui().hit_test(world, {600, 400}), &back) << "higher sort order wins over load order";

    // From here the canvases are taken out one at a time, from the top down, by disabling the
    // component or deactivating the object. The same point must fall through to the next one and
    // in the end to nothing.
    high.require_component<Canvas>().set_enabled(false);
    EXPECT_EQ(world.ui().hit_test(world, {150, 150}), later_tie.find_child("TieBack"))
        << "equal sort order: the later canvas lies on top";
    later_tie.set_active(false);
    EXPECT_EQ(world.ui().hit_test(world, {150, 150}), low.find_child("Under"));
    low.require_component<Canvas>().set_enabled(false);
    EXPECT_EQ(world.ui().hit_test(world, {150, 150}), nullptr);
}

TEST_F(UiTest, OnlyActiveEnabledRaycastTargetsReceivePointers) {
    GameObject& root = canvas("Canvas");
    GameObject& bottom = image("Bottom", root, box_at_100);
    GameObject& top = image("Top", root, box_at_100);
    const glm::vec2 inside{150, 150};

    // The two images share one rect, so whenever the upper one drops out the answer must be the
    // lower one and not null. Each state is undone before the next is tried, except that the
    // image's raycast stays off for the text checks below.
    top.set_active(false);
    EXPECT_EQ(world.ui().hit_test(world, inside), &bottom) << "inactive object";
    top.set_active(true);
    top.require_component<Image>().set_enabled(false);
    EXPECT_EQ(world.ui().hit_test(world, inside), &bottom) << "disabled image";
    top.require_component<Image>().set_enabled(true);
    top.require_component<Image>().raycast_target = false;
    EXPECT_EQ(world.ui().hit_test(world, inside), &bottom) << "raycast off";

    // The text sits on the same object as the image whose raycast is off, so a hit on this object
    // can now come only from the text.
    auto& label = top.add_component<Text>();
    EXPECT_EQ(world.ui().hit_test(world, inside), &bottom) << "text lets pointers through by default";
    label.raycast_target = true;
    EXPECT_EQ(world.ui().hit_test(world, inside), &top);

    // The box covers x from 100 up to but not including 300, so two boxes side by side do not both
    // claim the pixel where they meet.
    EXPECT_EQ(world.ui().hit_test(world, {99, 150}), nullptr) << "left of the box";
    EXPECT_EQ(world.ui().hit_test(world, {300, 150}), nullptr) << "right edge is outside";
    EXPECT_EQ(world.ui().hit_test(world, {100, 100}), &top) << "top-left corner is inside";
}

TEST_F(UiTest, ClickRunsBindingsOnlyWhenReleasedOverTheSameButton) {
    ClickCounter& target = counter();
    GameObject& root = canvas("Canvas");
    Button& pause = button("Pause", root, box_at_100, target);
    // Both buttons raise the same counter, so a click wrongly given to either of them shows up in
    // the total. This one covers x 400 to 600.
    Button& other = button("Other", root, {{0, 1}, {0, 1}, {0, 1}, {400, -100}, {200, 100}}, target);

    tap(150, 150);
    EXPECT_EQ(target.hits, 1);

    // The press begins on the button and wanders off; the release position decides, so nothing is
    // clicked.
    pointer(PointerEvent::Type::down, 150, 150);
    pointer(PointerEvent::Type::move, 700, 500);
    pointer(PointerEvent::Type::up, 700, 500);
    EXPECT_EQ(target.hits, 1) << "released outside";

    pointer(PointerEvent::Type::down, 150, 150);
    pointer(PointerEvent::Type::up, 450, 150);
    EXPECT_EQ(target.hits, 1) << "released over another button";

    pointer(PointerEvent::Type::up, 450, 150);
    EXPECT_EQ(target.hits, 1) << "a release without a press clicks nothing";

    // Two fingers: each release belongs to its own press.
    pointer(PointerEvent::Type::down, 150, 150, 1);
    // The second finger goes down and up while the first is still held. Were the pressed button
    // kept once for all pointers and not per id, the second press would replace the first.
    pointer(PointerEvent::Type::down, 450, 150, 2);
    pointer(PointerEvent::Type::up, 450, 150, 2);
    pointer(PointerEvent::Type::up, 150, 150, 1);
    // One from the opening tap and one from each finger.
    EXPECT_EQ(target.hits, 3);
    (void)pause;
    (void)other;
}

TEST_F(UiTest, TextOnAButtonStillClicksIt) {
    ClickCounter& target = counter();
    GameObject& root = canvas("Canvas");
    Button& b = button("Play", root, box_at_100, target);
    GameObject& label = element("Label", b.game_object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Turned on by hand because text lets pointers through by default. The hit now lands on the
    // label, and the button has to be found from its child.
    label.add_component<Text>().raycast_target = true;

    EXPECT_EQ(world.ui().button_at(world, {150, 150}), &b);
    tap(150, 150);
    EXPECT_EQ(target.hits, 1);
}

TEST_F(UiTest, NonInteractableCoveredOrInactiveButtonsDoNothing) {
    ClickCounter& target = counter();
    GameObject& root = canvas("Canvas");
    // Lies under the greyed button in the same rect and is bound to add, so a press that leaks
    // through shows up in numbers, not in hits.
    Button& behind = button("Behind", root, box_at_100, target, "add");
    behind.on_click[0].arg = {MethodArg::Kind::integer, 7, ""};
    Button& b = button("Greyed", root, box_at_100, target);

    b.interactable = false;
    EXPECT_EQ(world.ui().button_at(world, {150, 150}), nullptr);
    tap(150, 150);
    EXPECT_EQ(target.hits, 0);
    EXPECT_TRUE(target.numbers.empty()) << "a greyed-out button swallows the press";

    b.interactable = true;
    pointer(PointerEvent::Type::down, 150, 150);
    // Changed between press and release, so the button must be checked again at the release and
    // not only when the press began.
    b.interactable = false; // greyed out while held
    pointer(PointerEvent::Type::up, 150, 150);
    EXPECT_EQ(target.hits, 0);

    b.interactable = true;
    GameObject& cover = image("Cover", root, box_at_100);
    tap(150, 150);
    EXPECT_EQ(target.hits, 0) << "covered by an image";
    cover.set_active(false);

    b.game_object().set_active(false);
    tap(150, 150);
    EXPECT_EQ(target.hits, 0);
    // Exactly one 7 also proves that none of the earlier taps reached this button.
    EXPECT_EQ(target.numbers, std::vector<int>{7}) << "with the top one gone the one behind clicks";
}

TEST_F(UiTest, ATapWithinOneFrameClicksThroughTheFrameLoop) {
    ClickCounter& target = counter();
    button("Pause", canvas("Canvas"), box_at_100, target);
    // Both events are queued before any UI step runs, unlike tap(). A UI that looked only at the
    // pointer's state at the end of the frame would miss the press.
    world.input().push_pointer({PointerEvent::Type::down, 0, 150, 150});
    world.input().push_pointer({PointerEvent::Type::up, 0, 150, 150});
    world.frame(1.0 / 60.0);
    EXPECT_EQ(target.hits, 1);
    world.frame(1.0 / 60.0);
    EXPECT_EQ(target.hits, 1) << "events are delivered once";
}

TEST_F(UiTest, BindingsPassArgumentsAndABrokenOneDoesNotStopTheRest) {
    ClickCounter& target = counter();
    // The failing binding comes first on purpose: everything checked below runs after it has
    // thrown.
    Button& b = button("Multi", canvas("Canvas"), box_at_100, target, "fail");
    b.on_click.push_back(binding(target, "add", {MethodArg::Kind::integer, 3, ""}));
    b.on_click.push_back(binding(target, "say", {MethodArg::Kind::text, 0, "night"}));
    GameObject& gone = world.create_object("Gone");
    gone.add_component<ClickCounter>();
    // The binding is made while its target still exists and the target is destroyed afterwards, so
    // the click meets a reference to an object that has gone.
    b.on_click.push_back(ClickBinding{Ref<GameObject>(gone), "ClickCounter", "hit", {}});
    int listened = 0;
    b.add_listener([&] { ++listened; });
    world.destroy(gone);
    world.frame(1.0 / 60.0);

    tap(150, 150);
    EXPECT_EQ(target.numbers, std::vector<int>{3});
    EXPECT_EQ(target.words, std::vector<std::string>{"night"});
    EXPECT_EQ(listened, 1);
    // One error for the handler that threw and one for the destroyed target. The exact count works
    // because the fixture cleared the log.
    EXPECT_EQ(Log::get().count(LogLevel::error), 2u);
    EXPECT_TRUE(Log::get().contains("handler broke"));
    EXPECT_TRUE(Log::get().contains("Button.on_click (ClickCounter.fail() on 'GameManager')"));
    EXPECT_TRUE(Log::get().contains("is gone"));
}

TEST_F(UiTest, SliderFollowsADragAcrossItsWidth) {
    ClickCounter& target = counter();
    GameObject& root = canvas("Canvas");
    GameObject& track = image("Volume", root, box_at_100); // x 100..300
    auto& slider = track.add_component<Slider>();
    slider.max_value = 10.0f;
    GameObject& fill = element("Fill", track, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Both anchors start at x 0, so the handle is a strip 10 wide at the left end. The slider
    // moves it by its anchors, and the offsets stay as they are.
    GameObject& handle = element("Handle", track, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0}});
    slider.fill_rect = Ref<RectTransform>(fill.require_component<RectTransform>());
    slider.handle_rect = Ref<RectTransform>(handle.require_component<RectTransform>());
    slider.on_value_changed.push_back(binding(target, "hit"));
    // Starts outside the slider's range, so a listener that was not called cannot be mistaken for
    // one that heard 0.
    float heard = -1;
    slider.add_listener([&](float v) { heard = v; });

    // The track covers x 100 to 300, so 150 is (150 - 100) / 200 = 0.25 of the way, and with a
    // maximum of 10 the value is 2.5.
    pointer(PointerEvent::Type::down, 150, 150);
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    EXPECT_FLOAT_EQ(heard, 2.5f);
    pointer(PointerEvent::Type::move, 250, 400); // off the track vertically still drags
    EXPECT_FLOAT_EQ(slider.value, 7.5f);
    EXPECT_FLOAT_EQ(fill.require_component<RectTransform>().anchor_max.x, 0.75f);
    EXPECT_FLOAT_EQ(handle.require_component<RectTransform>().anchor_min.x, 0.75f);
    // At 0.75 the fill covers three quarters of the 200 wide track, which is 150.
    expect_rect(world.ui().screen_rect_of(fill), {100, 100, 150, 100});
    pointer(PointerEvent::Type::move, 900, 150);
    EXPECT_FLOAT_EQ(slider.value, 10.0f) << "clamped at the right end";
    pointer(PointerEvent::Type::move, 900, 150);
    // The three are 2.5, 7.5 and 10. The second move to 900 clamps to 10 again and stays silent.
    EXPECT_EQ(target.hits, 3) << "no change, no notification";
    pointer(PointerEvent::Type::up, 900, 150);
    pointer(PointerEvent::Type::move, 100, 150);
    EXPECT_FLOAT_EQ(slider.value, 10.0f) << "moves after the release do not drag";

    slider.interactable = false;
    // Position 150 would give 2.5 if the slider took the press.
    pointer(PointerEvent::Type::down, 150, 150);
    EXPECT_FLOAT_EQ(slider.value, 10.0f);

    slider.set_value(-4.0f);
    EXPECT_FLOAT_EQ(slider.value, 0.0f);
    slider.set_value_without_notify(5.0f);
    // set_value clamps -4 to 0 and notifies, raising the count from 3 to 4; the silent setter adds
    // nothing.
    EXPECT_EQ(target.hits, 4);
}

// Click bindings read from scene data are checked all the way to the method.
namespace {

// A load context over a live world: paths and type names resolve through the world, and no asset
// ever does. It keeps only a reference, so the world has to outlive it.
class FakeContext : public LoadContext {
  public:
    explicit FakeContext(World& world) : world_(world) {}
    GameObject* resolve_object(std::string_view path) override { return world_.find(path); }
    Object* resolve_asset(const std::type_info&, std::string_view) override { return nullptr; }
    const TypeInfo* find_type(std::string_view name) override { return world_.registry().find(name); }

  private:
    World& world_;
};

} // namespace

TEST_F(UiTest, ClickBindingLoadsWhenEveryPartResolves) {
    // Must exist before the reads, since the JSON names its object by path and reading resolves it
    // at once.
    ClickCounter& target = counter();
    FakeContext ctx(world);
    // One binding is read into three times, so each read has to replace the target method of the
    // one before. The last JSON has no argument although the two before it had one.
    ClickBinding b;
    FieldTraits<ClickBinding>::read(
        b, nlohmann::json::parse(R"({"target":"GameManager","type":"ClickCounter","method":"add","arg":3})"), ctx);
    b.invoke();
    FieldTraits<ClickBinding>::read(
        b, nlohmann::json::parse(R"({"target":"GameManager","type":"ClickCounter","method":"say","arg":"day"})"),
        ctx);
    b.invoke();
    FieldTraits<ClickBinding>::read(
        b, nlohmann::json::parse(R"({"target":"GameManager","type":"ClickCounter","method":"hit"})"), ctx);
    b.invoke();
    EXPECT_EQ(target.numbers, std::vector<int>{3});
    EXPECT_EQ(target.words, std::vector<std::string>{"day"});
    EXPECT_EQ(target.hits, 1);
}

TEST_F(UiTest, ClickBindingRefusesWhatDoesNotResolve) {
    // This object and the bare one below make the valid parts of each case resolve, so a case is
    // refused for its own mistake and not for a missing target.
    counter();
    world.create_object("Empty");
    FakeContext ctx(world);
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one thing and names a piece of the expected message. The large number is
    // 2^64 - 100: cut down to 32 bits it would read as -100, a plausible argument, so it has to be
    // refused by range and not narrowed.
    const Case cases[] = {
        {R"("GameManager")", "expected a click binding"},
        {R"({"type":"ClickCounter","method":"hit"})", "needs \"target\""},
        {R"({"target":3,"type":"ClickCounter","method":"hit"})", "must be a text"},
        {R"({"target":"Nowhere","type":"ClickCounter","method":"hit"})", "no object at path 'Nowhere'"},
        {R"({"target":"GameManager","type":"Missing","method":"hit"})", "no component type 'Missing'"},
        {R"({"target":"Empty","type":"ClickCounter","method":"hit"})", "'Empty' has no ClickCounter"},
        {R"({"target":"GameManager","type":"ClickCounter","method":"nope"})", "has no method 'nope'"},
        {R"({"target":"GameManager","type":"ClickCounter","method":"hit","arg":1})",
         "takes no argument, the binding gives an integer argument"},
        {R"({"target":"GameManager","type":"ClickCounter","method":"add"})", "takes an integer argument"},
        {R"({"target":"GameManager","type":"ClickCounter","method":"add","arg":"3"})", "gives a text argument"},
        {R"({"target":"GameManager","type":"ClickCounter","method":"add","arg":1.5})", "integer or a text"},
        {R"({"target":"GameManager","type":"ClickCounter","method":"add","arg":18446744073709551516})",
         "18446744073709551516 is outside the 32-bit integer range"},
        {R"({"target":"GameManager","type":"ClickCounter","method":"hit","args":1})", "unknown key \"args\""},
    };
    for (const Case& c : cases) {
        ClickBinding b;
        try {
            FieldTraits<ClickBinding>::read(b, nlohmann::json::parse(c.json), ctx);
            // Reached only when the read did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << " -> " << e.what();
        }
    }
}

TEST_F(UiTest, WhilePausedOnlyThePlatformCanvasTakesPointersAndEveryCanvasIsDrawn) {
    ClickCounter& game = counter();
    // Separate counters for game and platform, because a press given to the wrong layer would not
    // show in a shared total.
    ClickCounter& platform = world.create_object("Platform").add_component<ClickCounter>();
    Button& pause_button = button("Pause", canvas("Game"), box_at_100, game);
    GameObject& overlay = canvas("Overlay", 10);
    overlay.get_component<Canvas>()->platform_layer = true;
    button("Close", overlay, {{0, 1}, {0, 1}, {0, 1}, {500, -100}, {200, 100}}, platform);
    world.application_pause(true);
    tap(150, 150);
    tap(550, 150);
    EXPECT_EQ(game.hits, 0) << "the paused game takes no press";
    EXPECT_EQ(platform.hits, 1) << "the platform's overlay still does";
    const auto drawn = world.ui().draw_order(world);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), &pause_button.game_object()), drawn.end())
        << "the paused game stays on screen";
    world.application_pause(false);
    // Expecting exactly 1 also shows that the tap made during the pause was dropped and not kept
    // for later.
    tap(150, 150);
    EXPECT_EQ(game.hits, 1);
}

// Escape (a phone's back key arrives as it) presses the screen's way back: the topmost back
// button the game's own UI leaves uncovered, once a frame, never while the game is paused.
TEST_F(UiTest, EscapePressesTheTopmostUncoveredBackButton) {
    ClickCounter& target = counter();
    GameObject& root = canvas("Canvas");
    Button& pause = button("Pause", root, box_at_100, target);
    pause.back_key = true;
    button("Camera", root, {{0, 1}, {0, 1}, {0, 1}, {400, -100}, {200, 100}}, target, "add");
    // Presses and releases the key before any UI step, then runs the step twice, once directly and
    // once inside the frame. The press must still be noticed, and must count once.
    auto escape = [&] {
        world.input().press_key(Key::escape);
        world.input().release_key(Key::escape);
        world.ui().process(world, world.input()); // a second UI step in the frame (a script's press)
        world.frame(1.0 / 60.0);
    };
    escape();
    EXPECT_EQ(target.hits, 1) << "the back button, once however often the frame's UI step runs";
    EXPECT_TRUE(target.numbers.empty()) << "a button not marked as the way back";

    // A banner over it lies over the screen, not in it.
    GameObject& overlay = canvas("Overlay", 10);
    // The banner covers the Pause button, but on a platform canvas. Only the game's own UI can
    // block the way back, so Escape still presses Pause.
    overlay.get_component<Canvas>()->platform_layer = true;
    image("Banner", overlay, box_at_100);
    escape();
    EXPECT_EQ(target.hits, 2);

    // An open panel covers it: the panel's own way back goes first, and a panel without one
    // leaves Escape with nothing to press.
    GameObject& panel = image("Panel", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Button& resume =
        button("Resume", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, target, "say");
    resume.on_click[0].arg = {MethodArg::Kind::text, 0, "resume"};
    resume.back_key = true;
    escape();
    EXPECT_EQ(target.hits, 2);
    EXPECT_EQ(target.words, std::vector<std::string>{"resume"});
    // The panel stays open with no usable way back. Escape must stop there and not fall through to
    // Pause underneath.
    resume.interactable = false;
    escape();
    EXPECT_EQ(target.words.size(), 1u) << "a greyed-out way back is not pressed";
    EXPECT_EQ(target.hits, 2) << "and the covered one beneath is not either";
    // Uncovers Pause again, so in the steps below only the pause of the world can keep Escape from
    // pressing it.
    panel.set_active(false);

    world.application_pause(true);
    escape();
    world.application_pause(false);
    EXPECT_EQ(target.hits, 2) << "a paused game (a full-screen ad up) takes no back key";
    // A frame with no new key press, to show that the Escape from the paused time was not saved
    // up.
    world.frame(1.0 / 60.0);
    EXPECT_EQ(target.hits, 2) << "nor later: the key went down while paused";
    escape();
    EXPECT_EQ(target.hits, 3);
}
