/*
 * Turns a click into a host call and lists the answer's method by name, so that a message can
 * reach it; editor_setup() gives the object the name that the logged hint tells the host to
 * address.
 */
#include "game/channel_ads/clean_package_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/channel_ads/host_call.h"

namespace channel_ads {

void CleanPackageData::editor_setup() {
    if (game_object().name() != LogOutButton_Name) game_object().set_name(LogOutButton_Name);
    if (engine::Text* text = game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes))
        text->set_text("注销账号");
}

void CleanPackageData::on_pointer_click(const engine::PointerEventData&) { CleanAndroidPackageData(); }

void CleanPackageData::CleanAndroidPackageData() {
    if (!host_call("CleanPackageData"))
        engine::log(
            "CleanPackageData\n如果游戏内有需要因此清理的游戏数据，请回调(\"Zelk_LogOutButton\","
            "\"CleanPackageCallBack\",\"\")");
}

// Does nothing, but stays listed in methods() so that the host's answer finds a target.
void CleanPackageData::CleanPackageCallBack(std::string) {}

const engine::MethodTable& CleanPackageData::methods() const {
    // Built on the first call and shared by all instances.
    static const auto table = engine::MethodTable::of<CleanPackageData>({
        {"CleanPackageCallBack", &CleanPackageData::CleanPackageCallBack},
    });
    return table;
}

}  // namespace channel_ads
