/*
 * Ties the shared mission controller to the mountain mode and lists the inherited members that its
 * scene exposes. Everything the controller does comes from the base template, instantiated with
 * the mountain mode number; this class supplies just the field table. Since that table belongs to
 * the class and not to an object, a change to it affects every mountain controller alike.
 */
#pragma once
#include <tuple>

#include "level/mission_controller.h"

namespace level {

/// The mountain mission controller (scene "MountainScene").
class MountainMode_Script final : public MissionController<progress::ModeNumber::mountain> {
  public:
    /// Scene fields, in the order the scene editor lists them.
    static constexpr auto fields() {
        using C = MountainMode_Script;
        using engine::field;
        // The order differs from the snow table, so the two can't be swapped or merged by copying:
        // settingPannel comes before the two glow images, TimeDisplay before alltimes, and
        // soundslider after player3. Timerstop is listed because this mode keeps that flag for its
        // countdown; JeepMan and g1 are left out. The entries may differ in type, which a tuple
        // allows and an array would not.
        return std::tuple{
            field("pausepannel", &C::pausepannel),
            field("compannel", &C::compannel),
            field("failpannel", &C::failpannel),
            field("allcontrollbtnspannel", &C::allcontrollbtnspannel),
            field("cameraobject", &C::cameraobject),
            field("settingPannel", &C::settingPannel),
            field("steerinimageglow", &C::steerinimageglow),
            field("leftrigfhtimageglow", &C::leftrigfhtimageglow),
            field("nextbutton", &C::nextbutton),
            field("nextformode", &C::nextformode),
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
            field("TimeDisplay", &C::TimeDisplay),
            field("alltimes", &C::alltimes),
            field("TimeOver", &C::TimeOver),
            field("playerbody", &C::playerbody),
            field("player1", &C::player1),
            field("player2", &C::player2),
            field("player3", &C::player3),
            field("soundslider", &C::soundslider),
            field("Timerstop", &C::Timerstop),
            field("LevelDisplay", &C::LevelDisplay),
            field("RewardDisplay", &C::RewardDisplay),
            field("ResultDisplay", &C::ResultDisplay),
        };
    }
};

} // namespace level
