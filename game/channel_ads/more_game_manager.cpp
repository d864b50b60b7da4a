/*
 * Supplies the names and texts with which ServiceButton runs the more-games button, plus static
 * forms of its two host calls.
 */
#include "game/channel_ads/more_game_manager.h"

#include "game/channel_ads/zelk_ad_manager.h"

namespace channel_ads {

namespace {
// Positional, in the field order of ServiceButtonTexts; every entry is a const char*, so two
// swapped entries still compile.
const ServiceButtonTexts kTexts{"Zelk_MoreGameManager",
                                "setMoreGame",
                                "SetMoreGame",
                                "MoreGame",
                                "更多精彩检测器已就绪",
                                "更多精彩管理器名字已重置",
                                "更多精彩",
                                "更多精彩按钮文案已重置为“更多精彩”"};
}

// The base keeps a reference to kTexts, not a copy, so kTexts must have static storage.
MoreGameManager::MoreGameManager() : ServiceButton(kTexts) {}

void MoreGameManager::SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                                  const std::string& testValue) {
    host_call_logged(kTexts.query_method, {MoreGameManagerName, SetMethod, testValue});
}

void MoreGameManager::MoreGame() { host_call_logged(kTexts.open_method); }

const engine::MethodTable& MoreGameManager::methods() const {
    // This key must equal the answer_method in kTexts, the name the host is told to answer.
    static const auto table = engine::MethodTable::of<MoreGameManager>({
        {"setMoreGame", &MoreGameManager::setMoreGame},
    });
    return table;
}

}  // namespace channel_ads
