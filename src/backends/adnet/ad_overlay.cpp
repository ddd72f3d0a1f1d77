/*
 * Builds ads and the consent form out of engine UI objects and turns clicks and elapsed time into
 * callbacks posted to the main-thread queue. A request enters through make_banner, present or
 * show_consent_form; clicks come back by method name through the bindings attached to the buttons,
 * while update advances the full-screen timers each frame. showing_ and consent_form_ act as
 * guards, so a second full-screen ad or form is refused while the first is up. The queue must be
 * set before an ad can be closed or a form answered, because results are posted rather than called
 * in place.
 */
#include "backends/adnet/ad_overlay.h"

#include <cmath>

#include "backends/adnet/banner_layout.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace adnet {

namespace {
// Indexed by creative number modulo a literal 4 in make_banner and present. Removing an entry
// without changing those literals would read past the end, and an added entry would not be used.
const glm::vec4 creative_colors[] = {{0.85f, 0.45f, 0.12f, 1.0f},
                                     {0.16f, 0.50f, 0.32f, 1.0f},
                                     {0.20f, 0.35f, 0.70f, 1.0f},
                                     {0.55f, 0.20f, 0.45f, 1.0f}};
const glm::vec4 white{1.0f};
const glm::vec4 test_label_color{1.0f, 0.92f, 0.2f, 1.0f};
} // namespace

// A null parent means the overlay's own object. Equal minimum and maximum anchors give a
// fixed-size rectangle, while anchors (0,0) to (1,1) with size (0,0) stretch it over the parent.
engine::GameObject& AdOverlay::ui_object(const std::string& name, engine::GameObject* parent, glm::vec2 anchor_min,
                                         glm::vec2 anchor_max, glm::vec2 pivot, glm::vec2 size) {
    engine::GameObject& o = world().create_object(name, parent ? parent : &game_object());
    auto& rect = o.add_component<engine::RectTransform>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.pivot = pivot;
    rect.size_delta = size;
    return o;
}

void AdOverlay::label(engine::GameObject& parent, const std::string& text, int font_size, glm::vec4 color) {
    engine::GameObject& o = ui_object("Label", &parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto& t = o.add_component<engine::Text>();
    t.text = text;
    t.font_size = font_size;
    t.color = color;
    t.alignment = engine::TextAlignment::center;
}

// The click is bound by type and method name rather than by pointer, so `method` has to be one of
// the names listed in methods(). A negative `arg` binds no argument. The anchor doubles as the
// pivot, which keeps a corner button inside its parent: (1,1) puts its top right corner on the
// parent's.
engine::GameObject& AdOverlay::button(engine::GameObject& parent, const std::string& name, const std::string& text,
                                      glm::vec2 anchor, glm::vec2 size, const std::string& method, int arg) {
    engine::GameObject& o = ui_object(name, &parent, anchor, anchor, anchor, size);
    o.add_component<engine::Image>().color = {0.1f, 0.1f, 0.1f, 0.9f};
    auto& b = o.add_component<engine::Button>();
    engine::ClickBinding binding;
    binding.target = engine::Ref<engine::GameObject>(game_object());
    binding.type = type_name();
    binding.method = method;
    if (arg >= 0) {
        binding.arg.kind = engine::MethodArg::Kind::integer;
        binding.arg.i = arg;
    }
    b.on_click.push_back(binding);
    label(o, text, 24, white);
    return o;
}

const HouseAd& AdOverlay::house_ad(int house) const {
    static const HouseAd none{"Offroad Missions", ""};
    if (settings.house_ads.empty()) return none;
    // Signed on purpose: with an unsigned count a negative index would be converted before the
    // remainder. With 4 ads, 5 gives 1, and -1 gives (-1 + 4) % 4 = 3. An empty list has returned
    // above, so the division is never by zero.
    const int n = static_cast<int>(settings.house_ads.size());
    return settings.house_ads[static_cast<size_t>(((house % n) + n) % n)];
}

void AdOverlay::awake() {
    // The first child, so full-screen ads and the consent form always draw over the banners.
    banner_layer_ =
        engine::Ref<engine::GameObject>(ui_object("Banners", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}));
}

