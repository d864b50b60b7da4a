#pragma once
// PolicyManager is the privacy-policy button of the channel framework, on the object
// "Zelk_PolicyManager". Each time it is shown it asks the host whether to offer the policy
// ("SetPolicy"); an answer "setPolicy" of "-1" hides it, any other answer leaves it as it is. A
// press (pointer down) asks the host to show the policy ("Policy"). Limit: the policy itself is
// the host's; the button never shows anything of its own.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handlers.h"

namespace channel_ads {

class PolicyManager : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    static inline const std::string ObjectName = "Zelk_PolicyManager";
    static inline const std::string AnswerMethod = "setPolicy";

    std::string TestValue = "1";

    void editor_setup() override;
    void on_enable() override;
    void on_pointer_down(const engine::PointerEventData& event) override;

    static void SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                          const std::string& testValue);
    // The host call "Policy".
    static void Policy();
    // The host's answer.
    void setPolicy(std::string value);

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
