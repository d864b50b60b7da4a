#pragma once
// EmailManager is the customer-service e-mail label of the channel framework, on the object
// "Zelk_EmailManager". Each time it is shown it asks the host for the mailbox ("SetEmail"); the
// host answers with "setEmail": "-1" hides the label, any other value is shown as the mailbox
// name with the framework's mail domain. Limit: without an answer the label keeps the text the
// scene gave it.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace channel_ads {

class EmailManager : public engine::Behaviour {
public:
    static inline const std::string ObjectName = "Zelk_EmailManager";
    static inline const std::string AnswerMethod = "setEmail";
    // Appended to the mailbox name the host sends.
    static inline const std::string MailDomainSuffix = "@163.com";

    engine::Ref<engine::Text> EmailNum;
    std::string TestValue = "1234567890";

    void editor_setup() override;
    void on_enable() override;

    // The query: the host answers `SetMethod` of `EmailManagerName` with a value.
    static void SetEmail(const std::string& EmailManagerName, const std::string& SetMethod,
                         const std::string& testValue);
    // The host's answer.
    void setEmail(std::string value);

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