engine::GameObject& AdOverlay::make_banner(platform::AdSize size, platform::AdPosition position, int house,
                                           bool test) {
    // The size is worked out once, from the screen as it is at creation.
    const glm::ivec2 px = banner_pixels(size, world().ui().screen_size());
    const glm::vec2 anchor = banner_anchor(position);
    engine::GameObject& o = ui_object("Banner", banner_layer_.get(), anchor, anchor, anchor, glm::vec2(px));
    // Colours wrap at 4 whatever the number of house ads, so with 5 ads the fifth shares the first
    // one's colour but keeps its own title.
    o.add_component<engine::Image>().color = creative_colors[(house % 4 + 4) % 4];
    // The whole creative is the click area, as on a real banner.
    auto& b = o.add_component<engine::Button>();
    engine::ClickBinding binding;
    binding.target = engine::Ref<engine::GameObject>(game_object());
    binding.type = type_name();
    binding.method = "open_house_ad";
    binding.arg.kind = engine::MethodArg::Kind::integer;
    binding.arg.i = house;
    b.on_click.push_back(binding);
    label(o, house_ad(house).title, px.y >= 90 ? 28 : 18, white);
    if (test) {
        engine::GameObject& tag = ui_object("TestLabel", &o, {0, 1}, {0, 1}, {0, 1}, {90, 20});
        auto& t = tag.add_component<engine::Text>();
        t.text = "Test ad";
        t.font_size = 14;
        t.color = test_label_color;
    }
    o.set_active(false);
    return o;
}

void AdOverlay::count_banners() {
    int n = 0;
    // A hidden layer counts as zero even though its banners are still active themselves. Banners
    // being destroyed are skipped because they can still be listed as children.
    if (engine::GameObject* layer = banner_layer_.get(); layer && layer->active_self())
        for (const auto& child : layer->children())
            if (child->active_self() && !child->is_destroying()) ++n;
    banners_on_screen = n;
}

void AdOverlay::cover_banners(bool covered) {
    // The views keep their own shown/hidden state; only the layer goes, so each comes back as it was.
    if (engine::GameObject* layer = banner_layer_.get()) layer->set_active(!covered);
    count_banners();
}

// Builds the ad's objects first and only then publishes them through showing_, so update and
// close_ad see a complete ad. The pause set at the end is lifted by the callback close_ad queues.
bool AdOverlay::present(FullScreenShow show) {
    if (showing_) return false;
    auto s = std::make_unique<Showing>();
    engine::GameObject& root = ui_object("FullScreenAd", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    root.add_component<engine::Image>().color = creative_colors[(show.house % 4 + 4) % 4];
    const HouseAd& ad = house_ad(show.house);
    engine::GameObject& title = ui_object("Creative", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200});
    auto& b = title.add_component<engine::Button>();
    engine::ClickBinding binding;
    binding.target = engine::Ref<engine::GameObject>(game_object());
    binding.type = type_name();
    binding.method = "open_house_ad";
    binding.arg.kind = engine::MethodArg::Kind::integer;
    binding.arg.i = show.house;
    b.on_click.push_back(binding);
    title.add_component<engine::Image>().color = {0, 0, 0, 0.25f};
    label(title, ad.title, 56, white);
    if (show.test) {
        engine::GameObject& tag = ui_object("TestLabel", &root, {0, 1}, {0, 1}, {0, 1}, {200, 40});
        auto& t = tag.add_component<engine::Text>();
        t.text = "Test ad";
        t.font_size = 28;
        t.color = test_label_color;
    }
    engine::GameObject& close = button(root, "Close", "X", {1, 1}, {80, 80}, "close_ad");
    close.set_active(false);
    s->close = engine::Ref<engine::GameObject>(close);
    if (show.rewarded) {
        engine::GameObject& countdown = ui_object("Countdown", &root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {600, 80});
        countdown.add_component<engine::Text>().color = white;
        s->countdown = engine::Ref<engine::GameObject>(countdown);
    }
    s->root = engine::Ref<engine::GameObject>(root);
    // Moves the callbacks out of `show`, so its house, test and rewarded values have to be read
    // before this point.
    s->show = std::move(show);
    showing_ = std::move(s);
    full_screen_showing = true;
    close_offered = false;
    // Reads showing_, so it has to follow the assignment above; it puts the full countdown up
    // before the first update.
    update_countdown_text();
    cover_banners(true);
    world().set_paused(engine::PauseReason::covered, true);
    return true;
}

void AdOverlay::update_countdown_text() {
    // Ads without a reward have no countdown object and leave here.
    if (!showing_ || !showing_->countdown) return;
    auto* text = showing_->countdown->get_component<engine::Text>();
    if (!text) return;
    // Rounded up, so with 5 seconds to wait and 1.2 elapsed, 3.8 are left and the line reads
    // "Reward in 4 s". The rewarded flag, not the remaining time, switches the text at the end.
    const double left = settings.reward_seconds - showing_->elapsed;
    text->text = showing_->rewarded ? "Reward granted"
                                    : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}

