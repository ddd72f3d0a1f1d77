// The local ad network's command-line settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// A program name goes in front, as in a real argv. The pointers are taken only after that insert,
// which may move the strings, and stay good until parse_options returns because `words` outlives
// the call.
offroad::Options parse(std::vector<std::string> words) {
    words.insert(words.begin(), "offroad");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return offroad::parse_options(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(AdOptions, DefaultsServeEveryRequestAtOnce) {
    const offroad::Options o = parse({});
    EXPECT_EQ(o.ad_fill, 1.0);
    EXPECT_EQ(o.ad_latency, 0.0);
    EXPECT_FALSE(o.ad_fail_show);
    EXPECT_FALSE(o.consent_required.has_value()) << "asked until answered";
}

TEST(AdOptions, SettingsAreReadAndNonsenseIsRefused) {
    const offroad::Options o =
        parse({"--ad-fill", "0.25", "--ad-latency=1.5", "--ad-fail-show", "--consent-required", "no"});
    EXPECT_EQ(o.ad_fill, 0.25);
    EXPECT_EQ(o.ad_latency, 1.5);
    EXPECT_TRUE(o.ad_fail_show);
    EXPECT_EQ(o.consent_required, false);
    EXPECT_EQ(parse({"--consent-required", "yes"}).consent_required, true);
    // Each list breaks one rule: a fill above 1, a fill below 0, a latency that is no number, an
    // answer other than yes or no, and a missing value. The last has a single item, hence the size
    // check before bad[1].
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--ad-fill", "1.5"},
                                                {"--ad-fill", "-0.1"},
                                                {"--ad-latency", "soon"},
                                                {"--consent-required", "maybe"},
                                                {"--ad-fill"}})
        EXPECT_THROW(parse(bad), offroad::UsageError) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
}
