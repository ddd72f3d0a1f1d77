/*
 * Turns load requests into one banner object on the overlay. load settles the outcome at once but
 * has it delivered later to answer, which creates the object on the first fill. The other calls
 * only change flags, and refresh works out visibility from them and has the overlay count its
 * banners again.
 */
#include "backends/adnet/network_banner.h"

#include "backends/adnet/ad_network.h"
#include "engine/core/world.h"
#include "platform/test_ad_units.h"

namespace adnet {

NetworkBanner::NetworkBanner(std::weak_ptr<AdNetwork> network, std::string unit_id, platform::AdSize size,
                             platform::AdPosition position)
    : network_(std::move(network)), unit_id_(std::move(unit_id)), size_(size), position_(position) {}

void NetworkBanner::load(const platform::AdRequest& request) {
    auto network = network_.lock();
    if (!network || destroyed_) return;
    request_ = request;
    // After two quick loads seq_ is 2, so the first answer, carrying 1, is ignored and runs
    // neither callback.
    const unsigned long long seq = ++seq_;
    const bool filled = network->draw_fill();
    const platform::AdError refused = network->refusal();
    std::weak_ptr<NetworkBanner> self = weak_from_this();
    network->deliver([self, seq, filled, refused] {
        if (auto banner = self.lock()) banner->answer(seq, filled, refused);
    });
}

void NetworkBanner::answer(unsigned long long seq, bool filled, const platform::AdError& refused) {
    auto network = network_.lock();
    if (!network || destroyed_ || seq != seq_) return;
    if (!filled) {
        // A failed reload also hides an ad that was showing; its object is kept for the next fill.
        loaded_ = false;
        refresh();
        if (on_load_failed) on_load_failed(refused);
        return;
    }
    // Later fills reuse the object. Without an overlay the load still succeeds, with nothing to
    // draw, and the next fill tries again.
    if (!view_) {
        if (AdOverlay* overlay = network->overlay())
            view_ = engine::Ref<engine::GameObject>(
                overlay->make_banner(size_, position_, network->next_house(), platform::is_test_ad_unit(unit_id_)));
    }
    loaded_ = true;
    refresh();
    if (on_loaded) on_loaded();
}

void NetworkBanner::show() {
    hidden_ = false;
    refresh();
}

void NetworkBanner::hide() {
    hidden_ = true;
    refresh();
}

void NetworkBanner::destroy() {
    destroyed_ = true;
    if (auto* o = view_.get()) o->world().destroy(*o);
    // Cleared before refresh, which would otherwise reach for the destroyed object.
    view_.reset();
    refresh();
}

void NetworkBanner::refresh() {
    if (auto* o = view_.get()) o->set_active(loaded_ && !hidden_ && !destroyed_);
    if (auto network = network_.lock())
        if (AdOverlay* overlay = network->overlay()) overlay->count_banners();
}

} // namespace adnet
