// The kept answer of LiveLookup against a fresh walk of the scene, through each change of the
// live set a game makes: a level switched on and off, a component disabled, an object destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/live_lookup.h"
#include "recorder.h"

using contract::Recorder;
using contract::Sidekick;
using LiveLookupTest = contract::ContractTest;

TEST_F(LiveLookupTest, AnswersAsTheWalkDoesAfterEveryChangeOfTheLiveSet) {
    // Two levels, each with a Sidekick (the type looked for) behind a plain Recorder.
    engine::GameObject& level0 = object("Level0");
    engine::GameObject& level1 = object("Level1");
    recorder(level0);
    Sidekick& first = recorder<Sidekick>(level0);
    recorder(level1);
    Sidekick& second = recorder<Sidekick>(level1);
    level0.set_active(false);
    level1.set_active(false);
    engine::LiveLookup<Sidekick> lookup;

    struct Step {
        std::string what;
        std::function<void()> change;
        Sidekick* expected;
    };
    const std::vector<Step> steps = {
        {"nothing live", [] {}, nullptr},
        {"the first level on", [&] { level0.set_active(true); }, &first},
        {"the second level on too: the first stays first", [&] { level1.set_active(true); }, &first},
        {"the first level off", [&] { level0.set_active(false); }, &second},
        {"the first level back: ahead in load order", [&] { level0.set_active(true); }, &first},
        {"its Sidekick disabled", [&] { first.set_enabled(false); }, &second},
        {"the second level destroyed", [&] { world.destroy(level1); }, nullptr},
        {"the first Sidekick enabled again", [&] { first.set_enabled(true); }, &first},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frames(1);
        EXPECT_EQ(lookup.get(world), step.expected);
        EXPECT_EQ(lookup.get(world), world.find_component<Sidekick>());
    }
}
