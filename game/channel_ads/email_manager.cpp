/*
 * Prepares the mailbox label in the editor, asks the host for the mailbox on every enable, and
 * writes the answer into the text. The answer comes back by object and method name, so the name
 * set in editor_setup(), the one sent by on_enable() and the entry in methods() have to fit
 * together.
 */
#include "game/channel_ads/email_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/outline.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/channel_ads/zelk_panel_blocks.h"

namespace channel_ads {

void EmailManager::editor_setup() {
    engine::log("邮箱检测器已就绪");
    if (game_object().name() != ObjectName) {
        engine::log("邮箱管理器名字已重置");
        game_object().set_name(ObjectName);
    }
    if (engine::RectTransform* rect = game_object().rect_transform()) {
        // The rectangle's own width and height are passed back in, so only its position changes: 5
        // units from the parent's left and top edges.
        set_inset_and_size_from_parent_edge(*rect, RectEdge::Left, 5, rect->width());
        set_inset_and_size_from_parent_edge(*rect, RectEdge::Top, 5, rect->height());
    }
    // A label that already has its text is left alone, so running the set-up again does not
    // overwrite its style or content.
    if (EmailNum) return;
    engine::Text* text = game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
    if (!text) return;
    EmailNum = text;
    text->set_color({0.5f, 0.5f, 0.5f, 1});
    text->set_font_style(engine::FontStyle::Bold);
    text->set_alignment(engine::TextAnchor::UpperLeft);
    text->set_horizontal_overflow(engine::HorizontalWrapMode::Overflow);
    text->set_vertical_overflow(engine::VerticalWrapMode::Overflow);
    text->set_font_size(20);
    text->set_text("客服邮箱：" + TestValue + MailDomainSuffix);
    if (!text->game_object().get_component<engine::Outline>()) {
        engine::Outline& outline = text->game_object().add_component<engine::Outline>();
        outline.set_effect_color(engine::Color::white());
        outline.set_effect_distance({2, 2});
    }
}

void EmailManager::on_enable() {
    // Sends the object's current name rather than ObjectName, so a renamed object still gives the
    // host its real address.
    SetEmail(game_object().name(), AnswerMethod, TestValue);
    // A label, not a button: a button component on it must not take presses.
    if (engine::Button* button = game_object().get_component<engine::Button>()) button->set_enabled(false);
}

void EmailManager::SetEmail(const std::string& EmailManagerName, const std::string& SetMethod,
                            const std::string& testValue) {
    if (!host_call("SetEmail", {EmailManagerName, SetMethod, testValue}))
        engine::log(not_implemented_text("SetEmail", 0));
}

void EmailManager::setEmail(std::string value) {
    // Only the exact text "-1" hides the label. Nothing here activates the object again, so a
    // later mailbox value would change the text but leave the label hidden.
    if (value == "-1") {
        engine::log("隐藏" + game_object().name());
        game_object().set_active(false);
        return;
    }
    if (EmailNum) EmailNum->set_text("客服邮箱：" + value + MailDomainSuffix);
}

const engine::MethodTable& EmailManager::methods() const {
    static const auto table = engine::MethodTable::of<EmailManager>({
        {"setEmail", &EmailManager::setEmail},
    });
    return table;
}

}  // namespace channel_ads
