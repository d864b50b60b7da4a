/*
 * Links the button to the host in both directions: enabling it sends a query, pressing it sends a
 * request, and the answer arrives as a string that may deactivate the object. The query names the
 * object and method to answer to.
 */
#include "channel_ads/policy_manager.h"

#include "channel_ads/zelk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace channel_ads {

void PolicyManager::editor_setup() {
    engine::log("隐私政策检测器已就绪");
    // Renamed every time, unlike the e-mail label: the log tells the designer the name is fixed.
    engine::log("隐私政策管理器名字已重置");
    game_object().set_name(ObjectName);
    // A button without a text component below it keeps its new name and skips the label reset.
    if (engine::Text* text = game_object().get_component_in_children<engine::Text>(true)) {
        engine::log("隐私政策按钮文案已重置为“隐私政策”");
        text->set_text("隐私政策");
    }
}

void PolicyManager::on_enable() { SetPolicy(game_object().name(), AnswerMethod, TestValue); }

void PolicyManager::on_pointer_down(const engine::PointerEventData&) { Policy(); }

void PolicyManager::SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                              const std::string& testValue) {
    host_call_logged("SetPolicy", {PolicyManagerName, SetMethod, testValue});
}

void PolicyManager::Policy() { host_call_logged("Policy"); }

void PolicyManager::setPolicy(std::string value) {
    if (value != "-1") return;
    engine::log("隐藏" + game_object().name());
    // Nothing in this class activates the object again, so after "-1" showing it is up to other
    // code.
    game_object().set_active(false);
}

const engine::MethodTable& PolicyManager::methods() const {
    // This string is what a lookup by name matches, so renaming the method means changing it and
    // AnswerMethod together.
    static const auto table = engine::MethodTable::of<PolicyManager>({
        {"setPolicy", &PolicyManager::setPolicy},
    });
    return table;
}

}  // namespace channel_ads
