// Banner placements: requests and id rotation, the loaded and showing flags, the hide groups.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads_world.h"

using ads::AdsManager;
using ads_test::AdsWorld;
using ads_test::started_service;

namespace {

/// Every placement's field suffix, in field order.
std::vector<std::string> placement_names() {
    std::vector<std::string> out;
    for (const AdsManager::Placement& p : AdsManager::placements()) out.push_back(p.name);
    return out;
}

/// The placements whose showing flag is set.
std::set<std::string> showing(AdsManager& m) {
    std::set<std::string> out;
    // The bound 26 is the length of the placement table and has to follow it: a placement added
    // past that index would be missed by the set returned here, and the tests comparing against it
    // would judge an incomplete picture.
    for (size_t k = 0; k < 26; ++k)
        if (m.*AdsManager::placements()[k].showing) out.insert(AdsManager::placements()[k].name);
    return out;
}

} // namespace

// Three banner ids are configured and four shows follow, so the index runs 0, 1, 2 and wraps: the
// fourth request uses banner-a again and leaves bannerInc at 1. All placements share this one
// index, whichever show operation asks.
TEST(BannerPlacements, IdsTakenInTurnAndEmptyListUsesTheTestId) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    // Start-up may already have requested units, so the comparison begins at this offset instead
    // of assuming an empty list.
    const size_t first = w.network().requested_units().size();
    m.showAdMobBannerTop();
    m.showAdMobBannerBottom();
    m.showAdMobRectangleBannerCenter();
    m.showAdmobSmartBannerTop();
    // Held by reference because the checks on units.back() further down must see requests made
    // after this line.
    const auto& units = w.network().requested_units();
    ASSERT_EQ(units.size(), first + 4);
    EXPECT_EQ(std::vector<std::string>(units.begin() + first, units.end()),
              (std::vector<std::string>{"banner-a", "banner-b", "banner-c", "banner-a"}));
    EXPECT_EQ(m.bannerInc, 1);

    // With no ids at all there is nothing to index, so the request has to fall back to the banner
    // test unit.
    m.admobBannerIds = {};
    m.bannerInc = 0;
    m.showAdMobBannerTopLeft();
    EXPECT_EQ(units.back(), platform::test_ad_units::banner);
    m.admobBannerIds = {"banner-a", ""};
    // Index 1 points at the empty entry. The request uses the test id, yet the index still moves
    // on: 1 + 1 wraps to 0 in a list of two.
    m.bannerInc = 1;
    m.showAdMobBannerTopRight();
    EXPECT_EQ(units.back(), platform::test_ad_units::banner) << "an empty entry falls back to the test id";
    EXPECT_EQ(m.bannerInc, 0);
}

// A show only sends the request; the flags follow when the network answers, one frame later.
// Hiding then clears the showing flag but leaves the loaded one, and that is what lets the next
// show bring the old view back without a new request.
TEST(BannerPlacements, LoadSetsBothFlagsAndAShowAfterHideReusesTheView) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    m.showAdMobBannerTopRight();
    EXPECT_FALSE(m.bannerViewTopRightLoaded) << "requested, not answered yet";
    w.frames(1);
    EXPECT_TRUE(m.bannerViewTopRightLoaded);
    EXPECT_TRUE(m.bannerViewTopRightShowing);
    EXPECT_TRUE(AdsWorld::drawn(m.bannerViewTopRight));
    // This copy of the handle lets the test check later that the second show kept the same view
    // and did not build another.
    auto view = m.bannerViewTopRight;
    m.hideAdmobTopRightBanner();
    EXPECT_TRUE(m.bannerViewTopRightLoaded) << "hiding keeps the ad";
    EXPECT_FALSE(m.bannerViewTopRightShowing);
    EXPECT_FALSE(AdsWorld::drawn(view));
    // Counted after the hide, so an unchanged total proves that the second show asked the network
    // for nothing.
    const size_t requests = w.network().requested_units().size();
    m.showAdMobBannerTopRight();
    EXPECT_EQ(m.bannerViewTopRight, view);
    EXPECT_EQ(w.network().requested_units().size(), requests);
    EXPECT_TRUE(m.bannerViewTopRightShowing);
    EXPECT_TRUE(AdsWorld::drawn(view));
}

// Reuse depends on the loaded flag, which is still false until the answer arrives. A second show
// in the same frame therefore replaces the view and spends another id, taking bannerInc from 0 to
// 2.
TEST(BannerPlacements, ShowingTwiceBeforeTheAnswerRequestsTwice) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    m.showAdMobBannerBottom();
    auto first = m.bannerViewBottom;
    m.showAdMobBannerBottom();
    EXPECT_NE(m.bannerViewBottom, first);
    EXPECT_EQ(m.bannerInc, 2);
    // The frame in which the outstanding answers arrive. The replaced view must not appear then,
    // or two banners would sit in one place.
    w.frames(1);
    EXPECT_FALSE(AdsWorld::drawn(first)) << "the first view was destroyed";
    EXPECT_TRUE(AdsWorld::drawn(m.bannerViewBottom));
    EXPECT_EQ(w.overlay().banners_on_screen, 1);
}

TEST(BannerPlacements, FailedLoadDropsTheFlagsAndTheNextShowAsksAfreshWithTheNextId) {
    // A fill rate of 0.0 makes each load fail.
    AdsWorld w(ads_test::Net().fill(0.0));
    AdsManager& m = started_service(w);
    // Set by hand, because the flag would otherwise be false already and the check after the
    // failure could not tell whether it had been cleared.
    m.bannerViewCenterShowing = true;
    m.showAdMobBannerCenter();
    w.frames(1);
    EXPECT_FALSE(m.bannerViewCenterLoaded);
    EXPECT_FALSE(m.bannerViewCenterShowing);
    auto failed = m.bannerViewCenter;
    m.showAdMobBannerCenter();
    EXPECT_NE(m.bannerViewCenter, failed);
    // The first attempt took banner-a; a failure does not give the id back, so the retry moves on
    // to banner-b.
    EXPECT_EQ(w.network().requested_units().back(), "banner-b");
    EXPECT_EQ(w.errors(), 0u) << "a failed banner is silent";
}

