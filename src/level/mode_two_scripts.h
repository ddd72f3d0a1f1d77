/*
 * Binds the shared mission controller to the snow mode and publishes which of its members the
 * scene data can fill. The class adds no state or behaviour of its own: the mode number passed as
 * template argument picks the variant, and the members named in the table are inherited. The table
 * is static and constexpr, so it can be read without a controller object.
 */
#pragma once
#include <tuple>

#include "level/mission_controller.h"

namespace level {

/// The snow mission controller (scene "SnowMode").
class ModeTwo_Scripts final : public MissionController<progress::ModeNumber::snow> {
  public:
    /// Scene fields, in the order the scene editor lists them.
    static constexpr auto fields() {
        using C = ModeTwo_Scripts;
        using engine::field;
        // Each entry pairs a text name with a member pointer, and the compiler checks only the
        // pointer: a misspelt member fails to build, a misspelt string does not. Renaming a member
        // therefore leaves its string as it was. JeepMan and g1 are listed here, while Timerstop
        // is not, in line with SnowMode's has_timerstop being false.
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
            field("allcameras", &C::allcameras),
            field("adLoading", &C::adLoading),
            field("loadingpannel", &C::loadingpannel),
            field("tutorialcanavas", &C::tutorialcanavas),
            field("failfalg", &C::failfalg),
            field("comflag", &C::comflag),
            field("flagtrueonce", &C::flagtrueonce),
            field("playerspawnpos", &C::playerspawnpos),
            field("all_levles", &C::all_levles),
            field("allcars", &C::allcars),
            field("playercar", &C::playercar),
            field("soundslider", &C::soundslider),
            field("alltimes", &C::alltimes),
            field("TimeDisplay", &C::TimeDisplay),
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
