#pragma once
// A service button of the channel framework (the privacy policy, more games): each time it is
// shown it asks the host whether to offer the service, an answer of "-1" hides it, and a press
// (pointer down) asks the host to show the service. The two buttons differ only in their names
// and texts, which each class gives as its ServiceButtonTexts. Limit: the service itself is the
// host's; the button never shows anything of its own.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handlers.h"

namespace channel_ads {

struct ServiceButtonTexts {
    const char* object_name;    // the scene object's name, "Zelk_…Manager"
    const char* answer_method;  // the method the host answers, "set…"
    const char* query_method;   // the host call asking whether to offer it, "Set…"
    const char* open_method;    // the host call showing it
    const char* ready_log;      // logged at set-up
    const char* rename_log;     // logged when the name is reset
    const char* caption;        // the button's text
    const char* caption_log;    // logged when the text is reset
};

class ServiceButton : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    std::string TestValue = "1";

    void editor_setup() override;
    void on_enable() override;
    void on_pointer_down(const engine::PointerEventData& event) override;

protected:
    explicit ServiceButton(const ServiceButtonTexts& texts) : m_texts(texts) {}
    // The host's answer: "-1" hides the button.
    void answer(const std::string& value);

private:
    const ServiceButtonTexts& m_texts;
};

}  // namespace channel_ads
