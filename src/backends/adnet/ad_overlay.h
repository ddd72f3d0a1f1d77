#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "backends/adnet/adnet_settings.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_info.h"
#include "platform/ad_types.h"
#include "platform/main_thread_queue.h"

namespace adnet {

/// One full-screen ad to put on screen.
struct FullScreenShow {
    /// The creative (an index into the house ads).
    int house = 0;
    /// Served for a test unit: carries the "Test ad" label.
    bool test = false;
    /// Counts down and grants a reward before it can be closed.
    bool rewarded = false;
    /// Runs (through the queue) when the reward is earned.
    std::function<void()> on_reward;
    /// Runs (through the queue) when the player closes the ad.
    std::function<void()> on_closed;
};

/// The network's drawing surface: a keep-alive canvas above every scene's UI on which banners,
/// full-screen ads and the consent form are plain UI objects, so any renderer draws them and
/// scripts press their buttons. Registered as "AdNetwork".
/// A full-screen ad covers the game as a phone's ad activity does: it pauses the application
/// until it is closed, it is the topmost thing on screen, and the banners stay hidden under it.
/// The overlay is part of the platform layer, so its countdown and buttons work while paused.
class AdOverlay : public engine::Component {
  public:
    /// A full-screen ad is on screen.
    bool full_screen_showing = false;
    /// Its close button is offered.
    bool close_offered = false;
    /// The consent form is on screen.
    bool consent_form_showing = false;
    /// Banner views currently drawn.
    int banners_on_screen = 0;

    /// The network's settings (close delay, reward countdown, creatives).
    AdNetworkSettings settings;
    /// Where the overlay's answers go.
    std::shared_ptr<platform::MainThreadQueue> queue;

    /// Runs once a frame, paused or not (the network releases the answers whose latency is over).
    std::function<void()> on_frame;

    /// Makes the layer the banners live in, below everything else the overlay draws.
    void awake() override;
    /// Ticks the full-screen ad's countdown and close button.
    void update() override;
    /// Platform layer: it must count down and close an ad over a paused game.
    bool runs_while_paused() const override { return true; }

    /// A new banner object for that size and position, inactive until its ad arrives.
    engine::GameObject& make_banner(platform::AdSize size, platform::AdPosition position, int house, bool test);
    /// Recounts the banners on screen (a banner changed visibility).
    void count_banners();
    /// Covers the screen with the ad; false when another full-screen ad is up.
    bool present(FullScreenShow show);
    /// Puts up the consent form; `answered` runs (through the queue) with the player's choice.
    /// False when a form is already up.
    bool show_consent_form(std::function<void(bool accepted)> answered);

    /// Close button of a full-screen ad.
    void close_ad();
    /// A click on a creative: opens that house ad's page.
    void open_house_ad(int house);
    /// Accept button of the consent form.
    void accept_consent();
    /// Decline button of the consent form.
    void decline_consent();

    /// What scripts may read.
    static constexpr auto fields() {
        return std::tuple{engine::field("full_screen_showing", &AdOverlay::full_screen_showing),
                          engine::field("close_offered", &AdOverlay::close_offered),
                          engine::field("consent_form_showing", &AdOverlay::consent_form_showing),
                          engine::field("banners_on_screen", &AdOverlay::banners_on_screen)};
    }
    /// What the overlay's buttons call.
    static constexpr auto methods() {
        return std::tuple{engine::method("close_ad", &AdOverlay::close_ad),
                          engine::method("open_house_ad", &AdOverlay::open_house_ad),
                          engine::method("accept_consent", &AdOverlay::accept_consent),
                          engine::method("decline_consent", &AdOverlay::decline_consent)};
    }

  private:
    /// A UI child with a rectangle.
    engine::GameObject& ui_object(const std::string& name, engine::GameObject* parent, glm::vec2 anchor_min,
                                  glm::vec2 anchor_max, glm::vec2 pivot, glm::vec2 size);
    /// A label filling its parent.
    void label(engine::GameObject& parent, const std::string& text, int font_size, glm::vec4 color);
    /// A button that calls one of this component's methods.
    engine::GameObject& button(engine::GameObject& parent, const std::string& name, const std::string& text,
                               glm::vec2 anchor, glm::vec2 size, const std::string& method, int arg = -1);
    /// The creative's house ad, wrapped into range.
    const HouseAd& house_ad(int house) const;
    /// Shows or hides every banner at once (hidden under a full-screen ad).
    void cover_banners(bool covered);
    /// Ends the consent form with that answer.
    void answer_consent(bool accepted);
    /// Refreshes a rewarded ad's countdown line.
    void update_countdown_text();

    /// The ad on screen, with its timers.
    struct Showing {
        /// What was asked for.
        FullScreenShow show;
        /// Its objects.
        engine::Ref<engine::GameObject> root, close, countdown;
        /// Unscaled seconds on screen.
        double elapsed = 0;
        /// The reward has been granted.
        bool rewarded = false;
    };
    /// Parent of every banner; inactive while a full-screen ad is up.
    engine::Ref<engine::GameObject> banner_layer_;
    /// The full-screen ad on screen, if any.
    std::unique_ptr<Showing> showing_;
    /// The consent form on screen.
    engine::Ref<engine::GameObject> consent_form_;
    /// Who waits for the consent answer.
    std::function<void(bool)> consent_answered_;
};

} // namespace adnet
