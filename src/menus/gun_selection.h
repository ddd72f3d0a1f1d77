#pragma once
#include <array>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/list.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "progress/scene_names.h"

namespace menus {

/// The loader's text at that load progress: the share of 0.9 (where loading ends and the switch
/// begins) as a whole percentage, "0%" to "100%".
std::string loading_percent_text(float progress);

/// The vehicle shop ("Gun Selection"): pages through the vehicles one at a time, shows the cash,
/// sells locked vehicles for cash and, on "next", stores the shown one as the vehicle to drive.
/// The fields and the ownership keys call the vehicles guns.
class Gun_Selection : public engine::Component {
  public:
    /// The vehicles, one shown at a time; the index is what "vehicle" stores.
    engine::List<engine::Ref<engine::GameObject>> guns;
    /// Price of each vehicle in cash, indexed as guns.
    engine::List<int> gun_prices;
    /// The shown vehicle's price, or "UnLocked" right after a purchase.
    engine::Ref<engine::Text> pricetext;
    /// Percentage text of the background loader.
    engine::Ref<engine::Text> loadingtext;
    /// Vehicle names; not driven here.
    engine::List<std::string> gunsname;
    /// Not driven here.
    engine::Ref<engine::Text> bullet;
    /// Not driven here.
    engine::Ref<engine::Text> reloadTime;
    /// Not driven here.
    engine::Ref<engine::Text> damage;
    /// Not driven here.
    engine::Ref<engine::Text> price;
    /// The cash balance, refreshed every frame.
    engine::Ref<engine::Text> total_cash;
    /// The "next" button; its object shows for owned vehicles only.
    engine::Ref<engine::Button> nextBtn;
    /// The not-enough-cash dialogue.
    engine::Ref<engine::GameObject> noCashDialogue;
    /// Loading panel shown on "back".
    engine::Ref<engine::GameObject> Loading_Pannel;
    /// Not driven here.
    engine::Ref<engine::GameObject> locked;
    /// Not driven here.
    engine::Ref<engine::GameObject> unlocked;
    /// Not played here.
    engine::Ref<engine::AudioSource> btnclick;
    /// Not driven here.
    engine::Ref<engine::Slider> loadingbar;
    /// The price tag group, shown for locked vehicles.
    engine::Ref<engine::GameObject> gunprice;
    /// The buy button, shown for locked vehicles.
    engine::Ref<engine::GameObject> buybtn;
    /// Index of the vehicle shown.
    int gun_index = 0;
    /// Not used.
    float count = 0.0f;
    /// Not used.
    std::string levelname;

    /// Banners, time scale, the "music" switch, and the first vehicle on show.
    void start() override;
    /// Refreshes the cash balance.
    void update() override;

    /// The dispatcher of "left", "right", "next", "back" and "ok".
    void Button_Click(const std::string& button);
    /// The buy button: sells the shown vehicle if the cash covers its price.
    void UnLock_Gun();
    /// Closes the not-enough-cash dialogue; the vehicle stays hidden.
    void noCashHide();
    /// Does nothing.
    void Show_Rewarded_Video();
    /// Hides every vehicle.
    void Hide_All_Guns();
    /// Shows the buy button and price tag for a locked vehicle, "next" for an owned one.
    void Set_Gun_Spec();
    /// Loads the named scene in the background, showing the percentage, and ends once it is live.
    engine::Routine loadsceneleve(std::string scenename);

    /// Scene fields, in the order the scene editor lists them.
    static constexpr auto fields() {
        using C = Gun_Selection;
        using engine::field;
        return std::tuple{
            field("guns", &C::guns),
            field("gun_prices", &C::gun_prices),
            field("pricetext", &C::pricetext),
            field("loadingtext", &C::loadingtext),
            field("gunsname", &C::gunsname),
            field("bullet", &C::bullet),
            field("reloadTime", &C::reloadTime),
            field("damage", &C::damage),
            field("price", &C::price),
            field("total_cash", &C::total_cash),
            field("nextBtn", &C::nextBtn),
            field("noCashDialogue", &C::noCashDialogue),
            field("Loading_Pannel", &C::Loading_Pannel),
            field("locked", &C::locked),
            field("unlocked", &C::unlocked),
            field("btnclick", &C::btnclick),
            field("loadingbar", &C::loadingbar),
            field("gunprice", &C::gunprice),
            field("buybtn", &C::buybtn),
            field("gun_index", &C::gun_index),
            field("count", &C::count),
            field("levelname", &C::levelname),
        };
    }
    /// What buttons may call, and the routine by name.
    static constexpr auto methods() {
        using C = Gun_Selection;
        using engine::method;
        return std::tuple{
            method("Button_Click", &C::Button_Click),
            method("UnLock_Gun", &C::UnLock_Gun),
            method("noCashHide", &C::noCashHide),
            method("Show_Rewarded_Video", &C::Show_Rewarded_Video),
            method("Hide_All_Guns", &C::Hide_All_Guns),
            method("Set_Gun_Spec", &C::Set_Gun_Spec),
            engine::scene_method("loadsceneleve", &C::loadsceneleve),
        };
    }
    /// Episode selection ("next") and the mode screen ("back").
    static constexpr auto scene_loads() {
        return std::array{progress::scenes::episode_selection, progress::scenes::mode_selection};
    }

    /// True when the vehicle at `index` may be driven: the first always, the others once bought.
    bool owned(int index) const;

  private:
    /// Shows only the vehicle at gun_index, with its price and ownership display.
    void show_gun();
};

} // namespace menus
