#pragma once

// The ad service's banner placements, hide groups and interstitial slots, each written once. The
// service's fields, its named operations, their registration for scene data and scripts, and its
// placement table are all expanded from these lists, so a placement cannot be added to one and
// forgotten in another. Scene data, scripts and delayed calls reach them by the names formed here.

/// Every banner placement in field order. SHOWN(P, size, position, app-open rank, show operation)
/// for the 25 that screens show, UNSHOWN(P, size, position, app-open rank) for the one no screen
/// shows (it still belongs to its hide group). P names the fields bannerViewP, bannerViewPLoaded
/// and bannerViewPShowing; size is a platform::AdSize factory call and position a
/// platform::AdPosition; the rank is the placement's place in the order the app-open ad hides and
/// restores banners in (standard, rectangle, full-width adaptive, custom-width adaptive, smart,
/// each family in its own order).
#define OFFROAD_BANNER_PLACEMENTS(SHOWN, UNSHOWN)                                                                  \
    SHOWN(Top, banner(), Top, 0, showAdMobBannerTop)                                                               \
    SHOWN(Bottom, banner(), Bottom, 4, showAdMobBannerBottom)                                                      \
    SHOWN(TopLeft, banner(), TopLeft, 1, showAdMobBannerTopLeft)                                                   \
    SHOWN(TopRight, banner(), TopRight, 2, showAdMobBannerTopRight)                                                \
    SHOWN(BottomLeft, banner(), BottomLeft, 5, showAdMobBannerBottomLeft)                                          \
    SHOWN(BottomRight, banner(), BottomRight, 6, showAdMobBannerBottomRight)                                       \
    SHOWN(Center, banner(), Center, 3, showAdMobBannerCenter)                                                      \
    SHOWN(RectangleTop, medium_rectangle(), Top, 7, showAdMobRectangleBannerTop)                                   \
    SHOWN(RectangleBottom, medium_rectangle(), Bottom, 11, showAdMobRectangleBannerBottom)                         \
    SHOWN(RectangleTopLeft, medium_rectangle(), TopLeft, 8, showAdMobRectangleBannerTopLeft)                       \
    SHOWN(RectangleTopRight, medium_rectangle(), TopRight, 9, showAdMobRectangleBannerTopRight)                    \
    SHOWN(RectangleBottomLeft, medium_rectangle(), BottomLeft, 12, showAdMobRectangleBannerBottomLeft)             \
    SHOWN(RectangleBottomRight, medium_rectangle(), BottomRight, 13, showAdMobRectangleBannerBottomRight)          \
    SHOWN(RectangleCenter, medium_rectangle(), Center, 10, showAdMobRectangleBannerCenter)                         \
    SHOWN(FullAdaptiveCentre, anchored_adaptive(platform::AdSize::full_width), Center, 16,                         \
          showAdmobAdpativeBannerCenter)                                                                           \
    SHOWN(FullAdaptiveTop, anchored_adaptive(platform::AdSize::full_width), Top, 14, showAdmobAdpativeBannerTop)   \
    SHOWN(FullAdaptiveBottom, anchored_adaptive(platform::AdSize::full_width), Bottom, 15,                         \
          showAdmobAdpativeBannerBottom)                                                                           \
    UNSHOWN(CustomWidthAdaptiveCentre, anchored_adaptive(ads::custom_adaptive_width), Center, 20)                  \
    SHOWN(CustomWidthAdaptiveTop, anchored_adaptive(ads::custom_adaptive_width), Top, 17,                          \
          showAdmobAdpativeBannerTopCustomWidth)                                                                   \
    SHOWN(CustomWidthAdaptiveTopLeft, anchored_adaptive(ads::custom_adaptive_width), TopLeft, 18,                  \
          showAdmobAdpativeBannerTopLeftCustomWidth)                                                               \
    SHOWN(CustomWidthAdaptiveTopRight, anchored_adaptive(ads::custom_adaptive_width), TopRight, 19,                \
          showAdmobAdpativeBannerTopRightCustomWidth)                                                              \
    SHOWN(CustomWidthAdaptiveBottom, anchored_adaptive(ads::custom_adaptive_width), Bottom, 21,                    \
          showAdmobAdpativeBannerBottomCustomWidth)                                                                \
    SHOWN(CustomWidthAdaptiveBottomLeft, anchored_adaptive(ads::custom_adaptive_width), BottomLeft, 22,            \
          showAdmobAdpativeBannerBottomLeftCustomWidth)                                                            \
    SHOWN(CustomWidthAdaptiveBottomRight, anchored_adaptive(ads::custom_adaptive_width), BottomRight, 23,          \
          showAdmobAdpativeBannerBottomRightCustomWidth)                                                           \
    SHOWN(SmartTop, smart_banner(), Top, 25, showAdmobSmartBannerTop)                                              \
    SHOWN(SmartBottom, smart_banner(), Bottom, 24, showAdmobSmartBannerBottom)

/// The hide operations, one per screen position, in the order hideAllAdmobBanners runs them:
/// X(position, operation). Each hides the placements at that position, in field order.
#define OFFROAD_BANNER_HIDE_GROUPS(X)                                                                              \
    X(Top, hideAdmobTopBanner)                                                                                     \
    X(Bottom, hideAdmobBottomBanner)                                                                               \
    X(BottomLeft, hideAdmobBottomLeftBanner)                                                                       \
    X(BottomRight, hideAdmobBottomRightBanner)                                                                     \
    X(Center, hideAdmobCenterBanner)                                                                               \
    X(TopLeft, hideAdmobTopLeftBanner)                                                                             \
    X(TopRight, hideAdmobTopRightBanner)

/// The interstitial slots: X(k, delay). Slot k is the field interstitialAdk with the operations
/// showAdmobInterk, loadAdMobInterstitalk (a delayed call, scheduled `delay` seconds after
/// the SDK is ready and after every interstitial show), loadInterstitialAdCustomk and
/// RegisterInterEventsk.
#define OFFROAD_INTERSTITIAL_SLOTS(X)                                                                              \
    X(0, 0.5)                                                                                                      \
    X(1, 1.0)                                                                                                      \
    X(2, 1.5)                                                                                                      \
    X(3, 2.0)                                                                                                      \
    X(4, 2.5)

/// Expands to nothing: for the rows a use of a list leaves out.
#define OFFROAD_LIST_SKIP(...)
/// Expands to `+ 1`: counts the rows of a list.
#define OFFROAD_LIST_COUNT(...) +1

namespace ads {

/// Width of the custom-width adaptive placements.
inline constexpr int custom_adaptive_width = 500;
/// How many banner placements the service keeps.
inline constexpr int banner_placement_count = 0 OFFROAD_BANNER_PLACEMENTS(OFFROAD_LIST_COUNT, OFFROAD_LIST_COUNT);
/// How many interstitial slots the service keeps.
inline constexpr int interstitial_slot_count = 0 OFFROAD_INTERSTITIAL_SLOTS(OFFROAD_LIST_COUNT);

/// A placement's number: its place in field order.
enum class BannerPlacement : int {
#define OFFROAD_PLACEMENT_ENUMERATOR(P, ...) P,
    OFFROAD_BANNER_PLACEMENTS(OFFROAD_PLACEMENT_ENUMERATOR, OFFROAD_PLACEMENT_ENUMERATOR)
#undef OFFROAD_PLACEMENT_ENUMERATOR
};

} // namespace ads
