#include "backends/adnet/local_consent.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "backends/adnet/ad_network.h"
#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace adnet {

namespace {
constexpr const char* granted_word = "granted";
constexpr const char* denied_word = "denied";

/// Replaces `file` with one holding `word`; false with `error` set when it cannot.
bool save_word(const std::filesystem::path& file, const std::string& word, std::string& error) {
    if (!engine::make_private_folder(file.parent_path(), error)) return false;
    const auto temp = std::filesystem::path(file.string() + ".new");
    const int fd = engine::open_private_file(temp, engine::PrivateOpen::truncate, error);
    if (fd < 0) return false;
    const bool written = engine::write_all(fd, word + "\n");
    if (::close(fd) != 0 || !written) {
        error = "cannot write '" + temp.string() + "'";
        return false;
    }
    // A crash while writing leaves the old answer, never half a file; rename replaces a link at
    // the answer's name instead of writing through it.
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) error = "cannot replace '" + file.string() + "': " + ec.message();
    return !ec;
}
} // namespace

LocalConsent::LocalConsent(std::weak_ptr<AdNetwork> network, std::filesystem::path answer_file,
                           std::optional<bool> required)
    : network_(std::move(network)), file_(std::move(answer_file)), required_(required) {
    if (file_.empty()) return;
    std::ifstream in(file_);
    std::string word;
    // Anything but the two words counts as no answer, so a damaged file asks again.
    if (in >> word) {
        if (word == granted_word)
            answer_ = true;
        else if (word == denied_word)
            answer_ = false;
    }
}

void LocalConsent::store(bool granted) {
    answer_ = granted;
    answered_now_ = true;
    if (file_.empty()) return;
    std::string error;
    if (save_word(file_, granted ? granted_word : denied_word, error))
        engine::data_folder_written();
    else
        engine::log_warning("The consent answer cannot be saved (" + error + "); it holds for this run only");
}

// A set value outranks the stored answer: true asks once in every run, false does not ask, and
// unset asks only while there is no answer. An answer given in this run ends the asking in each
// case.
bool LocalConsent::form_required() const { return required_.value_or(!answer_.has_value()) && !answered_now_; }

void LocalConsent::request_consent_info_update(const platform::ConsentRequestParameters&,
                                               platform::ConsentCompletion done) {
    auto network = network_.lock();
    if (!network) return;
    network->deliver([done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

void LocalConsent::load_and_show_consent_form_if_required(platform::ConsentCompletion done) {
    auto network = network_.lock();
    if (!network) return;
    if (!form_required()) {
        network->post([done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    AdOverlay* overlay = network->overlay();
    // The form holds this service weakly; if it is gone when the player answers, nothing is stored
    // and done is not called. done is copied here because the branch below still needs it when no
    // form appears.
    const bool shown = overlay && overlay->show_consent_form([self = weak_from_this(), done](bool granted) {
        auto consent = self.lock();
        if (!consent) return;
        consent->store(granted);
        if (done) done(std::nullopt);
    });
    if (!shown)
        network->post([done = std::move(done)] {
            if (done) done(platform::FormError{1, "The consent form cannot be shown now"});
        });
}

bool LocalConsent::can_request_ads() const {
    // An answer outranks the setting, so a denial blocks ads even where no form is required.
    if (answer_) return *answer_;
    // With no form required and no answer given, nothing stands against ads.
    return !required_.value_or(true);
}

} // namespace adnet
