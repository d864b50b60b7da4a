/*
 * Binds the shared ServiceButton behaviour to the privacy policy: the texts here choose the host
 * methods, and the base decides when to call them.
 */
#include "game/channel_ads/policy_manager.h"

#include "game/channel_ads/zelk_ad_manager.h"

namespace channel_ads {

namespace {
// The order follows the fields of ServiceButtonTexts: object, answer, query and open names first,
// then the logs and caption.
const ServiceButtonTexts kTexts{"Zelk_PolicyManager",
                                "setPolicy",
                                "SetPolicy",
                                "Policy",
                                "隐私政策检测器已就绪",
                                "隐私政策管理器名字已重置",
                                "隐私政策",
                                "隐私政策按钮文案已重置为“隐私政策”"};
}

PolicyManager::PolicyManager() : ServiceButton(kTexts) {}

void PolicyManager::SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                              const std::string& testValue) {
    host_call_logged(kTexts.query_method, {PolicyManagerName, SetMethod, testValue});
}

void PolicyManager::Policy() { host_call_logged(kTexts.open_method); }

const engine::MethodTable& PolicyManager::methods() const {
    // Lets "setPolicy" be called by name; on_enable sends that same string to the host through
    // kTexts.answer_method.
    static const auto table = engine::MethodTable::of<PolicyManager>({
        {"setPolicy", &PolicyManager::setPolicy},
    });
    return table;
}

}  // namespace channel_ads
