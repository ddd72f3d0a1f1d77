// The consent step: the form when required, its stored answer, and failures that keep the ad
// service from starting.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/ump_manager.h"
#include "ads_world.h"
#include "engine/app/prefs.h"
#include "engine/scene/scene_manager.h"

using ads::AdsManager;
using ads_test::AdsWorld;
using ads_test::TempDir;

namespace {

/// A service configured as the start-up scene's, and the consent step next to it.
AdsManager& service_with_consent_step(AdsWorld& w) {
    // The service is configured but not initialised here; starting it is left to the consent step,
    // so any request seen in these tests means that step let it through. One interstitial id is
    // enough to show that loading began.
    AdsManager& m = w.add_service();
    m.admobInterstitialIds = {"inter-0"};
    w.world().create_object("UmpManager").add_component<ads::UmpManager>();
    return m;
}

/// A consent service whose steps fail as told.
class FailingConsent : public platform::ConsentService {
  public:
    // The flag picks the failing step: true fails the information update with "offline", false
    // lets the update succeed so that the form fails with "form broken".
    FailingConsent(std::shared_ptr<platform::MainThreadQueue> queue, bool fail_update)
        : queue_(std::move(queue)), fail_update_(fail_update) {}
    void request_consent_info_update(const platform::ConsentRequestParameters&,
                                     platform::ConsentCompletion done) override {
        // The answer is queued and not given inside the call, so the caller gets it later, when
        // the queue runs. The flag is copied into the lambda, which then needs nothing from this
        // object.
        queue_->post([done, f = fail_update_] {
            done(f ? std::optional(platform::FormError{7, "offline"}) : std::nullopt);
        });
    }
    void load_and_show_consent_form_if_required(platform::ConsentCompletion done) override {
        queue_->post([done] { done(platform::FormError{8, "form broken"}); });
    }
    // Stays true, so a missing ad request in the failure test comes from the failed step and not
    // from a refusal reported here.
    bool can_request_ads() const override { return true; }

  private:
    std::shared_ptr<platform::MainThreadQueue> queue_;
    bool fail_update_;
};

} // namespace

TEST(ConsentStep, NoFormRequiredStartsTheAdServiceAfterAQuarterSecond) {
    AdsWorld w(ads_test::Net().consent(false));
    AdsManager& m = service_with_consent_step(w);
    // 0.2 seconds is just short of the quarter-second wait. The further second covers the rest of
    // it and the first interstitial's own delay.
    w.seconds(0.2);
    EXPECT_TRUE(w.network().requested_units().empty());
    w.seconds(1.0);
    EXPECT_FALSE(w.overlay().consent_form_showing);
    EXPECT_NE(m.interstitialAd0, nullptr);
}

TEST(ConsentStep, TheAnswerIsAskedOnceAndKeptApartFromProgress) {
    // Both worlds use this directory, which stands for one device across two runs. The first world
    // lives in its own block so that it is gone before the file is read and the second starts.
    TempDir data;
    {
        AdsWorld w({}, 4096, data.path(), true);
        AdsManager& m = service_with_consent_step(w);
        w.seconds(1);
        ASSERT_TRUE(w.overlay().consent_form_showing);
        w.seconds(2);
        EXPECT_TRUE(w.network().requested_units().empty()) << "nothing before the answer";
        w.overlay().accept_consent();
        w.seconds(1);
        EXPECT_NE(m.interstitialAd0, nullptr);
        // Progress keys and the consent answer are stored apart, so accepting must leave the
        // preferences empty.
        EXPECT_TRUE(w.world().prefs().entries().empty()) << "the answer is not a progress key";
    }
    std::ifstream stored(data.path() / "consent" / "answer");
    std::string word;
    stored >> word;
    EXPECT_EQ(word, "granted");
    // The form is available in this run too; only the stored answer keeps it from showing.
    AdsWorld again({}, 4096, data.path(), true);
    AdsManager& m = service_with_consent_step(again);
    again.seconds(1);
    EXPECT_FALSE(again.overlay().consent_form_showing);
    EXPECT_NE(m.interstitialAd0, nullptr);
}

TEST(ConsentStep, DeclinedConsentMeansNoAdsThisRunOrLater) {
    TempDir data;
    {
        AdsWorld w({}, 4096, data.path(), true);
        service_with_consent_step(w);
        w.seconds(1);
        w.overlay().decline_consent();
        // Five seconds is well past the time at which an accepted run has its first interstitial,
        // so an empty request list means refusal and not waiting.
        w.seconds(5);
        EXPECT_TRUE(w.network().requested_units().empty());
    }
    AdsWorld again({}, 4096, data.path(), true);
    service_with_consent_step(again);
    again.seconds(5);
    EXPECT_FALSE(again.overlay().consent_form_showing);
    EXPECT_TRUE(again.network().requested_units().empty());
    // A refusal is an ordinary answer and logs no error, unlike a failed step.
    EXPECT_EQ(again.errors(), 0u);
}

TEST(ConsentStep, FailuresAreLoggedAndTheAdServiceStaysOff) {
    for (bool fail_update : {true, false}) {
        SCOPED_TRACE(fail_update ? "update fails" : "form fails");
        AdsWorld w;
        // Replaced before the consent step is created, so the step meets the failing service from
        // its first call.
        w.host().consent = std::make_shared<FailingConsent>(w.host().queue, fail_update);
        service_with_consent_step(w);
        w.seconds(3);
        // Exactly one error also shows that the chain stops at the first failure: the form step of
        // this service fails as well, so going on after "offline" would log a second.
        EXPECT_EQ(w.errors(), 1u);
        EXPECT_TRUE(engine::Log::get().contains(fail_update ? "offline" : "form broken"));
        EXPECT_TRUE(w.network().requested_units().empty());
    }
}

TEST(ConsentStep, FormAnsweredAfterTheStartUpSceneHasGoneStillStartsAds) {
    AdsWorld w({}, 4096, {}, true);
    ASSERT_TRUE(w.world().scenes().load_now("Splash"));
    w.seconds(1);
    ASSERT_TRUE(w.overlay().consent_form_showing) << testing::PrintToString(engine::Log::get().lines());
    // Long enough for the start-up scene to give way to the main menu while the form is still
    // unanswered. The consent callback must therefore not depend on objects of the scene that
    // asked.
    w.seconds(10);
    ASSERT_EQ(w.world().scenes().active_scene_name(), "MainMenu");
    EXPECT_TRUE(w.overlay().consent_form_showing) << "the form lives above every scene";
    w.overlay().accept_consent();
    w.seconds(1);
    // The service is reached through the static instance, since the scene created it and the test
    // holds no reference of its own.
    ASSERT_TRUE(AdsManager::instance);
    EXPECT_NE(AdsManager::instance->interstitialAd0, nullptr);
}
