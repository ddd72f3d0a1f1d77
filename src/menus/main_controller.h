#pragma once
#include <array>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "progress/scene_names.h"
#include "progress/volume_setting.h"

namespace menus {

/// The main menu ("MainMenu"): seeds the volume, control type and cash defaults, owns the volume
/// slider, the settings and exit panels and the links out, and leaves for the shop or the missions.
class Main_Controller : public engine::Component {
  public:
    /// Not read by the menu's operations.
    bool soundison = true;
    /// Not driven by this component.
    engine::Ref<engine::GameObject> adLoading;
    /// The exit confirmation panel.
    engine::Ref<engine::GameObject> exitpannel;
    /// The settings panel.
    engine::Ref<engine::GameObject> settingpannel;
    /// Highlight of the steering-wheel control choice.
    engine::Ref<engine::GameObject> steeringglow;
    /// Highlight of the left/right-buttons control choice.
    engine::Ref<engine::GameObject> leftrightglow;
    /// Not driven by this component.
    engine::Ref<engine::GameObject> loadingPanel;
    /// Click of every dispatcher call.
    engine::Ref<engine::AudioSource> btnclicksound;
    /// Not used.
    float count = 0.0f;
    /// Not used.
    std::string levelname;
    /// The volume slider, 0 to 1.
    engine::Ref<engine::Slider> soundslider;
    /// The menu canvas; its scaler expands while a panel is open.
    engine::Ref<engine::Canvas> _canvas;

    /// This game's page in the store; "rateus" adds the query id=<application identifier>.
    std::string storeDetailsAddress;
    /// The maker's developer page in the store ("moregames").
    std::string developerPageAddress;
    /// The privacy-policy page ("privacy").
    std::string privacyPolicyAddress;
    /// Store pages of the maker's other titles, one per cross-promotion button.
    std::string promoAddress1, promoAddress2, promoAddress3, promoAddress4;
    /// The referrer query of cross-promotion buttons 1 to 3: this game's main menu as the source.
    std::string promoReferrer = "offroadmissions_mainmenu";
    /// The utm_source query of cross-promotion button 4.
    std::string promoUtmSource = "offroadmissions";
    /// The utm_medium query of cross-promotion button 4: the main menu.
    std::string promoUtmMedium = "mainmenu";

    /// Seeds the three defaults, puts the stored volume on the slider and sets the banners.
    void start() override;
    /// The slider governs the listener volume and the stored volume.
    void update() override;

    /// The dispatcher of the menu's buttons: plays the click, then acts on the exact name.
    void All_mainbtnController(const std::string& btnname);
    /// Loads the named scene at once.
    void loadscene(const std::string& scene_name);
    /// Opens the given address.
    void Ad(const std::string& url);
    /// Cross-promotion button 1.
    void promoButton1();
    /// Cross-promotion button 2.
    void promoButton2();
    /// Cross-promotion button 3.
    void promoButton3();
    /// Cross-promotion button 4.
    void promoButton4();
    /// Shows the exit confirmation one frame later.
    engine::Routine Delay();
    /// Loads the named scene in the background and ends once it is live.
    engine::Routine loadsceneleve(std::string scenename);

    /// Scene fields, the menu's own first in the editor's order, then the link settings.
    static constexpr auto fields() {
        using C = Main_Controller;
        using engine::field;
        return std::tuple{
            field("soundison", &C::soundison),
            field("adLoading", &C::adLoading),
            field("exitpannel", &C::exitpannel),
            field("settingpannel", &C::settingpannel),
            field("steeringglow", &C::steeringglow),
            field("leftrightglow", &C::leftrightglow),
            field("loadingPanel", &C::loadingPanel),
            field("btnclicksound", &C::btnclicksound),
            field("count", &C::count),
            field("levelname", &C::levelname),
            field("soundslider", &C::soundslider),
            field("_canvas", &C::_canvas),
            field("storeDetailsAddress", &C::storeDetailsAddress),
            field("developerPageAddress", &C::developerPageAddress),
            field("privacyPolicyAddress", &C::privacyPolicyAddress),
            field("promoAddress1", &C::promoAddress1),
            field("promoAddress2", &C::promoAddress2),
            field("promoAddress3", &C::promoAddress3),
            field("promoAddress4", &C::promoAddress4),
            field("promoReferrer", &C::promoReferrer),
            field("promoUtmSource", &C::promoUtmSource),
            field("promoUtmMedium", &C::promoUtmMedium),
        };
    }
    /// What buttons may call, and the routines by name.
    static constexpr auto methods() {
        using C = Main_Controller;
        using engine::method;
        return std::tuple{
            method("All_mainbtnController", &C::All_mainbtnController),
            engine::scene_method("loadscene", &C::loadscene),
            method("Ad", &C::Ad),
            method("promoButton1", &C::promoButton1),
            method("promoButton2", &C::promoButton2),
            method("promoButton3", &C::promoButton3),
            method("promoButton4", &C::promoButton4),
            method("Delay", &C::Delay),
            engine::scene_method("loadsceneleve", &C::loadsceneleve),
        };
    }
    /// The shop ("store") and the mode screen ("missions").
    static constexpr auto scene_loads() {
        return std::array{progress::scenes::gun_selection, progress::scenes::mode_selection};
    }

  private:
    /// Switches the menu canvas's scaler: 0 matches width or height, 1 expands.
    void set_screen_match_mode(int mode);
    /// Opens an address through the application's safe opener.
    void open(const std::string& address);

    /// The sound slider and the stored volume.
    progress::VolumeSetting volume_;
};

} // namespace menus
