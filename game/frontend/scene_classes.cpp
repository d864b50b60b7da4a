/*
 * Tells the scene-data layer which frontend classes a scene may name and which of their members it
 * may fill, by pairing text names with member pointers. It also teaches that layer one more value
 * type, the car theme, through a check that returns an error text and a read that fills the
 * struct. The read does no checking of its own and counts on a value that has passed the check.
 * The specialisation must stand ahead of the registrations, because a template has to be
 * specialised before its first use.
 */
#include "game/frontend/scene_classes.h"

#include "game/frontend/bubble_effect.h"
#include "game/frontend/car_addons.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/main_menu_animation_holder.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/menu_music.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/sliderloading.h"
#include "game/frontend/vehicle_selection.h"

namespace shared::scene_data {

// A showroom car's theme: {"Mat", "aFront", "aMiddle", "aBack", "wheelF", "wheelB"}, each a
// whole number (the part of each slot, negative for none).
template <>
struct ValueOf<frontend::carTheme> {
    // Keep this list in step with read(). A key missing here is refused by the check; a key listed
    // here but not read there would be accepted and then ignored.
    static constexpr const char* keys[] = {"Mat", "aFront", "aMiddle", "aBack", "wheelF", "wheelB"};
    static ValueSpec value_spec() {
        return {ValueKind::Other, "a theme {\"Mat\", \"aFront\", \"aMiddle\", \"aBack\", \"wheelF\", \"wheelB\"}",
                false, [](const nlohmann::json& v, const CheckContext&) -> std::string {
                    // This test has to come first: items() also walks an array, giving its indices
                    // such as "0" as keys, and the message would then complain about a key instead
                    // of the type.
                    if (!v.is_object()) return detail::not_a(v, "a theme object");
                    for (const auto& [k, e] : v.items()) {
                        bool known = false;
                        // The comparison is exact, so "mat" is refused where "Mat" is accepted.
                        // The first unknown key ends the check and is named in the message.
                        for (const char* key : keys) known = known || k == key;
                        if (!known) return "\"" + k + "\" is not a key of a theme";
                        // Looks at how the number is stored, not at its value: 3 and −1 pass,
                        // while 3.0 is refused as a floating-point number.
                        if (!e.is_number_integer()) return "\"" + k + "\" is not a whole number";
                    }
                    // An empty text means the value is accepted. Missing keys are not reported, so
                    // an empty object passes too.
                    return {};
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, frontend::carTheme& out) {
        // value() falls back to its second argument, here the member's present value, so each key
        // is optional. {"Mat": 2} sets Mat and leaves the other five members as they were.
        out.Mat = v.value("Mat", out.Mat);
        out.aFront = v.value("aFront", out.aFront);
        out.aMiddle = v.value("aMiddle", out.aMiddle);
        out.aBack = v.value("aBack", out.aBack);
        out.wheelF = v.value("wheelF", out.wheelF);
        out.wheelB = v.value("wheelB", out.wheelB);
    }
};

}  // namespace shared::scene_data

namespace frontend {

// The strings are what scene data refers to, and the member pointers are what gets filled.
// Renaming a C++ member only needs its pointer changed here; changing a string also means changing
// the scenes that use it.
void register_scene_classes(shared::scene_data::SceneClasses& classes) {
    classes.add<MainMenuScript>("MainMenuScript")
        .field("settingsPanel", &MainMenuScript::settingsPanel)
        .field("exitPanel", &MainMenuScript::exitPanel)
        .field("privacyPolicyPanel", &MainMenuScript::privacyPolicyPanel)
        .field("WatchVideo", &MainMenuScript::WatchVideo)
        .field("loadingpanel", &MainMenuScript::loadingpanel)
        .field("Gamesounds", &MainMenuScript::Gamesounds);
    // The animation pairs objects_Right and objects_Left by index, so a scene has to list both in
    // matching order.
    classes.add<MainMenuAnimationHolder>("MainMenuAnimationHolder")
        .field("headerObjects", &MainMenuAnimationHolder::headerObjects)
        .field("objects_Right", &MainMenuAnimationHolder::objects_Right)
        .field("objects_Left", &MainMenuAnimationHolder::objects_Left);
    // Registered without fields, so that a scene can still name the class. Its one data member is
    // static and is claimed in awake, not configured per object.
    classes.add<MenuMusic>("MenuMusic");
    // The overlay that choose() shows before it starts loading the vehicle screen.
    classes.add<ModeSelection>("ModeSelection").field("loading", &ModeSelection::loading);
    classes.add<VehicleSelection>("VehicleSelection")
        .field("totalEarningTxt", &VehicleSelection::totalEarningTxt)
        .field("vehiclePrice", &VehicleSelection::vehiclePrice)
        .field("playButton", &VehicleSelection::playButton)
        .field("Lock", &VehicleSelection::Lock)
        .field("BuyButton", &VehicleSelection::BuyButton)
        .field("LoadingPanel", &VehicleSelection::LoadingPanel)
        .field("insuficientCash", &VehicleSelection::insuficientCash)
        .field("leftButton", &VehicleSelection::leftButton)
        .field("rightButton", &VehicleSelection::rightButton)
        .field("vehicleList", &VehicleSelection::vehicleList)
        .field("vehiclesPrice", &VehicleSelection::vehiclesPrice)
        .field("Specifications", &VehicleSelection::Specifications)
        .field("SoundSource", &VehicleSelection::SoundSource)
        .field("VideoButton", &VehicleSelection::VideoButton);
    classes.add<carAddons>("carAddons")
        .field("RandomizeCarTimer", &carAddons::RandomizeCarTimer)
        .field("changeParticle", &carAddons::changeParticle)
        .field("flashParticle", &carAddons::flashParticle)
        .field("car", &carAddons::car)
        .field("ChassisMaterials", &carAddons::ChassisMaterials)
        .field("AddonFront", &carAddons::AddonFront)
        .field("AddonMiddle", &carAddons::AddonMiddle)
        .field("AddonBack", &carAddons::AddonBack)
        .field("WheelFront", &carAddons::WheelFront)
        .field("WheelBack", &carAddons::WheelBack)
        .field("Theme", &carAddons::Theme)
        .field("useThemes", &carAddons::useThemes)
        .field("jumpThroughThemes", &carAddons::jumpThroughThemes);
    classes.add<LevelSelection>("LevelSelection")
        .field("PlayButton", &LevelSelection::PlayButton)
        .field("loading", &LevelSelection::loading)
        .field("levelsHolder", &LevelSelection::levelsHolder)
        .field("levelDescription", &LevelSelection::levelDescription)
        .field("TotalEarning", &LevelSelection::TotalEarning)
        .field("soundsource", &LevelSelection::soundsource);
    // The strings repeat the member names letter for letter, mixed case and odd spellings
    // included: "leftbutton" beside "Rightbutton", and "firsHalfLevel". Tidying one here alone
    // would part it from the scene data.
    classes.add<LevelSelectionHandler>("LevelSelectionHandler")
        .field("leftbutton", &LevelSelectionHandler::leftbutton)
        .field("Rightbutton", &LevelSelectionHandler::Rightbutton)
        .field("levels", &LevelSelectionHandler::levels)
        .field("startdelay", &LevelSelectionHandler::startdelay)
        .field("Delay", &LevelSelectionHandler::Delay)
        .field("firsHalfLevel", &LevelSelectionHandler::firsHalfLevel)
        .field("secondhalflevel", &LevelSelectionHandler::secondhalflevel)
        .field("source", &LevelSelectionHandler::source);
    // No fields here either: a scene can name this class but sets nothing on it through this
    // table.
    classes.add<bubbleEffect>("bubbleEffect");
    classes.add<sliderloading>("sliderloading")
        .field("loadingslider", &sliderloading::loadingslider)
        .field("loadingslider1", &sliderloading::loadingslider1)
        .field("loadingtext", &sliderloading::loadingtext)
        .field("Spark", &sliderloading::Spark);
}

}  // namespace frontend
