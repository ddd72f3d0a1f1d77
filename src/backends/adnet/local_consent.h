#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/consent_service.h"

namespace adnet {

/// Declared elsewhere; only named here.
class AdNetwork;

/// The network's consent service. The player's answer is kept in its own small file in the data
/// folder, apart from the game's progress, so resetting progress does not ask again.
class LocalConsent : public platform::ConsentService, public std::enable_shared_from_this<LocalConsent> {
  public:
    /// Answers through `network`; `answer_file` empty keeps the answer for this run only.
    /// `required` unset: the form is required until the player has answered once.
    LocalConsent(std::weak_ptr<AdNetwork> network, std::filesystem::path answer_file, std::optional<bool> required);

    /// Completes after the network's latency; the local service always has its information.
    void request_consent_info_update(const platform::ConsentRequestParameters& parameters,
                                     platform::ConsentCompletion done) override;
    /// Puts up the form when required and completes once it is answered.
    void load_and_show_consent_form_if_required(platform::ConsentCompletion done) override;
    /// Granted, or not asked for where no form is required.
    bool can_request_ads() const override;

    /// The stored answer, if the player gave one.
    std::optional<bool> answer() const { return answer_; }

  private:
    /// Keeps the answer for later runs.
    void store(bool granted);
    /// Whether this run needs the form.
    bool form_required() const;

    /// The network that draws the form.
    std::weak_ptr<AdNetwork> network_;
    /// Where the answer lives.
    std::filesystem::path file_;
    /// The setting.
    std::optional<bool> required_;
    /// The answer, read at start-up.
    std::optional<bool> answer_;
    /// Answered in this run.
    bool answered_now_ = false;
};

} // namespace adnet
