/*
 * Requests, shows and hides the banner placements, driven by one table that ties each placement's
 * fields to its size and position. A show call either reuses a loaded view or requests a new one
 * with the next unit id; the SDK's answer then finds its placement by comparing views and sets the
 * flags. The loaded flag decides what the next show does, and the showing flag tells the app-open
 * pair which banners to hide and later restore. A closed low-memory gate stops requests and shows,
 * while the group hides still work.
 */
#include "ads/ads_manager.h"

#include <algorithm>

#include "platform/test_ad_units.h"

namespace ads {

namespace {
/// Each placement's app-open rank, in field order.
constexpr std::array<int, banner_placement_count> app_open_rank{
#define OFFROAD_RANK(P, size, position, rank, ...) rank,
    OFFROAD_BANNER_PLACEMENTS(OFFROAD_RANK, OFFROAD_RANK)
#undef OFFROAD_RANK
};

/// The placements in the order the app-open ad hides and restores them: the ranks inverted.
constexpr std::array<int, banner_placement_count> app_open_order = [] {
    std::array<int, banner_placement_count> order{};
    // -1 marks a rank that no placement has claimed. If the placement at field index 3 has rank 0,
    // the loop below stores 3 in order[0].
    order.fill(-1);
    for (size_t p = 0; p < order.size(); ++p) order[static_cast<size_t>(app_open_rank[p])] = static_cast<int>(p);
    return order;
}();
// A duplicated rank overwrites one entry and so leaves another at -1, which stops the build here.
static_assert(std::find(app_open_order.begin(), app_open_order.end(), -1) == app_open_order.end(),
              "every app-open rank is used once");
} // namespace

const std::array<AdsManager::Placement, banner_placement_count>& AdsManager::placements() {
    // The rows hold member pointers, not addresses, so one constant table serves whichever object
    // applies them with this->*. show_placement indexes it by BannerPlacement, so rows and
    // enumerators must keep the same order.
    static constexpr std::array<Placement, banner_placement_count> table{{
#define OFFROAD_PLACEMENT_ROW(P, size, position, ...)                                                              \
    {&AdsManager::bannerView##P, &AdsManager::bannerView##P##Loaded, &AdsManager::bannerView##P##Showing,          \
     platform::AdSize::size,     platform::AdPosition::position,     #P},
        OFFROAD_BANNER_PLACEMENTS(OFFROAD_PLACEMENT_ROW, OFFROAD_PLACEMENT_ROW)
#undef OFFROAD_PLACEMENT_ROW
    }};
    return table;
}

std::string AdsManager::next_banner_id() {
    if (ShowTestAds) return platform::test_ad_units::banner;
    std::string id = platform::test_ad_units::banner;
    // An empty entry yields the test id but still uses up its turn. With three entries bannerInc
    // runs 0, 1, 2, 0; with an empty list it goes to 1 and straight back to 0. Test mode returns
    // earlier and leaves the rotation where it was.
    if (bannerInc < admobBannerIds.size() && !admobBannerIds[bannerInc].empty()) id = admobBannerIds[bannerInc];
    ++bannerInc;
    if (bannerInc >= admobBannerIds.size()) bannerInc = 0;
    return id;
}

std::shared_ptr<platform::BannerView> AdsManager::request_banner(std::shared_ptr<platform::BannerView> view,
                                                                 platform::AdSize size,
                                                                 platform::AdPosition position,
                                                                 const platform::AdRequest& request) {
    // With the gate closed the old view is left alone and the caller gets null. show_placement
    // tests the gate before calling, so that null does not replace the view in its field.
    if (gate_closed()) return nullptr;
    if (view) view->destroy();
    const std::string id = next_banner_id();
    std::shared_ptr<platform::BannerView> fresh = sdk().create_banner(id, size, position);
    fresh->load(request);
    ListenToAdEvents(fresh);
    return fresh;
}

std::shared_ptr<platform::BannerView> AdsManager::showAdmobBanner(std::shared_ptr<platform::BannerView> view,
                                                                  platform::AdSize size,
                                                                  platform::AdPosition position) {
    return request_banner(std::move(view), size, position, CreateAdRequest());
}

std::shared_ptr<platform::BannerView> AdsManager::ShowAdmobBannerCollapsible(
    std::shared_ptr<platform::BannerView> view, platform::AdSize size, platform::AdPosition position) {
    platform::AdRequest request = CreateAdRequest();
    // Positions other than top and bottom get no extra, so their request is the same as the one
    // showAdmobBanner makes.
    if (position == platform::AdPosition::Top)
        request.extras["collapsible"] = "top";
    else if (position == platform::AdPosition::Bottom)
        request.extras["collapsible"] = "bottom";
    return request_banner(std::move(view), size, position, request);
}

void AdsManager::ListenToAdEvents(const std::shared_ptr<platform::BannerView>& view) {
    engine::Ref<AdsManager> self(this);
    // A weak handle: the events must not keep a destroyed view alive, and the view must not keep
    // itself alive through its own handlers.
    std::weak_ptr<platform::BannerView> weak = view;
    view->on_loaded = [self, weak] {
        if (AdsManager* m = self.get())
            if (auto v = weak.lock()) m->changeBannerBools(v, true);
    };
    view->on_load_failed = [self, weak](const platform::AdError&) {
        if (AdsManager* m = self.get())
            if (auto v = weak.lock()) m->changeBannerBools(v, false);
    };
}

// Matches by pointer, so a late event from a view that has since been replaced finds no placement
// and changes nothing. Success sets both flags; failure clears both, which makes the next show
// request a new view.
void AdsManager::changeBannerBools(const std::shared_ptr<platform::BannerView>& view, bool state) {
    // Field order covers both chains: standard, rectangle and full-width adaptive first, then
    // custom-width adaptive and smart.
    for (const Placement& p : placements())
        if (this->*p.view && this->*p.view == view) {
            this->*p.showing = state;
            this->*p.loaded = state;
            return;
        }
}

void AdsManager::show_placement(BannerPlacement placement) {
    if (gate_closed()) return;
    const Placement& p = placements()[static_cast<size_t>(placement)];
    // Not loaded covers first use, a failed load and a load still pending; in each case a view
    // already in the field is destroyed and replaced. The showing flag is not set on this path but
    // by changeBannerBools when the load succeeds.
    if (!(this->*p.loaded)) {
        this->*p.view = showAdmobBanner(this->*p.view, p.size, p.position);
    } else if (this->*p.view) {
        (this->*p.view)->show();
        this->*p.showing = true;
    }
}

void AdsManager::hide_group(platform::AdPosition position) {
    for (const Placement& p : placements()) {
        if (p.position != position) continue;
        if (this->*p.view) (this->*p.view)->hide();
        // The loaded flag stays as it is, so the next show of a loaded placement brings the same
        // view back without using another unit id.
        this->*p.showing = false;
    }
}

void AdsManager::hideAdMobBanner(const std::shared_ptr<platform::BannerView>& view) {
    if (view) view->hide();
}

#define OFFROAD_GROUP_HIDE(position, hide)                                                                         \
    void AdsManager::hide() { hide_group(platform::AdPosition::position); }
// Each list entry becomes one hide method, and hideAllAdmobBanners expands the same list, so the
// two cannot drift apart.
OFFROAD_BANNER_HIDE_GROUPS(OFFROAD_GROUP_HIDE)
#undef OFFROAD_GROUP_HIDE

void AdsManager::hideAllAdmobBanners() {
#define OFFROAD_GROUP_HIDE_CALL(position, hide) hide();
    OFFROAD_BANNER_HIDE_GROUPS(OFFROAD_GROUP_HIDE_CALL)
#undef OFFROAD_GROUP_HIDE_CALL
}

void AdsManager::HideBannersForAppOpenAd() {
    if (gate_closed()) return;
    for (int index : app_open_order) {
        const Placement& p = placements()[static_cast<size_t>(index)];
        // The showing flag is kept on purpose as the record of what to restore. A banner whose
        // group is hidden while the app-open ad is up loses its flag and stays hidden afterwards.
        if (this->*p.view && this->*p.showing) (this->*p.view)->hide();
    }
}

void AdsManager::ShowBannersForAppOpenAd() {
    if (gate_closed()) return;
    for (int index : app_open_order) {
        const Placement& p = placements()[static_cast<size_t>(index)];
        if (this->*p.view && this->*p.showing) (this->*p.view)->show();
    }
}

#define OFFROAD_PLACEMENT_SHOW(P, size, position, rank, show)                                                      \
    void AdsManager::show() { show_placement(BannerPlacement::P); }
// The list's second argument skips the placement that has no show method of its own; it still has
// its row in the table.
OFFROAD_BANNER_PLACEMENTS(OFFROAD_PLACEMENT_SHOW, OFFROAD_LIST_SKIP)
#undef OFFROAD_PLACEMENT_SHOW

} // namespace ads
