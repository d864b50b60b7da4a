#pragma once
// PolicyManager is the privacy-policy button of the channel framework, on the object
// "Zelk_PolicyManager": shown, it asks the host "SetPolicy"; the answer "setPolicy" of "-1" hides
// it; a press asks the host to show the policy ("Policy"). See ServiceButton.

#include <string>

#include "game/channel_ads/service_button.h"

namespace channel_ads {

class PolicyManager : public ServiceButton {
public:
    static inline const std::string ObjectName = "Zelk_PolicyManager";
    static inline const std::string AnswerMethod = "setPolicy";

    PolicyManager();

    static void SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                          const std::string& testValue);
    // The host call "Policy".
    static void Policy();
    // The host's answer.
    void setPolicy(std::string value) { answer(value); }

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
