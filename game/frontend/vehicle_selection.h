#pragma once
// VehicleSelection runs the vehicle screen: one vehicle shown at a time with its stats
// panel and price, browsed with next and previous, bought with money from the balance or unlocked
// by a rewarded video, and played when unlocked. The chosen vehicle is process-wide
// (activeObjectIdx): the level's car spawner reads it, and a later visit to the screen shows it
// again while browsing starts over from the first vehicle.
//
// A vehicle is unlocked when its key "Vehicle<n>" (n = index + 1) holds 1; the first one is
// unlocked every time the screen is created. An index without a key (outside 0-7) is locked and
// cannot be bought or unlocked, and one outside the screen's arrays shows no vehicle, panel or
// price. A purchase takes the price and writes the key in one settings transaction, so a launch
// killed in the middle leaves either both writes or neither. The display follows a change of lock
// state one frame later: each frame shows the state found the frame before, then looks again.
// The not-enough-money panel is the `ui` panel not_enough_money in the trace.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class SettingsStore;
}

namespace frontend {

class VehicleSelection : public engine::Behaviour {
public:
    // Scene-configured.
    engine::Ref<engine::Text> totalEarningTxt;
    engine::Ref<engine::Text> vehiclePrice;
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::GameObject> BuyButton;
    engine::Ref<engine::GameObject> LoadingPanel;
    // Its first child is the part that punches when it shows.
    engine::Ref<engine::GameObject> insuficientCash;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    // One display object, price and stats panel per vehicle, in vehicle order.
    std::vector<engine::Ref<engine::Transform>> vehicleList;
    std::vector<int> vehiclesPrice;
    std::vector<engine::Ref<engine::GameObject>> Specifications;
    engine::Ref<engine::AudioSource> SoundSource;
    engine::Ref<engine::GameObject> VideoButton;

    // Whether the current vehicle was locked when last looked at (once a frame).
    bool isLocked = false;
    // The chosen vehicle, zero-based, for the whole launch.
    static engine::LaunchLocal<int> activeObjectIdx;
    // Where this screen's browsing stands.
    int vehicleindex = 0;

    static constexpr const char* UnlockedLabel = "已解锁";
    // Seconds the not-enough-money panel stays up (scaled time).
    static constexpr double InsufficientCashSeconds = 4;

    void awake() override;
    void start() override;
    void update() override;

    // Button handlers.
    void NextVehicle();
    void PreviousVehicle();
    void SelectVehicle(int index);
    void Play();
    void ShowDialogs();
    void UnlockByVideo();
    void Wait();
    void Bact_To_MainMenu();
    void watchVideo() {}
    void MakeLevelInteractable() {}

    // Whether the vehicle with this index is unlocked in `store` (false for an index without a key).
    static bool is_unlocked(const engine::SettingsStore& store, int index);
    // Buys vehicle `index` for `price` when the balance covers it and the vehicle is locked: the
    // balance goes down and the key becomes 1 in one transaction. False, with nothing written,
    // otherwise.
    static bool purchase(engine::SettingsStore& store, int index, int price);
    // The reward of a watched unlock video: unlocks the vehicle chosen when the video completes.
    static void unlock_chosen_vehicle();

    const engine::MethodTable& methods() const override;

private:
    // Shows the chosen vehicle, its stats panel and its price.
    void show_current();
    void refresh_display();
    std::string price_text(int index) const;
    int last_vehicle() const;

    engine::Vector3 m_punch_rest = engine::Vector3::one();  // the punched part's scale at rest
};

}  // namespace frontend
