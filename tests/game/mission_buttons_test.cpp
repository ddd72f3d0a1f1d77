// The in-level buttons: pause and resume, the settings panel, and the buttons that leave the level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/prefs.h"
#include "engine/scene/scene_manager.h"
#include "mission_world.h"

using mission_test::live;
using mission_test::MissionWorld;
using mission_test::ModeNames;
using mission_test::start_level;

namespace fs = std::filesystem;

namespace {

// A content folder with the real mission scenes and empty stand-ins for the menu scenes, so a
// test sees which scene a button leads to.
class StandInContent {
  public:
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process share the path, so each fixture builds it afresh.
    StandInContent() : dir_(fs::temp_directory_path() / ("offroad-mission-buttons-" + std::to_string(::getpid()))) {
        // A run that ended before its destructor leaves its links behind, and create_symlink
        // throws when the name it should create exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        std::vector<std::string> names;
        for (const char* s : {"junglemode", "SnowMode", "DesertScene", "MountainScene"}) {
            fs::create_symlink(fs::path(OFFROAD_CONTENT_DIR) / "scenes" / (std::string(s) + ".json"),
                               dir_ / "scenes" / (std::string(s) + ".json"));
            names.push_back(s);
        }
        // The levels each mission scene reads as it brings one to life.
        fs::create_symlink(fs::path(OFFROAD_CONTENT_DIR) / "levels", dir_ / "levels");
        for (const char* s : {"MainMenu", "levelselection", "Episode1", "Episode2", "EpisodeSelection"}) {
            std::ofstream(dir_ / "scenes" / (std::string(s) + ".json")) << "{ \"objects\": [] }\n";
            names.push_back(s);
        }
        names_ = names;
    }
    // remove_all deletes the links themselves and does not follow them, so the real scenes and
    // levels stay untouched.
    ~StandInContent() { fs::remove_all(dir_); }
    // Must run before a level starts, so that scene names resolve in this folder. The folder goes
    // with this object, which therefore has to outlive every scene load of the world.
    void use_in(MissionWorld& m) const {
        m.world().scenes().set_content_dir(dir_);
        m.world().scenes().set_build_list(names_);
    }

  private:
    fs::path dir_;
    std::vector<std::string> names_;
};

// The tests run once for each controller type in AllControllers. The base class depends on that
// type, which is why the test bodies reach its members through this->.
template <class Controller> class MissionButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override { content.use_in(mission); }
    const std::string& scene() { return mission.world().scenes().active_scene_name(); }

    // Members are destroyed in reverse order: the mission goes first, while the folder it loads
    // from still exists.
    StandInContent content;
    MissionWorld mission;
};
TYPED_TEST_SUITE(MissionButtonsTest, mission_test::AllControllers);

TYPED_TEST(MissionButtonsTest, LeaveButtonsLoadTheirSceneAtOnceOrAfterTheLoadingPanel) {
    using Names = ModeNames<TypeParam>;
    std::string next_mode = std::is_same_v<TypeParam, level::Controller_Script>   ? "Episode1"
                            : std::is_same_v<TypeParam, level::ModeTwo_Scripts>   ? "EpisodeSelection"
                            : std::is_same_v<TypeParam, level::DesertMode_Script> ? "MainMenu"
                                                                                  : "Episode2";
    // One button and what pressing it must lead to. level_after is the stored level right after
    // the press with level 4 running: nextbtn moves it on to 5, the others leave it at 4.
    struct Case {
        const char* button;
        void (TypeParam::*press)();
        std::string scene;
        bool delayed; // the loading panel after 0.5 s, the scene 2 s later
        int level_after;
    };
    std::vector<Case> cases = {
        {"nextbtn", &TypeParam::nextbtn, Names::scene, true, 5},
        {"homebtn", &TypeParam::homebtn, "MainMenu", true, 4},
        {"replay", &TypeParam::replay, Names::scene, false, 4},
        {"levelsbtn", &TypeParam::levelsbtn, "levelselection", false, 4},
        {"nextformodeMethod", &TypeParam::nextformodeMethod, next_mode, false, 4},
    };
    // The condition depends on TypeParam, so for the other controllers this branch is discarded
    // uncompiled and they need no such method.
    if constexpr (std::is_same_v<TypeParam, level::Controller_Script>)
        cases.push_back({"NextbuttonEP2", &TypeParam::NextbuttonEP2, "EpisodeSelection", false, 4});

    // The cases share one world and its prefs, so a value stored by one press lasts into the next
    // case unless it is written again, as the unlock key and Episode2Unlock are.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MissionWorld& m = this->mission;
        m.prefs().set_int(Names::unlock_key, 6);
        TypeParam& ctl = start_level<TypeParam>(m, 4);
        m.world().time().set_time_scale(0); // as under a tutorial hint
        (ctl.*c.press)();
        // Comparing with std::string compares the text, where two char pointers would compare
        // addresses. nextformodeMethod is left out although it is not delayed, because it too must
        // set the clock back to 1.
        const bool at_once = c.button == std::string("replay") || c.button == std::string("levelsbtn");
        EXPECT_EQ(m.world().time().time_scale(), at_once ? 0.0 : 1.0)
            << "only the leave buttons that wait reset the clock";
        // The two buttons that leave the clock at 0 would otherwise go on with it stopped; from
        // here each case runs at normal speed.
        m.world().time().set_time_scale(1);
        EXPECT_EQ(m.prefs().get_int(Names::level_key), c.level_after);
        if (c.delayed) {
            // The steps bracket both moments: 0.45 s lies before the panel's 0.5 s and 0.55 s
            // after it, then 2.45 s before the scene's 2.5 s and 2.55 s after it.
            m.seconds(0.45);
            EXPECT_FALSE(live(ctl.loadingpannel));
            m.seconds(0.1);
            EXPECT_TRUE(live(ctl.loadingpannel));
            m.seconds(1.9);
            EXPECT_EQ(this->scene(), Names::scene) << "still in the level";
            m.seconds(0.1);
        } else {
            m.frames(1);
        }
        EXPECT_EQ(this->scene(), c.scene);
        const std::vector<std::string>& declared = engine::type_info_of<TypeParam>().scene_loads;
        EXPECT_NE(std::find(declared.begin(), declared.end(), c.scene), declared.end())
            << "scene_loads() leaves out '" << c.scene << "', so the content check cannot see it";
        const bool unlocks =
            std::is_same_v<TypeParam, level::ModeTwo_Scripts> && c.button == std::string("nextformodeMethod");
        EXPECT_EQ(m.prefs().get_int("Episode2Unlock"), unlocks ? 1 : 0);
        m.prefs().set_int("Episode2Unlock", 0);
        EXPECT_EQ(m.errors(), 0u);
    }
}

