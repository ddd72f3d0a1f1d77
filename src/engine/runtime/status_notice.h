#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class World;
class Image;
class Text;

/// A line the engine itself has to tell the player (the progress cannot be saved): a small panel
/// near the bottom of the screen, on a keep-alive canvas above every scene's UI and below the ad
/// overlay. It stays for shown_seconds of real time, paused or not, fades out and goes.
class StatusNotice : public Component {
  public:
    /// Real seconds the notice stays fully visible.
    static constexpr double shown_seconds = 5.0;
    /// Real seconds its fade-out takes after that.
    static constexpr double fade_seconds = 0.6;

    /// Puts `message` on screen; a notice already showing is replaced.
    static StatusNotice& show(World& world, std::string_view message);

    /// The line shown.
    const std::string& message() const { return message_; }
    /// Counts real time, fades the panel out at the end and destroys its object.
    void update() override;
    /// It is the engine's own word, so it is read over a paused game too.
    bool runs_while_paused() const override { return true; }

  private:
    /// Builds the panel and its text under this object.
    void build(std::string_view message);

    std::string message_;
    Ref<Image> panel_;
    Ref<Text> text_;
    double elapsed_ = 0.0;
};

} // namespace engine
