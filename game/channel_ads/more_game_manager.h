#pragma once
// MoreGameManager is the more-games button of the channel framework, on the object
// "Zelk_MoreGameManager": shown, it asks the host "SetMoreGame"; the answer "setMoreGame" of "-1"
// hides it; a press asks the host to show its games ("MoreGame"). See ServiceButton.

#include <string>

#include "game/channel_ads/service_button.h"

namespace channel_ads {

class MoreGameManager : public ServiceButton {
public:
    static inline const std::string ObjectName = "Zelk_MoreGameManager";
    static inline const std::string AnswerMethod = "setMoreGame";

    MoreGameManager();

    static void SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                            const std::string& testValue);
    // The host call "MoreGame".
    static void MoreGame();
    // The host's answer.
    void setMoreGame(std::string value) { answer(value); }

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
