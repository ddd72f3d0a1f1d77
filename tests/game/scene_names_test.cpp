// The scenes the game's components can load, held against the build list by the content check.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "backends/null/null_services.h"
#include "engine/core/world.h"
#include "engine/scene/content_check.h"

// The mission controllers' buttons and the main menu's dispatcher lead to the scenes of the game's
// table, a menu button names the scene it loads and a scene link the one it goes to: each one
// missing from the build list is named with the component that would load it.
TEST(SceneNamesCheck, GameComponentsNameEveryMissingSceneTheyLoad) {
    const std::string dir = OFFROAD_FIXTURES_DIR "/game_scene_refs";
    std::vector<std::string> errors;
    auto world = offroad::make_world(engine::make_null_services(), dir, errors);
    std::ostringstream report;
    EXPECT_EQ(engine::check_content(*world, report), 1);

    const std::string launch = dir + "/scenes/Launch.json: object ";
    const std::string jungle =
        dir + "/scenes/junglemode.json: object 'GameManager' component 'Controller_Script': ";
    std::vector<std::string> expected;
    for (const char* scene : {"Gun Selection", "ModeSelection"})
        expected.push_back(launch + "'Menu' component 'Main_Controller': its code loads scene '" + scene +
                           "', which is not in the build list");
    expected.push_back(launch +
                       "'Go' component 'Button' field 'on_click': Main_Controller.loadscene(\"Nowhere\") on "
                       "'Menu' loads scene 'Nowhere', which is not in the build list");
    expected.push_back(launch + "'Yard' component 'SceneLink' field 'scene': names scene 'Elsewhere', which is not "
                                "in the build list");
    for (const char* scene : {"MainMenu", "levelselection", "Episode1", "EpisodeSelection"})
        expected.push_back(jungle + "its code loads scene '" + scene + "', which is not in the build list");
    expected.push_back("content: 8 errors");
    std::vector<std::string> lines;
    std::istringstream in(report.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
}