TEST(BannerPlacements, EachShowOperationServesItsOwnPlacement) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    // Every placement but the custom-width centre one has a show operation.
    for (const auto& info : engine::type_info_of<AdsManager>().methods) {
        // rfind with position 0 matches only at the start of the name, so this keeps operations
        // that begin with "show" and mention "Banner". They are found through the type
        // information, which means a newly registered one is covered without editing the test; it
        // must be callable with no arguments.
        if (info.name.rfind("show", 0) != 0 || info.name.find("Banner") == std::string::npos) continue;
        info.call(m, {});
    }
    w.frames(1);
    const std::vector<std::string> names = placement_names();
    std::set<std::string> all(names.begin(), names.end());
    all.erase("CustomWidthAdaptiveCentre");
    EXPECT_EQ(showing(m), all);
    // 26 placements less the one without a show operation. A show that filled another placement's
    // field would leave this count, or the set above, one short.
    EXPECT_EQ(w.overlay().banners_on_screen, 25);
}

TEST(BannerPlacements, HideGroupsClearTheirPlacementsOnly) {
    const std::vector<std::string> all_names = placement_names();
    const std::map<std::string, std::set<std::string>> groups = {
        {"hideAdmobTopBanner", {"Top", "RectangleTop", "FullAdaptiveTop", "CustomWidthAdaptiveTop", "SmartTop"}},
        {"hideAdmobBottomBanner",
         {"Bottom", "RectangleBottom", "FullAdaptiveBottom", "CustomWidthAdaptiveBottom", "SmartBottom"}},
        {"hideAdmobBottomLeftBanner", {"BottomLeft", "RectangleBottomLeft", "CustomWidthAdaptiveBottomLeft"}},
        {"hideAdmobBottomRightBanner", {"BottomRight", "RectangleBottomRight", "CustomWidthAdaptiveBottomRight"}},
        {"hideAdmobCenterBanner", {"Center", "RectangleCenter", "FullAdaptiveCentre", "CustomWidthAdaptiveCentre"}},
        {"hideAdmobTopLeftBanner", {"TopLeft", "RectangleTopLeft", "CustomWidthAdaptiveTopLeft"}},
        {"hideAdmobTopRightBanner", {"TopRight", "RectangleTopRight", "CustomWidthAdaptiveTopRight"}},
        {"hideAllAdmobBanners", std::set<std::string>(all_names.begin(), all_names.end())},
    };
    AdsWorld w;
    // The service is added but not started: hiding must work on flags alone, even while every view
    // is null.
    AdsManager& m = w.add_service();
    for (const auto& [op, hidden] : groups) {
        SCOPED_TRACE(op);
        // Never requested: the hide only clears flags, and needs no SDK answer.
        for (const auto& p : AdsManager::placements()) m.*p.showing = m.*p.loaded = true;
        engine::type_info_of<AdsManager>().find_method(op)->call(m, {});
        // All flags were raised just before the call, so whatever is missing from this set was
        // cleared by this operation and not by an earlier one in the loop.
        std::set<std::string> still = showing(m);
        // Compared in both directions: a placement of the group that stays up fails, and so does
        // one outside the group that goes down.
        for (const std::string& name : all_names)
            EXPECT_EQ(still.count(name) == 0, hidden.count(name) == 1) << name;
        // Hiding touches neither the loaded flags nor the view fields, so a later show can still
        // reuse a loaded ad.
        for (const auto& p : AdsManager::placements()) {
            EXPECT_TRUE(m.*p.loaded);
            EXPECT_EQ(m.*p.view, nullptr);
        }
    }
}

TEST(BannerPlacements, CollapsibleRequestsCarryTheirEdge) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    struct Case {
        platform::AdPosition position;
        const char* extra;
    };
    // Only the plain top and bottom positions name an edge to collapse towards. A corner such as
    // TopLeft has none, and its request goes out without the extra.
    for (Case c : {Case{platform::AdPosition::Top, "top"}, Case{platform::AdPosition::Bottom, "bottom"},
                   Case{platform::AdPosition::TopLeft, nullptr}}) {
        auto view = m.ShowAdmobBannerCollapsible(nullptr, platform::AdSize::banner(), c.position);
        const auto& extras = AdsWorld::banner(view)->last_request().extras;
        if (c.extra)
            EXPECT_EQ(extras.at("collapsible"), c.extra);
        else
            EXPECT_TRUE(extras.empty());
    }
    // The ordinary request at the same top position stays free of extras, so the edge comes from
    // the collapsible call and not from the position.
    EXPECT_TRUE(AdsWorld::banner(m.showAdmobBanner(nullptr, platform::AdSize::banner(), platform::AdPosition::Top))
                    ->last_request()
                    .extras.empty());
}

TEST(BannerPlacements, AViewOfNoPlacementChangesNothing) {
    AdsWorld w;
    AdsManager& m = started_service(w);
    // The returned view is kept only in this local and belongs to no placement field, so its load
    // has no flags to set.
    auto stray = m.showAdmobBanner(nullptr, platform::AdSize::banner(), platform::AdPosition::Top);
    w.frames(1);
    EXPECT_TRUE(showing(m).empty());
    // Hiding works on the view itself and takes it off the screen even though no placement matches
    // it.
    m.hideAdMobBanner(stray);
    EXPECT_FALSE(AdsWorld::drawn(stray));
}
