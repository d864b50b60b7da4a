#pragma once
// ZelkADManager is the channel framework's single entry point for ad requests: one static
// placement per moment of the game, each one host call; the host decides what to show and nobody
// waits for it. Rewarded videos go through ZelkRewardManager, which holds the one pending reward
// and pays it once when the host's "RewardCallBack" message arrives.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "game/channel_ads/ad_list.h"

namespace channel_ads {

class ZelkADManager : public engine::Behaviour {
public:
    static engine::Ref<ZelkADManager> _instance;
    // The launch's button list, shared with the button ad detector.
    static engine::LaunchLocal<std::shared_ptr<ADList>> _ADList;

    void awake() override;
    // Logs "广告管理器已就绪" and adds the button ad detector that carries this object along.
    void editor_setup() override;

    // Placements: each is one host call without arguments.
    static void ShowTestNative();
    static void ShowTestTable();  // host method "ShowTestChaPing"
    static void ShowADOnPlay();
    static void ShowADOnAnyWhere();
    static void ShowADOnStart();
    static void ShowADOnSetting();
    static void ShowADOnFinish();
    static void ShowADOnPause();
    static void ShowADOnBack();
    static void VantaExit();
    static void ShowOPPO();
    static void ShowVIVO();
    static void ShowOV();  // "ShowOPPO" then "ShowVIVO"
    static void Show233();
    static void ShowSanXing();

    // Counts calls under the caller's settings key; every call past `clickNum` resets the count
    // and requests the paired ads.
    static void ShowOV(const std::string& Key, int clickNum);

    // The host call of method ADName with 0 to 3 strings (object, method, value).
    static void ShowAD(const std::string& ADName);
    static void ShowAD(const std::string& ADName, const std::string& objName);
    static void ShowAD(const std::string& ADName, const std::string& objName, const std::string& methodName);
    static void ShowAD(const std::string& ADName, const std::string& objName, const std::string& methodName,
                       const std::string& value);
    static void ShowVideoAD(const std::string& objName, const std::string& methodName, const std::string& value);

    // Requests a rewarded video whose reward is `action`; a newer request replaces an unpaid one.
    static void ShowVideo(std::function<void()> action);

    // The name table: every placement and request above, for scene bindings and scripts.
    static const engine::MethodTable& method_table();
    const engine::MethodTable& methods() const override { return method_table(); }
};

class ZelkRewardManager : public engine::Behaviour {
public:
    static engine::Ref<ZelkRewardManager> instance;
    // The name its object takes, made on the first rewarded video.
    static inline const std::string ObjectName = "Zelk_RewardManager";
    // The one pending reward. It belongs to its launch: one left pending when an earlier world of
    // this process went is gone with that world, and never paid.
    static engine::LaunchLocal<std::function<void()>> rewardAction;

    void awake() override;
    void editor_setup() override;

    // The host's answer after a watched video: pays the pending reward, at most once.
    void RewardCallBack(std::string value);

    static void ShowVideoAD(const std::string& objName, const std::string& methodName, const std::string& value);
    static void ShowAD(const std::string& ADName, const std::string& objName, const std::string& methodName,
                       const std::string& value);

    static const engine::MethodTable& method_table();
    const engine::MethodTable& methods() const override { return method_table(); }
};

// The host call with the framework's failure log: "接口：<method>(<parameters>)没有实现".
void host_call_logged(const std::string& method, const std::vector<std::string>& args = {});
// The log text of a failed host call with that many string arguments.
std::string not_implemented_text(const std::string& method, std::size_t argument_count);

}  // namespace channel_ads