// No frame runs between the press and the checks, so nextbtn itself must store level 2 and write
// the lines. The desert's check for absent lines holds only while the log keeps none from an
// earlier test.
TYPED_TEST(MissionButtonsTest, NextLevelLogsPerMode) {
    MissionWorld& m = this->mission;
    TypeParam& ctl = start_level<TypeParam>(m, 1);
    ctl.nextbtn();
    const bool logs = !std::is_same_v<TypeParam, level::DesertMode_Script>;
    EXPECT_EQ(engine::Log::get().contains("ddddddddddddddddddddddddd.............."), logs);
    EXPECT_EQ(engine::Log::get().contains("nextispressseddddddddddddddddddddddddddd.............."), logs);
    EXPECT_EQ(m.prefs().get_int(ModeNames<TypeParam>::level_key), 2);
}

TYPED_TEST(MissionButtonsTest, PauseHidesTheLevelAndShowsThePanelASecondLater) {
    MissionWorld& m = this->mission;
    TypeParam& ctl = start_level<TypeParam>(m, 2);
    ctl.failpannel->set_active(true); // to see which modes close it
    ctl.pausebtn();
    const bool mountain = std::is_same_v<TypeParam, level::MountainMode_Script>;
    const bool desert = std::is_same_v<TypeParam, level::DesertMode_Script>;
    EXPECT_EQ(live(ctl.pausepannel), mountain) << "only the mountain shows the panel at once";
    EXPECT_EQ(live(ctl.failpannel), !desert) << "only the desert closes the fail panel";
    EXPECT_TRUE(live(ctl.adLoading));
    EXPECT_FALSE(live(ctl.allcontrollbtnspannel));
    EXPECT_FALSE(live(ctl.playercar));
    EXPECT_FALSE(live(ctl.allcameras));
    EXPECT_TRUE(live(ctl.cameraobject));
    EXPECT_EQ(m.world().time().time_scale(), 1.0) << "pausing does not stop the clock";
    m.seconds(1.05);
    EXPECT_FALSE(live(ctl.adLoading));
    EXPECT_TRUE(live(ctl.pausepannel));

    // Opened again because the desert's pause closed it; otherwise a panel left alone by resuming
    // would look the same as one that resuming closed.
    ctl.failpannel->set_active(true);
    ctl.resumebtn();
    EXPECT_FALSE(live(ctl.pausepannel));
    EXPECT_EQ(live(ctl.failpannel), desert) << "the desert's resume leaves the fail panel alone";
    EXPECT_TRUE(live(ctl.allcontrollbtnspannel));
    EXPECT_TRUE(live(ctl.playercar));
    EXPECT_TRUE(live(ctl.allcameras));
    EXPECT_FALSE(live(ctl.cameraobject));
}

// Resuming does not cancel the wait that pausing began: 0.5 s before the resume and 0.6 s after it
// make 1.1 s, past the second at which the panel opens.
TYPED_TEST(MissionButtonsTest, ResumeWithinTheFirstSecondStillGetsThePanelLater) {
    MissionWorld& m = this->mission;
    TypeParam& ctl = start_level<TypeParam>(m, 2);
    ctl.pausebtn();
    m.seconds(0.5);
    ctl.resumebtn();
    EXPECT_TRUE(live(ctl.playercar));
    m.seconds(0.6);
    EXPECT_TRUE(live(ctl.pausepannel));
    EXPECT_TRUE(live(ctl.playercar)) << "the panel comes over the running level";
}

TYPED_TEST(MissionButtonsTest, SettingsPanelAndHighlightsTouchNothingElse) {
    MissionWorld& m = this->mission;
    // Stored beforehand to show whether the highlight buttons write to it: it must still be 2
    // after the presses below.
    m.prefs().set_int("ControllType", 2);
    TypeParam& ctl = start_level<TypeParam>(m, 2);
    ctl.Setting();
    EXPECT_TRUE(live(ctl.settingPannel));
    ctl.leftright();
    EXPECT_TRUE(ctl.leftrigfhtimageglow->active_self());
    EXPECT_FALSE(ctl.steerinimageglow->active_self());
    ctl.steering();
    EXPECT_TRUE(ctl.steerinimageglow->active_self());
    EXPECT_FALSE(ctl.leftrigfhtimageglow->active_self());
    ctl.leftright();
    ctl.crosssettingpannel();
    EXPECT_FALSE(live(ctl.settingPannel));
    EXPECT_EQ(m.prefs().get_int("ControllType"), 2);
    EXPECT_EQ(m.world().time().time_scale(), 1.0);
}

} // namespace
