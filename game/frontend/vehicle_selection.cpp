/*
 * Drives the vehicle screen from two indices: browsing moves vehicleindex and copies it into the
 * launch-wide activeObjectIdx, which the price, the lock check, buying and the video reward all
 * read. The settings hold the truth about money and locks, and isLocked is only a copy for the
 * display, renewed once a frame. Play asks the settings itself and hands a locked vehicle to
 * ShowDialogs, which tries to buy it and raises the not-enough-money panel when that is refused.
 */
#include "game/frontend/vehicle_selection.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/media/audio_listener.h"
#include "engine/platform/screen.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/frontend/scene_fields.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"
#include "game/shared/ui_trace.h"
#include "kit/tween/tween.h"

namespace frontend {

namespace keys = shared::keys;

engine::LaunchLocal<int> VehicleSelection::activeObjectIdx{0};

namespace {

constexpr const char* Owner = "VehicleSelection";

void show_only(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    // Everything is hidden before one entry is shown, so an index outside the list leaves nothing
    // visible instead of the previous vehicle. Handles whose object has gone are passed over
    // without a warning.
    for (const auto& ref : list)
        if (engine::GameObject* go = ref.get()) go->set_active(false);
    if (engine::GameObject* go = element(list, index)) go->set_active(true);
}

void show_only(const std::vector<engine::Ref<engine::Transform>>& list, int index) {
    for (const auto& ref : list)
        if (engine::Transform* t = ref.get()) t->game_object().set_active(false);
    if (engine::Transform* t = element(list, index)) t->game_object().set_active(true);
}

}  // namespace

// ---- the settings ----------------------------------------------------------------------------

bool VehicleSelection::is_unlocked(const engine::SettingsStore& store, int index) {
    // The key test comes first, so no key is built for an index that has none. An entry never
    // written reads as 0 and counts as locked.
    return keys::has_vehicle_key(index) && store.get_int(keys::vehicle_key(index), 0) == 1;
}

bool VehicleSelection::purchase(engine::SettingsStore& store, int index, int price) {
    if (!keys::has_vehicle_key(index)) return false;
    const std::string key = keys::vehicle_key(index);
    const int balance = store.get_int(keys::TotalEarning, 0);
    // A balance equal to the price is enough: 500 against a price of 500 goes through and leaves
    // 0, while 499 is refused. The test of the key keeps a vehicle already owned from being
    // charged a second time.
    if (balance < price || store.get_int(key, 0) != 0) return false;
    // Both or neither: a launch killed between two separate writes would keep the money taken
    // and the vehicle locked.
    store.transaction([&](engine::SettingsStore::Batch& batch) {
        batch.set_int(keys::TotalEarning, balance - price);
        batch.set_int(key, 1);
    });
    return true;
}

// Static because it is handed to the video call as a plain function: the reward needs no screen
// object, only the launch-wide index and the settings.
void VehicleSelection::unlock_chosen_vehicle() {
    const int index = *activeObjectIdx;
    if (!keys::has_vehicle_key(index)) {
        engine::log_warning("VehicleSelection: vehicle " + std::to_string(index) +
                            " has no unlock key; nothing unlocked");
        return;
    }
    const std::string key = keys::vehicle_key(index);
    shared::prefs().set_int(key, 1);
    engine::log("车辆 " + key + " 解锁成功");
}

// ---- the screen ------------------------------------------------------------------------------

void VehicleSelection::awake() { shared::prefs().set_int(keys::vehicle_key(0), 1); }

void VehicleSelection::start() {
    shared::trace_panel(insuficientCash.get(), "not_enough_money");
    engine::AudioListener::set_volume(1);
    // The not-enough-money panel is taken down by a timer in scaled time, so a scale of 0 carried
    // over from elsewhere would leave it up.
    world().set_time_scale(1);
    world().screen().set_sleep_timeout(engine::Screen::kNeverSleep);
    isLocked = false;
}

void VehicleSelection::update() {
    refresh_display();
    if (engine::Text* text = field(totalEarningTxt, Owner, "totalEarningTxt"))
        text->set_text("$ " + std::to_string(shared::prefs().get_int(keys::TotalEarning, 0)));
    // Reading the settings again each frame is how a purchase or a video reward reaches the
    // display, since neither of them touches isLocked.
    isLocked = !is_unlocked(shared::prefs(), *activeObjectIdx);
}

void VehicleSelection::refresh_display() {
    if (engine::Text* text = field(vehiclePrice, Owner, "vehiclePrice")) {
        text->set_text(isLocked ? price_text(*activeObjectIdx) : UnlockedLabel);
    }
    // One flag drives all four widgets, the play button with its opposite, so buying and playing
    // are not offered together.
    set_shown(Lock, Owner, "Lock", isLocked);
    set_shown(BuyButton, Owner, "BuyButton", isLocked);
    set_shown(VideoButton, Owner, "VideoButton", isLocked);
    set_shown(playButton, Owner, "playButton", !isLocked);
}

std::string VehicleSelection::price_text(int index) const {
    // A vehicle the screen has no price for shows the sign alone.
    const int* price = value_at(vehiclesPrice, index);
    return price ? "$" + std::to_string(*price) : "$";
}

// The max turns the -1 of an empty list into 0, so browsing without vehicles stays at index 0 and
// never goes negative.
int VehicleSelection::last_vehicle() const { return std::max(0, int(vehicleList.size()) - 1); }

void VehicleSelection::NextVehicle() {
    // Browsing stops at the ends and does not wrap: with five vehicles, index 4 stays 4. On a new
    // visit the first press goes from 0 to 1, whatever activeObjectIdx held before.
    vehicleindex = std::min(vehicleindex + 1, last_vehicle());
    activeObjectIdx = vehicleindex;
    show_current();
}

void VehicleSelection::PreviousVehicle() {
    vehicleindex = std::max(vehicleindex - 1, 0);
    activeObjectIdx = vehicleindex;
    show_current();
}

void VehicleSelection::show_current() {
    const int index = *activeObjectIdx;
    show_only(vehicleList, index);
    show_only(Specifications, index);
    // Stands only until the next refresh_display, which puts UnlockedLabel in its place when
    // isLocked is false.
    if (engine::Text* text = field(vehiclePrice, Owner, "vehiclePrice")) text->set_text(price_text(index));
}

void VehicleSelection::SelectVehicle(int index) {
    channel_ads::host_call("ShowAD");
    activeObjectIdx = index;
    show_only(vehicleList, index);
}

void VehicleSelection::Play() {
    // Looked at afresh: a press in the screen's first frame, before any per-frame step, must not
    // play a vehicle that is locked.
    if (!is_unlocked(shared::prefs(), *activeObjectIdx)) {
        ShowDialogs();
        return;
    }
    set_shown(LoadingPanel, Owner, "LoadingPanel", true);
    if (engine::AudioSource* sound = field(SoundSource, Owner, "SoundSource")) sound->set_volume(0);
    world().load_scene(shared::scenes::LevelSelection);
}

void VehicleSelection::ShowDialogs() {
    const int index = *activeObjectIdx;
    const int* price = value_at(vehiclesPrice, index);
    // After a purchase nothing else is done here, as update finds the new key by itself. A vehicle
    // without a price skips the purchase and goes on to the panel.
    if (price && purchase(shared::prefs(), index, *price)) return;

    engine::GameObject* panel = field(insuficientCash, Owner, "insuficientCash");
    if (!panel) return;
    panel->set_active(true);
    // A panel without children still shows and is still taken down by the timer; only the punch is
    // left out.
    if (engine::Transform* part = panel->transform().get_child(0)) {
        // A press during the punch starts it over from the part's resting scale, so punches never
        // pile up into a lasting change of size.
        if (kit::tween::cancel(part->game_object()) > 0)
            part->set_local_scale(m_punch_rest);
        else
            m_punch_rest = part->local_scale();
        kit::tween::punch_scale(*part, {1.5f, 1.5f, 0}, 1.0);
    }
    invoke("Wait", InsufficientCashSeconds);
}

void VehicleSelection::UnlockByVideo() {
    engine::log("点击视频解锁车辆");
    channel_ads::ZelkADManager::ShowVideo(&VehicleSelection::unlock_chosen_vehicle);
}

void VehicleSelection::Wait() { set_shown(insuficientCash, Owner, "insuficientCash", false); }

void VehicleSelection::Bact_To_MainMenu() {
    set_shown(LoadingPanel, Owner, "LoadingPanel", true);
    world().load_scene(shared::scenes::MainMenu);
}

const engine::MethodTable& VehicleSelection::methods() const {
    // Built on the first call and shared by all instances. The name "Wait" is also the text
    // ShowDialogs passes to invoke, so the two spellings have to stay equal.
    static const auto table = engine::MethodTable::of<VehicleSelection>({
        {"NextVehicle", &VehicleSelection::NextVehicle},
        {"PreviousVehicle", &VehicleSelection::PreviousVehicle},
        {"SelectVehicle", &VehicleSelection::SelectVehicle},
        {"Play", &VehicleSelection::Play},
        {"ShowDialogs", &VehicleSelection::ShowDialogs},
        {"UnlockByVideo", &VehicleSelection::UnlockByVideo},
        {"Wait", &VehicleSelection::Wait},
        {"Bact_To_MainMenu", &VehicleSelection::Bact_To_MainMenu},
        {"watchVideo", &VehicleSelection::watchVideo},
        {"MakeLevelInteractable", &VehicleSelection::MakeLevelInteractable},
    });
    return table;
}

}  // namespace frontend
