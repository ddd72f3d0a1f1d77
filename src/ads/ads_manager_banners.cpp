#include "ads/ads_manager.h"

#include "platform/test_ad_units.h"

namespace ads {

namespace {
/// Width of the custom-width adaptive placements.
constexpr int custom_width = 500;

// Placement numbers in field order, for the groups below.
enum : int {
    Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center,
    RectangleTop, RectangleBottom, RectangleTopLeft, RectangleTopRight, RectangleBottomLeft, RectangleBottomRight,
    RectangleCenter, FullAdaptiveCentre, FullAdaptiveTop, FullAdaptiveBottom, CustomWidthAdaptiveCentre,
    CustomWidthAdaptiveTop, CustomWidthAdaptiveTopLeft, CustomWidthAdaptiveTopRight, CustomWidthAdaptiveBottom,
    CustomWidthAdaptiveBottomLeft, CustomWidthAdaptiveBottomRight, SmartTop, SmartBottom
};

// The order the app-open ad hides and restores banners in.
constexpr int app_open_order[] = {
    Top, TopLeft, TopRight, Center, Bottom, BottomLeft, BottomRight,
    RectangleTop, RectangleTopLeft, RectangleTopRight, RectangleCenter, RectangleBottom, RectangleBottomLeft,
    RectangleBottomRight, FullAdaptiveTop, FullAdaptiveBottom, FullAdaptiveCentre,
    CustomWidthAdaptiveTop, CustomWidthAdaptiveTopLeft, CustomWidthAdaptiveTopRight, CustomWidthAdaptiveCentre,
    CustomWidthAdaptiveBottom, CustomWidthAdaptiveBottomLeft, CustomWidthAdaptiveBottomRight, SmartBottom, SmartTop};
} // namespace

const std::array<AdsManager::Placement, 26>& AdsManager::placements() {
    static const std::array<Placement, 26> table{{
    {&AdsManager::bannerViewTop, &AdsManager::bannerViewTopLoaded, &AdsManager::bannerViewTopShowing, platform::AdSize::banner(),
     platform::AdPosition::Top},
    {&AdsManager::bannerViewBottom, &AdsManager::bannerViewBottomLoaded, &AdsManager::bannerViewBottomShowing, platform::AdSize::banner(),
     platform::AdPosition::Bottom},
    {&AdsManager::bannerViewTopLeft, &AdsManager::bannerViewTopLeftLoaded, &AdsManager::bannerViewTopLeftShowing, platform::AdSize::banner(),
     platform::AdPosition::TopLeft},
    {&AdsManager::bannerViewTopRight, &AdsManager::bannerViewTopRightLoaded, &AdsManager::bannerViewTopRightShowing, platform::AdSize::banner(),
     platform::AdPosition::TopRight},
    {&AdsManager::bannerViewBottomLeft, &AdsManager::bannerViewBottomLeftLoaded, &AdsManager::bannerViewBottomLeftShowing, platform::AdSize::banner(),
     platform::AdPosition::BottomLeft},
    {&AdsManager::bannerViewBottomRight, &AdsManager::bannerViewBottomRightLoaded, &AdsManager::bannerViewBottomRightShowing, platform::AdSize::banner(),
     platform::AdPosition::BottomRight},
    {&AdsManager::bannerViewCenter, &AdsManager::bannerViewCenterLoaded, &AdsManager::bannerViewCenterShowing, platform::AdSize::banner(),
     platform::AdPosition::Center},
    {&AdsManager::bannerViewRectangleTop, &AdsManager::bannerViewRectangleTopLoaded, &AdsManager::bannerViewRectangleTopShowing, platform::AdSize::medium_rectangle(),
     platform::AdPosition::Top},
    {&AdsManager::bannerViewRectangleBottom, &AdsManager::bannerViewRectangleBottomLoaded, &AdsManager::bannerViewRectangleBottomShowing, platform::AdSize::medium_rectangle(),
     platform::AdPosition::Bottom},
    {&AdsManager::bannerViewRectangleTopLeft, &AdsManager::bannerViewRectangleTopLeftLoaded, &AdsManager::bannerViewRectangleTopLeftShowing, platform::AdSize::medium_rectangle(),
     platform::AdPosition::TopLeft},
    {&AdsManager::bannerViewRectangleTopRight, &AdsManager::bannerViewRectangleTopRightLoaded, &AdsManager::bannerViewRectangleTopRightShowing, platform::AdSize::medium_rectangle(),
     platform::AdPosition::TopRight},
    {&AdsManager::bannerViewRectangleBottomLeft, &AdsManager::bannerViewRectangleBottomLeftLoaded, &AdsManager::bannerViewRectangleBottomLeftShowing, platform::AdSize::medium_rectangle(),
     platform::AdPosition::BottomLeft},
    {&AdsManager::bannerViewRectangleBottomRight, &AdsManager::bannerViewRectangleBottomRightLoaded, &AdsManager::bannerViewRectangleBottomRightShowing, platform::AdSize::medium_rectangle(),
     platform::AdPosition::BottomRight},
    {&AdsManager::bannerViewRectangleCenter, &AdsManager::bannerViewRectangleCenterLoaded, &AdsManager::bannerViewRectangleCenterShowing, platform::AdSize::medium_rectangle(),
     platform::AdPosition::Center},
    {&AdsManager::bannerViewFullAdaptiveCentre, &AdsManager::bannerViewFullAdaptiveCentreLoaded, &AdsManager::bannerViewFullAdaptiveCentreShowing, platform::AdSize::anchored_adaptive(platform::AdSize::full_width),
     platform::AdPosition::Center},
    {&AdsManager::bannerViewFullAdaptiveTop, &AdsManager::bannerViewFullAdaptiveTopLoaded, &AdsManager::bannerViewFullAdaptiveTopShowing, platform::AdSize::anchored_adaptive(platform::AdSize::full_width),
     platform::AdPosition::Top},
    {&AdsManager::bannerViewFullAdaptiveBottom, &AdsManager::bannerViewFullAdaptiveBottomLoaded, &AdsManager::bannerViewFullAdaptiveBottomShowing, platform::AdSize::anchored_adaptive(platform::AdSize::full_width),
     platform::AdPosition::Bottom},
    {&AdsManager::bannerViewCustomWidthAdaptiveCentre, &AdsManager::bannerViewCustomWidthAdaptiveCentreLoaded, &AdsManager::bannerViewCustomWidthAdaptiveCentreShowing, platform::AdSize::anchored_adaptive(custom_width),
     platform::AdPosition::Center},
    {&AdsManager::bannerViewCustomWidthAdaptiveTop, &AdsManager::bannerViewCustomWidthAdaptiveTopLoaded, &AdsManager::bannerViewCustomWidthAdaptiveTopShowing, platform::AdSize::anchored_adaptive(custom_width),
     platform::AdPosition::Top},
    {&AdsManager::bannerViewCustomWidthAdaptiveTopLeft, &AdsManager::bannerViewCustomWidthAdaptiveTopLeftLoaded, &AdsManager::bannerViewCustomWidthAdaptiveTopLeftShowing, platform::AdSize::anchored_adaptive(custom_width),
     platform::AdPosition::TopLeft},
    {&AdsManager::bannerViewCustomWidthAdaptiveTopRight, &AdsManager::bannerViewCustomWidthAdaptiveTopRightLoaded, &AdsManager::bannerViewCustomWidthAdaptiveTopRightShowing, platform::AdSize::anchored_adaptive(custom_width),
     platform::AdPosition::TopRight},
    {&AdsManager::bannerViewCustomWidthAdaptiveBottom, &AdsManager::bannerViewCustomWidthAdaptiveBottomLoaded, &AdsManager::bannerViewCustomWidthAdaptiveBottomShowing, platform::AdSize::anchored_adaptive(custom_width),
     platform::AdPosition::Bottom},
    {&AdsManager::bannerViewCustomWidthAdaptiveBottomLeft, &AdsManager::bannerViewCustomWidthAdaptiveBottomLeftLoaded, &AdsManager::bannerViewCustomWidthAdaptiveBottomLeftShowing, platform::AdSize::anchored_adaptive(custom_width),
     platform::AdPosition::BottomLeft},
    {&AdsManager::bannerViewCustomWidthAdaptiveBottomRight, &AdsManager::bannerViewCustomWidthAdaptiveBottomRightLoaded, &AdsManager::bannerViewCustomWidthAdaptiveBottomRightShowing, platform::AdSize::anchored_adaptive(custom_width),
     platform::AdPosition::BottomRight},
    {&AdsManager::bannerViewSmartTop, &AdsManager::bannerViewSmartTopLoaded, &AdsManager::bannerViewSmartTopShowing, platform::AdSize::smart_banner(),
     platform::AdPosition::Top},
    {&AdsManager::bannerViewSmartBottom, &AdsManager::bannerViewSmartBottomLoaded, &AdsManager::bannerViewSmartBottomShowing, platform::AdSize::smart_banner(),
     platform::AdPosition::Bottom},
    }};
    return table;
}

std::string AdsManager::next_banner_id() {
    if (ShowTestAds) return platform::test_ad_units::banner;
    std::string id = platform::test_ad_units::banner;
    if (bannerInc < admobBannerIds.size() && !admobBannerIds[bannerInc].empty()) id = admobBannerIds[bannerInc];
    ++bannerInc;
    if (bannerInc >= admobBannerIds.size()) bannerInc = 0;
    return id;
}

std::shared_ptr<platform::BannerView> AdsManager::request_banner(std::shared_ptr<platform::BannerView> view,
                                                                 platform::AdSize size, platform::AdPosition position,
                                                                 const platform::AdRequest& request) {
    if (gate_closed()) return nullptr;
    if (view) view->destroy();
    const std::string id = next_banner_id();
    std::shared_ptr<platform::BannerView> fresh = sdk().create_banner(id, size, position);
    fresh->load(request);
    ListenToAdEvents(fresh);
    return fresh;
}

std::shared_ptr<platform::BannerView> AdsManager::showAdmobBanner(std::shared_ptr<platform::BannerView> view,
                                                                  platform::AdSize size, platform::AdPosition position) {
    return request_banner(std::move(view), size, position, CreateAdRequest());
}

std::shared_ptr<platform::BannerView> AdsManager::ShowAdmobBannerCollapsible(std::shared_ptr<platform::BannerView> view,
                                                                             platform::AdSize size,
                                                                             platform::AdPosition position) {
    platform::AdRequest request = CreateAdRequest();
    if (position == platform::AdPosition::Top) request.extras["collapsible"] = "top";
    else if (position == platform::AdPosition::Bottom) request.extras["collapsible"] = "bottom";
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

void AdsManager::show_placement(int index) {
    if (gate_closed()) return;
    const Placement& p = placements()[static_cast<size_t>(index)];
    if (!(this->*p.loaded)) {
        this->*p.view = showAdmobBanner(this->*p.view, p.size, p.position);
    } else if (this->*p.view) {
        (this->*p.view)->show();
        this->*p.showing = true;
    }
}

void AdsManager::hide_group(std::initializer_list<int> group) {
    for (int index : group) {
        const Placement& p = placements()[static_cast<size_t>(index)];
        if (this->*p.view) (this->*p.view)->hide();
        this->*p.showing = false;
    }
}

void AdsManager::hideAdMobBanner(const std::shared_ptr<platform::BannerView>& view) {
    if (view) view->hide();
}

void AdsManager::hideAdmobTopBanner() {
    hide_group({Top, RectangleTop, FullAdaptiveTop, CustomWidthAdaptiveTop, SmartTop});
}
void AdsManager::hideAdmobBottomBanner() {
    hide_group({Bottom, RectangleBottom, FullAdaptiveBottom, CustomWidthAdaptiveBottom, SmartBottom});
}
void AdsManager::hideAdmobBottomLeftBanner() { hide_group({BottomLeft, RectangleBottomLeft, CustomWidthAdaptiveBottomLeft}); }
void AdsManager::hideAdmobBottomRightBanner() {
    hide_group({BottomRight, RectangleBottomRight, CustomWidthAdaptiveBottomRight});
}
void AdsManager::hideAdmobCenterBanner() {
    hide_group({Center, RectangleCenter, FullAdaptiveCentre, CustomWidthAdaptiveCentre});
}
void AdsManager::hideAdmobTopLeftBanner() { hide_group({TopLeft, RectangleTopLeft, CustomWidthAdaptiveTopLeft}); }
void AdsManager::hideAdmobTopRightBanner() { hide_group({TopRight, RectangleTopRight, CustomWidthAdaptiveTopRight}); }

void AdsManager::hideAllAdmobBanners() {
    hideAdmobTopBanner();
    hideAdmobBottomBanner();
    hideAdmobBottomLeftBanner();
    hideAdmobBottomRightBanner();
    hideAdmobCenterBanner();
    hideAdmobTopLeftBanner();
    hideAdmobTopRightBanner();
}

void AdsManager::HideBannersForAppOpenAd() {
    if (gate_closed()) return;
    for (int index : app_open_order) {
        const Placement& p = placements()[static_cast<size_t>(index)];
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

void AdsManager::showAdMobBannerTop() { show_placement(0); }
void AdsManager::showAdMobBannerBottom() { show_placement(1); }
void AdsManager::showAdMobBannerTopLeft() { show_placement(2); }
void AdsManager::showAdMobBannerTopRight() { show_placement(3); }
void AdsManager::showAdMobBannerBottomLeft() { show_placement(4); }
void AdsManager::showAdMobBannerBottomRight() { show_placement(5); }
void AdsManager::showAdMobBannerCenter() { show_placement(6); }
void AdsManager::showAdMobRectangleBannerTop() { show_placement(7); }
void AdsManager::showAdMobRectangleBannerBottom() { show_placement(8); }
void AdsManager::showAdMobRectangleBannerTopLeft() { show_placement(9); }
void AdsManager::showAdMobRectangleBannerTopRight() { show_placement(10); }
void AdsManager::showAdMobRectangleBannerBottomLeft() { show_placement(11); }
void AdsManager::showAdMobRectangleBannerBottomRight() { show_placement(12); }
void AdsManager::showAdMobRectangleBannerCenter() { show_placement(13); }
void AdsManager::showAdmobAdpativeBannerCenter() { show_placement(14); }
void AdsManager::showAdmobAdpativeBannerTop() { show_placement(15); }
void AdsManager::showAdmobAdpativeBannerBottom() { show_placement(16); }
void AdsManager::showAdmobAdpativeBannerTopCustomWidth() { show_placement(18); }
void AdsManager::showAdmobAdpativeBannerTopLeftCustomWidth() { show_placement(19); }
void AdsManager::showAdmobAdpativeBannerTopRightCustomWidth() { show_placement(20); }
void AdsManager::showAdmobAdpativeBannerBottomCustomWidth() { show_placement(21); }
void AdsManager::showAdmobAdpativeBannerBottomLeftCustomWidth() { show_placement(22); }
void AdsManager::showAdmobAdpativeBannerBottomRightCustomWidth() { show_placement(23); }
void AdsManager::showAdmobSmartBannerTop() { show_placement(24); }
void AdsManager::showAdmobSmartBannerBottom() { show_placement(25); }

} // namespace ads
