/*
 * Turns the button's enable and press callbacks into host calls, and the host's answer into
 * visibility. The request carries the object's name and the name of the answer method, and the
 * method table exposes that method under the same name.
 */
#include "channel_ads/more_game_manager.h"

#include "channel_ads/zelk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace channel_ads {

void MoreGameManager::editor_setup() {
    engine::log("更多精彩检测器已就绪");
    // Renamed every time, unlike the e-mail label: the log tells the designer the name is fixed.
    engine::log("更多精彩管理器名字已重置");
    game_object().set_name(ObjectName);
    if (engine::Text* text = game_object().get_component_in_children<engine::Text>(true)) {
        engine::log("更多精彩按钮文案已重置为“更多精彩”");
        text->set_text("更多精彩");
    }
}

// The name is read at each enable, so a renamed object is announced under its current name.
void MoreGameManager::on_enable() { SetMoreGame(game_object().name(), AnswerMethod, TestValue); }

void MoreGameManager::on_pointer_down(const engine::PointerEventData&) { MoreGame(); }

void MoreGameManager::SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                                  const std::string& testValue) {
    host_call_logged("SetMoreGame", {MoreGameManagerName, SetMethod, testValue});
}

void MoreGameManager::MoreGame() { host_call_logged("MoreGame"); }

void MoreGameManager::setMoreGame(std::string value) {
    // The comparison is on exact text: "-1" hides the button, while "0" or an empty string returns
    // here.
    if (value != "-1") return;
    engine::log("隐藏" + game_object().name());
    game_object().set_active(false);
}

const engine::MethodTable& MoreGameManager::methods() const {
    // Built on the first call and shared by all instances; the key must stay equal to
    // AnswerMethod.
    static const auto table = engine::MethodTable::of<MoreGameManager>({
        {"setMoreGame", &MoreGameManager::setMoreGame},
    });
    return table;
}

}  // namespace channel_ads