void AdOverlay::update() {
    // Runs ahead of the early return, since load answers must be released when no full-screen ad
    // is up too.
    if (on_frame) on_frame();
    if (!showing_) return;
    // Real seconds: an ad over a paused game still counts down.
    showing_->elapsed += world().time().unscaled_delta_time();
    // The small tolerance absorbs rounding in the summed frame times: ten steps of 0.1 add up to
    // slightly less than 1.0 and would otherwise cost an extra frame. The rewarded flag keeps the
    // reward from being posted twice.
    if (showing_->show.rewarded && !showing_->rewarded && showing_->elapsed + 1e-9 >= settings.reward_seconds) {
        showing_->rewarded = true;
        if (showing_->show.on_reward) queue->post(showing_->show.on_reward);
    }
    update_countdown_text();
    // A rewarded ad uses the same threshold for its reward and its close button, so on_reward is
    // queued before a click can queue on_closed. With the default settings that is 5 seconds,
    // against 3 for other ads.
    const double wait = showing_->show.rewarded ? settings.reward_seconds : settings.close_delay_seconds;
    if (!close_offered && showing_->elapsed + 1e-9 >= wait && showing_->close) {
        showing_->close->set_active(true);
        close_offered = true;
    }
}

void AdOverlay::close_ad() {
    // Scripts can call this by name at any time, so a call before the button is offered is
    // ignored.
    if (!showing_ || !close_offered) return;
    // Taking the ad out of showing_ frees the slot for another present, while `done` keeps the
    // callbacks alive until they are queued.
    std::unique_ptr<Showing> done = std::move(showing_);
    if (auto* root = done->root.get()) world().destroy(*root);
    full_screen_showing = false;
    close_offered = false;
    cover_banners(false);
    // The close answer first, then the resume: the game hears its ad closed while it is still
    // paused, so the close clears the went-to-background flag the ad's own pause set before the
    // resume starts the return-from-background check, and no app-open ad follows every ad.
    if (done->show.on_closed) queue->post(std::move(done->show.on_closed));
    // Holds a checked reference instead of a bare `this`, as the overlay may be gone when the
    // queue runs.
    queue->post([self = engine::Ref<AdOverlay>(this)] {
        if (AdOverlay* overlay = self.get()) overlay->world().set_paused(engine::PauseReason::covered, false);
    });
}

void AdOverlay::open_house_ad(int house) {
    const HouseAd& ad = house_ad(house);
    // Also covers the placeholder house_ad returns for an empty list, whose address is empty.
    if (ad.url.empty()) return;
    world().application().open_url(ad.url);
}

bool AdOverlay::show_consent_form(std::function<void(bool accepted)> answered) {
    if (consent_form_) return false;
    engine::GameObject& form = ui_object("ConsentForm", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    form.add_component<engine::Image>().color = {0, 0, 0, 0.7f};
    engine::GameObject& box = ui_object("Box", &form, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 360});
    box.add_component<engine::Image>().color = {0.95f, 0.95f, 0.95f, 1.0f};
    // Stretched across the box with 40 taken off its width: 760 - 40 = 720.
    engine::GameObject& text = ui_object("Message", &box, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 200});
    auto& t = text.add_component<engine::Text>();
    t.text = "Offroad Missions shows ads to stay free.\nMay our ad network use your data to choose them?";
    t.font_size = 24;
    t.alignment = engine::TextAlignment::center;
    button(box, "Accept", "Accept", {0.75f, 0.15f}, {260, 70}, "accept_consent");
    button(box, "Decline", "Decline", {0.25f, 0.15f}, {260, 70}, "decline_consent");
    consent_form_ = engine::Ref<engine::GameObject>(form);
    consent_answered_ = std::move(answered);
    consent_form_showing = true;
    return true;
}

// Clearing the reference makes a second click on either button do nothing and lets a new form be
// shown. The callback is moved out, so one answer is posted per form; an empty callback posts
// nothing.
void AdOverlay::answer_consent(bool accepted) {
    if (!consent_form_) return;
    world().destroy(*consent_form_);
    consent_form_.reset();
    consent_form_showing = false;
    if (auto answered = std::move(consent_answered_)) queue->post([answered, accepted] { answered(accepted); });
}

void AdOverlay::accept_consent() { answer_consent(true); }
void AdOverlay::decline_consent() { answer_consent(false); }

} // namespace adnet
