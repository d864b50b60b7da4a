/*
 * Runs the menu's prompts and the coin reward for watched videos. On start WelcomeReward picks the
 * welcome panel or the daily reward from a stored flag, and its welcome button and both rate
 * answers end in show_daily_reward. RateMe reaches it through the static handle, so a
 * WelcomeReward must have started before an answer can open anything. Arming a video reward works
 * apart from this: it replaces the handlers in the dispatcher's static event, and the credit goes
 * straight into the stored total.
 */
#include "game/ad_networks/reward_prompts.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/shared/settings_keys.h"
#include "game/shared/ui_trace.h"

namespace ad_networks {

// These are filled in start, not in awake, so they are still empty while other behaviours awake.
engine::Ref<WelcomeReward> WelcomeReward::Welcome_ins;
engine::Ref<DailyRewardScript> DailyRewardScript::DailyReward_ins;

namespace {

// The credit handler's identity in `videocomplete`: the handler is a plain function, not a member
// of the behaviour, because it pays on after the menu (and the behaviour) are gone.
const char kCreditTag = 0;

// A reference that was never configured, or whose object is gone, is skipped silently, so a scene
// may leave out a panel.
void show(const engine::Ref<engine::GameObject>& object) {
    if (engine::GameObject* go = object.get()) go->set_active(true);
}

}  // namespace

// ---- WatchVideoCaller ---------------------------------------------------------------------------

void WatchVideoCaller::showvideo() {
    // 1. No earlier armed reward of any screen may pay out.
    if (AdsMainManagerController* dispatcher = AdsMainManagerController::instance.get())
        dispatcher->removeall_rewardevent();
    else
        AdsMainManagerController::videocomplete.clear();
    // 2. This reward pays on every completed video until someone arms another.
    AdsMainManagerController::videocomplete.sink()
        .connect([](engine::Object*, const AdEventArgs*) { increasetext(); }, &kCreditTag)
        .release();
}

// Reads, adds and writes back in one step: a stored total of 250 becomes 350. It is static and
// uses only the settings store, so it needs no live WatchVideoCaller.
void WatchVideoCaller::increasetext() {
    engine::SettingsStore& prefs = shared::prefs();
    prefs.set_int(shared::keys::TotalEarning, engine::add_clamped(prefs.get_int(shared::keys::TotalEarning), kReward));
}

// Looks for the handler by its tag, so rewards armed by other screens under another tag do not
// count. The answer is the same for every WatchVideoCaller, since the event is static.
bool WatchVideoCaller::armed() { return AdsMainManagerController::videocomplete.sink().count(&kCreditTag) > 0; }

const engine::MethodTable& WatchVideoCaller::methods() const {
    static const auto table = engine::MethodTable::of<WatchVideoCaller>({
        {"showvideo", &WatchVideoCaller::showvideo},
    });
    return table;
}

// ---- WelcomeReward ------------------------------------------------------------------------------

void WelcomeReward::start() {
    // Published before the flag is checked, because the rate prompt needs the handle whichever
    // branch runs.
    Welcome_ins = this;
    // The panels are handed to the trace before one of them is shown below, so that this first
    // opening is recorded too.
    shared::trace_panel(Welcome.get(), "welcome");
    shared::trace_panel(Rate.get(), "rate");
    shared::trace_panel(DailyRewardPanel.get(), "daily_reward");
    engine::SettingsStore& prefs = shared::prefs();
    // A missing flag reads as 0 and means the first launch; any other value goes to the daily
    // reward.
    if (prefs.get_int(shared::keys::WellcomeReward, 0) != 0) {
        engine::log("Daily bonus");
        show_daily_reward();
        return;
    }
    engine::log(" AD_WellcomeRewardFlag true");
    // Stored as the panel opens, not when its button is pressed, so leaving the game without
    // answering still uses up the welcome.
    prefs.set_int(shared::keys::WellcomeReward, 1);
    show(Welcome);
}

void WelcomeReward::GetReward(int) { show_daily_reward(); }

void WelcomeReward::show_daily_reward() {
    show(DailyRewardButton);
    show(DailyRewardPanel);
}

const engine::MethodTable& WelcomeReward::methods() const {
    static const auto table = engine::MethodTable::of<WelcomeReward>({
        {"GetReward", &WelcomeReward::GetReward},
    });
    return table;
}

// ---- DailyRewardScript --------------------------------------------------------------------------

void DailyRewardScript::start() {
    DailyReward_ins = this;
    shared::trace_panel(DailyReward.get(), "daily_reward");
}

void DailyRewardScript::OnDailyRewardButtonClicked() { show(DailyReward); }

const engine::MethodTable& DailyRewardScript::methods() const {
    static const auto table = engine::MethodTable::of<DailyRewardScript>({
        {"OnDailyRewardButtonClicked", &DailyRewardScript::OnDailyRewardButtonClicked},
    });
    return table;
}

// ---- RateMe -------------------------------------------------------------------------------------

void RateMe::RateNow() {
    // The handle gives null before a WelcomeReward has started and after it is destroyed, so the
    // result is checked on each press.
    WelcomeReward* welcome = WelcomeReward::Welcome_ins.get();
    if (!welcome) {
        engine::log_error("WelcomeReward.Welcome_ins is missing: the daily reward is not shown");
        return;
    }
    welcome->show_daily_reward();
}

void RateMe::RateLater() {
    // Written before the panels are opened, so the answer is stored even if no WelcomeReward is
    // found.
    shared::prefs().set_int(shared::keys::RatePanal, 0);
    RateNow();
}

const engine::MethodTable& RateMe::methods() const {
    static const auto table = engine::MethodTable::of<RateMe>({
        {"RateNow", &RateMe::RateNow},
        {"RateLater", &RateMe::RateLater},
    });
    return table;
}

}  // namespace ad_networks
