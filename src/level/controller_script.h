/*
 * Binds the shared mission controller template to the jungle mode and supplies the table that
 * exposes its members as scene fields. It adds no state or behaviour of its own: everything the
 * table names is inherited from MissionController, so a change to a member there has to be matched
 * here.
 */
#pragma once
#include <tuple>

#include "level/mission_controller.h"

namespace level {

/// The jungle mission controller (scene "junglemode").
class Controller_Script final : public MissionController<progress::ModeNumber::jungle> {
  public:
    /// Scene fields, in the order the scene editor lists them.
    static constexpr auto fields() {
        using C = Controller_Script;
        using engine::field;
        // Each entry pairs a text name with a pointer to an inherited member. The two are
        // independent: renaming a member breaks the build until its pointer is updated, but the
        // text stays as it was and has to be considered separately. The unusual spellings
        // therefore need to be kept in the text even if a member is renamed. Entry order matters
        // as well, because it is the order the editor shows.
        return std::tuple{
            field("pausepannel", &C::pausepannel),
            field("compannel", &C::compannel),
            field("failpannel", &C::failpannel),
            field("allcontrollbtnspannel", &C::allcontrollbtnspannel),
            field("cameraobject", &C::cameraobject),
            field("steerinimageglow", &C::steerinimageglow),
            field("leftrigfhtimageglow", &C::leftrigfhtimageglow),
            field("settingPannel", &C::settingPannel),
            field("nextbutton", &C::nextbutton),
            field("nextformode", &C::nextformode),
            field("JeepMan", &C::JeepMan),
            field("g1", &C::g1),
            field("g2", &C::g2),
            field("g3", &C::g3),
            field("g4", &C::g4),
            field("g5", &C::g5),
            field("allcameras", &C::allcameras),
            field("adLoading", &C::adLoading),
            field("loadingpannel", &C::loadingpannel),
            field("failfalg", &C::failfalg),
            field("comflag", &C::comflag),
            field("flagtrueonce", &C::flagtrueonce),
            field("playerspawnpos", &C::playerspawnpos),
            field("all_levles", &C::all_levles),
            field("allcars", &C::allcars),
            field("Canvaobject", &C::Canvaobject),
            field("tutorialcanavas", &C::tutorialcanavas),
            field("playercar", &C::playercar),
            field("soundslider", &C::soundslider),
            field("TimeDisplay", &C::TimeDisplay),
            field("alltimes", &C::alltimes),
            field("TimeOver", &C::TimeOver),
            field("playerbody", &C::playerbody),
            field("player1", &C::player1),
            field("player2", &C::player2),
            field("player3", &C::player3),
            field("LevelDisplay", &C::LevelDisplay),
            field("RewardDisplay", &C::RewardDisplay),
            field("ResultDisplay", &C::ResultDisplay),
        };
    }
};

} // namespace level
