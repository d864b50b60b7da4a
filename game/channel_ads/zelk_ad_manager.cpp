/*
 * Turns ad requests into host calls whose failure shows only in the log: the placements and the
 * ShowAD overloads end in host_call_logged, which returns nothing to the caller. A rewarded video
 * takes a longer path: ShowVideo stores the reward, makes sure the reward object exists, and sends
 * that object's name with "RewardCallBack" to the host, whose later message runs the stored
 * reward. The reward must be stored before the request goes out.
 */
#include "game/channel_ads/zelk_ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/show_ad_manager.h"
#include "game/channel_ads/zelk_kuozhan.h"
#include "game/shared/settings_keys.h"

namespace channel_ads {

engine::Ref<ZelkADManager> ZelkADManager::_instance;
engine::LaunchLocal<std::shared_ptr<ADList>> ZelkADManager::_ADList;
engine::Ref<ZelkRewardManager> ZelkRewardManager::instance;
engine::LaunchLocal<std::function<void()>> ZelkRewardManager::rewardAction;

std::string not_implemented_text(const std::string& method, std::size_t argument_count) {
    // Indexed by argument count, with anything above 3 using the last entry. One argument to
    // ShowAD gives "接口：ShowAD(string objName)没有实现"; none leaves the parentheses empty.
    static const char* const parameters[] = {"", "string objName", "string objName,string methodName",
                                             "string objName,string methodName,string value"};
    return "接口：" + method + "(" + parameters[argument_count > 3 ? 3 : argument_count] + ")没有实现";
}

void host_call_logged(const std::string& method, const std::vector<std::string>& args) {
    if (!host_call(method, args)) engine::log(not_implemented_text(method, args.size()));
}

// ---- ZelkADManager ------------------------------------------------------------------------

void ZelkADManager::awake() {
    // The button ad detector on the same object carries it across scene loads.
    if (!engine::claim_singleton(_instance, *this, engine::Survives::WithItsScene)) return;
    // Reached only by the instance that won the claim, so a duplicate doesn't load the list again.
    _ADList = load_btn_manager();
}

void ZelkADManager::editor_setup() {
    engine::log("广告管理器已就绪");
    // The check keeps a repeated setup from adding a second detector to the object.
    if (!game_object().get_component<ShowADManager>()) game_object().add_component<ShowADManager>();
}

void ZelkADManager::ShowTestNative() { host_call_logged("ShowTestNative"); }
void ZelkADManager::ShowTestTable() { host_call_logged("ShowTestChaPing"); }
void ZelkADManager::ShowADOnPlay() { host_call_logged("ShowADOnPlay"); }
void ZelkADManager::ShowADOnAnyWhere() { host_call_logged("ShowADOnAnyWhere"); }
void ZelkADManager::ShowADOnStart() { host_call_logged("ShowADOnStart"); }
void ZelkADManager::ShowADOnSetting() { host_call_logged("ShowADOnSetting"); }
void ZelkADManager::ShowADOnFinish() { host_call_logged("ShowADOnFinish"); }
void ZelkADManager::ShowADOnPause() { host_call_logged("ShowADOnPause"); }
void ZelkADManager::ShowADOnBack() { host_call_logged("ShowADOnBack"); }
void ZelkADManager::VantaExit() { host_call_logged("VantaExit"); }
void ZelkADManager::ShowOPPO() { host_call_logged("ShowOPPO"); }
void ZelkADManager::ShowVIVO() { host_call_logged("ShowVIVO"); }
void ZelkADManager::Show233() { host_call_logged("Show233"); }
void ZelkADManager::ShowSanXing() { host_call_logged("ShowSanXing"); }

void ZelkADManager::ShowOV() {
    ShowOPPO();
    ShowVIVO();
}

// The count lives in the settings store, so callers passing the same Key share it. With clickNum
// 2, the first two calls store 1 and 2; the third reaches 3, stores 0 and requests both ads. A
// clickNum of 0 or less requests them on every call that starts from a count of 0.
void ZelkADManager::ShowOV(const std::string& Key, int clickNum) {
    engine::SettingsStore& prefs = shared::prefs();
    // A missing key counts from 0. The clamped add keeps a stored maximum from overflowing to a
    // negative count, which would put off the ads for a very long time.
    const int count = engine::add_clamped(prefs.get_int(Key, 0), 1);
    prefs.set_int(Key, count);
    if (count > clickNum) {
        prefs.set_int(Key, 0);
        ShowOPPO();
        ShowVIVO();
    }
}

void ZelkADManager::ShowAD(const std::string& ADName) { host_call_logged(ADName); }
void ZelkADManager::ShowAD(const std::string& ADName, const std::string& objName) {
    host_call_logged(ADName, {objName});
}
void ZelkADManager::ShowAD(const std::string& ADName, const std::string& objName, const std::string& methodName) {
    host_call_logged(ADName, {objName, methodName});
}
void ZelkADManager::ShowAD(const std::string& ADName, const std::string& objName, const std::string& methodName,
                           const std::string& value) {
    host_call_logged(ADName, {objName, methodName, value});
}

// Leaves rewardAction alone: the caller names its own receiving object and method, and has to
// handle the answer there.
void ZelkADManager::ShowVideoAD(const std::string& objName, const std::string& methodName, const std::string& value) {
    ShowAD("ShowVideo", objName, methodName, value);
}

// The reward is in place before the host is asked, so an answer that comes at once still finds it.
// If the host call fails, only a log line follows and the reward stays pending until another
// request replaces it.
void ZelkADManager::ShowVideo(std::function<void()> action) {
    ZelkRewardManager::rewardAction = nullptr;
    ZelkRewardManager::rewardAction = std::move(action);
    // The reward object is made on demand. editor_setup is called by hand here because it gives
    // the new object its ObjectName in place of "GameObject".
    if (!ZelkRewardManager::instance) {
        engine::GameObject& go = engine::current_world().create_object("GameObject");
        ZelkRewardManager& manager = go.add_component<ZelkRewardManager>();
        manager.editor_setup();
    }
    // Relies on awake having set instance while the component was added. The method string must
    // match the "RewardCallBack" entry of the reward manager's method table.
    ShowVideoAD(ZelkRewardManager::instance->name(), "RewardCallBack", "");
}

const engine::MethodTable& ZelkADManager::method_table() {
    using M = ZelkADManager;
    using S = const std::string&;
    // Built once, on the first call. ShowOV and ShowAD appear several times under one name, and
    // the casts pick which overload each entry binds; without them the address would be ambiguous.
    static const auto table = engine::MethodTable::of<M>({
        {"ShowTestNative", &M::ShowTestNative},
        {"ShowTestTable", &M::ShowTestTable},
        {"ShowADOnPlay", &M::ShowADOnPlay},
        {"ShowADOnAnyWhere", &M::ShowADOnAnyWhere},
        {"ShowADOnStart", &M::ShowADOnStart},
        {"ShowADOnSetting", &M::ShowADOnSetting},
        {"ShowADOnFinish", &M::ShowADOnFinish},
        {"ShowADOnPause", &M::ShowADOnPause},
        {"ShowADOnBack", &M::ShowADOnBack},
        {"VantaExit", &M::VantaExit},
        {"ShowOPPO", &M::ShowOPPO},
        {"ShowVIVO", &M::ShowVIVO},
        {"ShowOV", static_cast<void (*)()>(&M::ShowOV)},
        {"ShowOV", static_cast<void (*)(S, int)>(&M::ShowOV)},
        {"Show233", &M::Show233},
        {"ShowSanXing", &M::ShowSanXing},
        {"ShowAD", static_cast<void (*)(S)>(&M::ShowAD)},
        {"ShowAD", static_cast<void (*)(S, S)>(&M::ShowAD)},
        {"ShowAD", static_cast<void (*)(S, S, S)>(&M::ShowAD)},
        {"ShowAD", static_cast<void (*)(S, S, S, S)>(&M::ShowAD)},
        {"ShowVideoAD", &M::ShowVideoAD},
        {"ShowVideo", &M::ShowVideo},
    });
    return table;
}

// ---- ZelkRewardManager --------------------------------------------------------------------

void ZelkRewardManager::awake() {
    engine::claim_singleton(instance, *this, engine::Survives::WithItsScene);
    // A duplicate is marked too, in the frame it goes.
    world().dont_destroy_on_load(game_object());
}

void ZelkRewardManager::editor_setup() {
    if (game_object().name() != ObjectName) game_object().set_name(ObjectName);
    Zelk_KuoZhan::Zero(transform());
    engine::log("激励管理器已就绪");
}

// The message's string is ignored; what to pay is decided by rewardAction alone.
void ZelkRewardManager::RewardCallBack(std::string) {
    // Run a copy: the reward may itself request a video, which replaces rewardAction while the
    // reward is still running.
    const std::function<void()> action = *rewardAction;
    // Empty when nothing is pending, for example on a second message after the reward was paid,
    // and then nothing runs.
    if (action) action();
    rewardAction = nullptr;
}

// Sends the same "ShowVideo" host call as the ad manager's own version, without storing a reward.
void ZelkRewardManager::ShowVideoAD(const std::string& objName, const std::string& methodName,
                                    const std::string& value) {
    ShowAD("ShowVideo", objName, methodName, value);
}

void ZelkRewardManager::ShowAD(const std::string& ADName, const std::string& objName, const std::string& methodName,
                               const std::string& value) {
    host_call_logged(ADName, {objName, methodName, value});
}

const engine::MethodTable& ZelkRewardManager::method_table() {
    static const auto table = engine::MethodTable::of<ZelkRewardManager>({
        {"RewardCallBack", &ZelkRewardManager::RewardCallBack},
        {"ShowVideoAD", &ZelkRewardManager::ShowVideoAD},
        {"ShowAD", &ZelkRewardManager::ShowAD},
    });
    return table;
}

}  // namespace channel_ads
