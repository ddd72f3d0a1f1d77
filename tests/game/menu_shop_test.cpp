// The vehicle shop: paging, ownership display, purchase, the refused purchase and its two ways
// out, the sound switch, the loader's percentage and the ways on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_world.h"
#include "engine/app/prefs.h"
#include "menu_world.h"

using main_menu_test::live;
using main_menu_test::MenuWorld;

namespace {

// Drives the vehicle shop through its button names and purchase calls, then checks what it shows
// and what it stores. The fixture keeps one world and one shop, and started() has to run before
// the helpers that read the shop pointer. Tests that need fresh stored values for each case build
// their own MenuWorld instead. Stored keys such as "Total_Cash", "gun1" and "vehicle" carry the
// state in and out, while frames let the shop start, refresh its balance and finish scene loads.
// Two tests at the end cover the percentage text and the banners without the fixture.
class ShopTest : public ::testing::Test {
  protected:
    /// The shop over three vehicles priced 0, 300 and 900, started with that much cash.
    menus::Gun_Selection& started(int cash = 100) {
        // Stored before the first frame, which is when the shop starts.
        m.prefs().set_int("Total_Cash", cash);
        shop = &main_menu_test::shop(m.world(), {0, 300, 900});
        m.frames(1);
        return *shop;
    }
    /// The indexes of the vehicles on show.
    std::vector<int> on_show() const {
        std::vector<int> out;
        // The result is in ascending index order, so comparing it with a one-element list also
        // proves that no second vehicle is visible.
        for (int i = 0; i < shop->guns.size(); ++i)
            if (live(shop->guns[i])) out.push_back(i);
        return out;
    }
    /// Whether the shown vehicle is offered for sale (buy and price tag) rather than driven (next).
    void expect_for_sale(bool for_sale) const {
        EXPECT_EQ(live(shop->buybtn), for_sale);
        EXPECT_EQ(live(shop->gunprice), for_sale);
        EXPECT_EQ(shop->nextBtn->game_object().active_self(), !for_sale);
    }
    MenuWorld m;
    menus::Gun_Selection* shop = nullptr;
};

TEST_F(ShopTest, OpensOnTheFirstVehicleOwnedWhateverVehicleHolds) {
    m.prefs().set_int("vehicle", 2);
    // Stopped time stands in for arriving from a paused level; the shop's start has to set it back
    // to 1.
    m.world().time().set_time_scale(0);
    started(250);
    EXPECT_EQ(shop->gun_index, 0);
    EXPECT_EQ(on_show(), std::vector<int>{0});
    expect_for_sale(false);
    EXPECT_EQ(shop->pricetext->text, "0");
    EXPECT_EQ(shop->total_cash->text, "250");
    EXPECT_EQ(m.world().time().time_scale(), 1.0);
    // Written behind the shop's back, with no purchase, so only a fresh read of the store can
    // change the label.
    m.prefs().set_int("Total_Cash", 1250);
    m.frames(1);
    EXPECT_EQ(shop->total_cash->text, "1250") << "the balance follows the store every frame";
}

TEST_F(ShopTest, PagingWrapsBothWaysAndShowsOwnership) {
    m.prefs().set_int("gun1", 1);
    started();
    struct Step {
        const char* button;
        int index;
        bool for_sale;
        const char* price;
    };
    // The steps build on each other, starting at index 0. The first "left" wraps to 2, and "right"
    // from 2 wraps to 0. Index 1 is owned through "gun1" and yet still shows its price of 300. The
    // last two entries differ only in letter case and must leave the shop as it is.
    const Step steps[] = {
        {"left", 2, true, "900"},  {"left", 1, false, "300"}, {"left", 0, false, "0"},  {"right", 1, false, "300"},
        {"right", 2, true, "900"}, {"right", 0, false, "0"},  {"Right", 0, false, "0"}, {"LEFT", 0, false, "0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        shop->Button_Click(s.button);
        EXPECT_EQ(shop->gun_index, s.index);
        EXPECT_EQ(on_show(), std::vector<int>{s.index});
        expect_for_sale(s.for_sale);
        EXPECT_EQ(shop->pricetext->text, s.price);
    }
}

TEST_F(ShopTest, OwnershipKeyMustReadExactlyOne) {
    for (int flag : {0, 2, -1}) {
        SCOPED_TRACE(flag);
        // A world of its own for each flag, so no case sees a key stored by another.
        MenuWorld w;
        w.prefs().set_int("gun2", flag);
        auto& s = main_menu_test::shop(w.world(), {0, 300, 900});
        w.frames(1);
        // From index 0 this wraps to index 2, the vehicle that "gun2" belongs to.
        s.Button_Click("left");
        EXPECT_TRUE(live(s.buybtn));
    }
}

TEST_F(ShopTest, PurchaseTakesExactlyThePriceOrIsRefused) {
    struct Case {
        const char* name;
        int cash;
        bool bought;
        int cash_after;
    };
    // The price in play is 300: 1250 leaves 950, 300 leaves 0, and 299 is refused with the cash
    // untouched.
    const Case cases[] = {
        {"exactly the price, leaving 0", 300, true, 0},
        {"more than the price", 1250, true, 950},
        {"one short", 299, false, 299},
        {"nothing", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        w.prefs().set_int("Total_Cash", c.cash);
        auto& s = main_menu_test::shop(w.world(), {0, 300, 900});
        w.frames(1);
        // Moves to index 1, as the first vehicle is already owned and could not be bought.
        s.Button_Click("right");
        s.UnLock_Gun();
        EXPECT_EQ(w.prefs().get_int("Total_Cash"), c.cash_after);
        EXPECT_EQ(w.prefs().get_int("gun1"), c.bought ? 1 : 0);
        EXPECT_EQ(live(s.noCashDialogue), !c.bought);
        EXPECT_EQ(live(s.guns[1]), c.bought) << "a refused purchase hides the vehicle";
        EXPECT_EQ(s.pricetext->text, c.bought ? "UnLocked" : "300");
        EXPECT_EQ(live(s.buybtn), !c.bought);
        EXPECT_EQ(live(s.gunprice), !c.bought);
        EXPECT_EQ(s.nextBtn->game_object().active_self(), c.bought);
        // The purchase changes the store at once, but the balance label follows only on the next
        // frame.
        w.frames(1);
        EXPECT_EQ(s.total_cash->text, std::to_string(c.cash_after));
    }
}

TEST_F(ShopTest, OwnedVehiclesAreNeverSoldAgain) {
    m.prefs().set_int("gun2", 1);
    started(5000);
    shop->UnLock_Gun(); // the first vehicle, owned with no key written
    shop->Button_Click("left");
    shop->UnLock_Gun();
    // 5000 would cover the 900 asked, so the unchanged balance shows that ownership stopped the
    // sale, not a lack of cash.
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 5000);
    // The first vehicle counts as owned by its position; trying to buy it must not write its key.
    EXPECT_EQ(m.prefs().get_int("gun0"), 0);
    EXPECT_EQ(shop->pricetext->text, "900");
}

TEST_F(ShopTest, RefusedPurchaseHasTwoWaysOut) {
    started(100);
    // Wraps to the vehicle priced 900, which 100 in cash cannot buy.
    shop->Button_Click("left");
    shop->UnLock_Gun();
    ASSERT_TRUE(live(shop->noCashDialogue));

    shop->Button_Click("ok");
    EXPECT_FALSE(live(shop->noCashDialogue));
    EXPECT_EQ(on_show(), std::vector<int>{2});
    expect_for_sale(true);

    // Provokes the same refusal again to try the other exit. "ok" brought the vehicle back, while
    // noCashHide() closes only the dialogue.
    shop->UnLock_Gun();
    shop->noCashHide();
    EXPECT_FALSE(live(shop->noCashDialogue));
    EXPECT_TRUE(on_show().empty()) << "closing the dialogue leaves the vehicle hidden";
    shop->Button_Click("left");
    EXPECT_EQ(on_show(), std::vector<int>{1}) << "paging brings a vehicle back";
    EXPECT_EQ(m.prefs().get_int("Total_Cash"), 100);
}

TEST_F(ShopTest, MusicSwitchSilencesTheShopAndTheStoredVolumeDoesNot) {
    struct Case {
        int music;
        float volume;
    };
    // Only 0 gives full volume; 1, 3 and -1 all silence the shop. The stored 0.3 and the earlier
    // 0.5 match neither expected result, so a volume left over from either would fail.
    for (const Case c : {Case{1, 0.0f}, Case{0, 1.0f}, Case{3, 0.0f}, Case{-1, 0.0f}}) {
        SCOPED_TRACE(c.music);
        MenuWorld w;
        w.prefs().set_int("music", c.music);
        w.prefs().set_float("soundvalue", 0.3f);
        w.world().set_listener_volume(0.5f);
        main_menu_test::shop(w.world(), {0});
        w.frames(1);
        EXPECT_FLOAT_EQ(w.world().listener_volume(), c.volume);
    }
}

TEST_F(ShopTest, NextStoresTheShownVehicleAndBackReturnsToModes) {
    m.prefs().set_int("gun2", 1);
    started();
    // Shows vehicle 2, so the stored index differs from the 0 that an unset key reads as.
    shop->Button_Click("left");
    shop->Button_Click("next");
    EXPECT_EQ(m.prefs().get_int("vehicle"), 2);
    // The button only asks for the scene; the switch shows after a frame.
    m.frames(1);
    EXPECT_EQ(m.scene(), "EpisodeSelection");

    MenuWorld w;
    auto& s = main_menu_test::shop(w.world(), {0, 300});
    w.frames(1);
    s.Button_Click("back");
    EXPECT_TRUE(live(s.Loading_Pannel));
    EXPECT_FALSE(live(s.guns[0]));
    EXPECT_EQ(w.prefs().get_int("vehicle"), 0) << "back chooses nothing";
    w.frames(1);
    EXPECT_EQ(w.scene(), "ModeSelection");
}

TEST(ShopLoader, PercentageOfNinetyHundredths) {
    struct Case {
        float progress;
        const char* text;
    };
    // Progress is divided by 0.9, clamped and cut to a whole number: 0.45 / 0.9 gives 50%, and
    // 0.8991 / 0.9 is 99.9%, shown as 99%. Values above 0.9 stay at 100% and negative ones at 0%.
    const Case cases[] = {{0.0f, "0%"},   {0.45f, "50%"}, {0.8991f, "99%"},
                          {0.9f, "100%"}, {1.0f, "100%"}, {-0.2f, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(menus::loading_percent_text(c.progress), c.text) << c.progress;
}

TEST_F(ShopTest, LoaderShowsItsPercentageUntilTheSceneSwitches) {
    started();
    // The label outlives the shop here so the last percentage can be read after the switch.
    m.world().dont_destroy_on_load(shop->loadingtext->game_object());
    const engine::Ref<engine::Text> text = shop->loadingtext;
    shop->start_routine(shop->loadsceneleve("ModeSelection"), "loadsceneleve");
    // The label is blank once the routine has started. The first frame writes "0%" with no scene
    // active yet, and the second completes the switch and leaves "100%".
    EXPECT_EQ(text->text, "");
    m.frames(1);
    EXPECT_EQ(text->text, "0%");
    EXPECT_EQ(m.scene(), "");
    m.frames(1);
    EXPECT_EQ(m.scene(), "ModeSelection");
    EXPECT_EQ(text->text, "100%");
}

TEST(ShopAds, StartHidesTopRightAndShowsTop) {
    ads_test::AdsWorld w;
    ads::AdsManager& ads = ads_test::started_service(w);
    // Puts the top-right banner up first, so that there is something for the shop's start to hide.
    ads.showAdMobBannerTopRight();
    w.seconds(1);
    ASSERT_TRUE(ads.bannerViewTopRightShowing);
    main_menu_test::shop(w.world(), {0});
    // The shop starts on the first of these frames; the rest give the banner change time to take
    // effect.
    w.seconds(1);
    EXPECT_FALSE(ads.bannerViewTopRightShowing);
    EXPECT_TRUE(ads.bannerViewTopShowing);
}

} // namespace
