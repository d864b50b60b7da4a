/*
 * Runs the exchange between a button and the host: enabling sends a query carrying the object's
 * name and the answer method, and the reply comes back through answer, which may hide the object.
 */
#include "game/channel_ads/service_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/channel_ads/zelk_ad_manager.h"

namespace channel_ads {

void ServiceButton::editor_setup() {
    engine::log(m_texts.ready_log);
    // Renamed every time, unlike the e-mail label: the log tells the designer the name is fixed.
    engine::log(m_texts.rename_log);
    game_object().set_name(m_texts.object_name);
    if (engine::Text* text = game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes)) {
        engine::log(m_texts.caption_log);
        text->set_text(m_texts.caption);
    }
}

void ServiceButton::on_enable() {
    // The current name is sent as the reply address, so it is read at each enabling.
    host_call_logged(m_texts.query_method, {game_object().name(), m_texts.answer_method, TestValue});
}

void ServiceButton::on_pointer_down(const engine::PointerEventData&) { host_call_logged(m_texts.open_method); }

void ServiceButton::answer(const std::string& value) {
    // Only the exact text "-1" hides; "0", "1" or an empty string leaves the button shown.
    if (value != "-1") return;
    engine::log("隐藏" + game_object().name());
    game_object().set_active(false);
}

}  // namespace channel_ads
