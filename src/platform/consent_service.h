#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform {

/// What the game tells the consent service about the player.
struct ConsentRequestParameters {
    /// The player is under the age of consent.
    bool tag_for_under_age_of_consent = false;
};

/// Why a consent step failed.
struct FormError {
    /// The service's error code.
    int code = 0;
    /// Readable cause.
    std::string message;
};

/// The end of a consent step: empty on success.
using ConsentCompletion = std::function<void(std::optional<FormError>)>;

/// The consent service of the advertising SDK. Completions run on the main thread, never inside
/// the call that started them.
class ConsentService {
  public:
    /// The service lives as long as its longest user.
    virtual ~ConsentService() = default;
    /// Refreshes what the service knows about the player's consent.
    virtual void request_consent_info_update(const ConsentRequestParameters& parameters,
                                             ConsentCompletion done) = 0;
    /// Shows the consent form when one is required and completes once it is answered (at once,
    /// in the next frame, when none is required).
    virtual void load_and_show_consent_form_if_required(ConsentCompletion done) = 0;
    /// True when ads may be requested with the consent given so far.
    virtual bool can_request_ads() const = 0;
};

} // namespace platform
