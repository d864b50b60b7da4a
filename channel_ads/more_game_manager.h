#pragma once
// MoreGameManager is the more-games button of the channel framework, on the object
// "Zelk_MoreGameManager". Each time it is shown it asks the host whether to offer more games
// ("SetMoreGame"); an answer "setMoreGame" of "-1" hides it, any other answer leaves it as it is.
// A press (pointer down) asks the host to show its games ("MoreGame"). Limit: the list of games is
// the host's; the button never shows anything of its own.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handlers.h"

namespace channel_ads {

class MoreGameManager : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    static inline const std::string ObjectName = "Zelk_MoreGameManager";
    static inline const std::string AnswerMethod = "setMoreGame";

    std::string TestValue = "1";

    void editor_setup() override;
    void on_enable() override;
    void on_pointer_down(const engine::PointerEventData& event) override;

    static void SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                            const std::string& testValue);
    // The host call "MoreGame".
    static void MoreGame();
    // The host's answer.
    void setMoreGame(std::string value);

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
