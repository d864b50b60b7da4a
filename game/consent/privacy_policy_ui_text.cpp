/*
 * Puts the kept privacy text on a screen, or loads it first, depending on the scene, the stored
 * consent and whether this launch has already asked. start() makes that choice. load_text() hands
 * the path to the shared loader, and its callback both keeps the text and fills this screen's
 * fields. `check` and `result` are static, so one instance's load serves the instances that start
 * later.
 */
#include "game/consent/privacy_policy_ui_text.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/consent/privacy_text.h"
#include "game/consent/streaming_picture.h"
#include "game/shared/settings_keys.h"

namespace consent {

engine::LaunchLocal<std::string> Privacy_PolicyUIText::result;
engine::LaunchLocal<bool> Privacy_PolicyUIText::check{false};

void Privacy_PolicyUIText::start() {
    const engine::Scene* active = world().active_scene();
    if (active && active->build_index() == 0) {
        if (*check) return;
        if (shared::prefs().get_int(shared::keys::ConsentAd, 0) != 0) return;
        check = true;
        load_text();
        return;
    }
    // `check` means asked for, not arrived, so `result` can still be empty here.
    if (*check) {
        fill_fields(*result);
        return;
    }
    // Set before the load, not in its callback: a failed load never runs the callback, and the
    // flag would then stay false and the next screen would load again.
    check = true;
    load_text();
}

void Privacy_PolicyUIText::load_text() {
    filePath = streaming_asset_path(world(), streaming_files::PrivacyText);
    // Only a deciphered text reaches `result`: a failed load keeps it as it was (empty), so no
    // later screen shows the file's cipher text as the policy.
    load_privacy_text(*this, filePath, [this](const std::string& text) {
        result = text;
        fill_fields(text);
    });
}

void Privacy_PolicyUIText::fill_fields(const std::string& text) {
    for (const engine::Ref<engine::Text>& field : privacyUI)
        if (engine::Text* t = field.get()) t->set_text(text);
}

void Privacy_PolicyUIText::PrivacyEnd() { engine::log("PrivacyEnd"); }

void Privacy_PolicyUIText::OnPrivacyClick() { engine::log("cliked"); }

const engine::MethodTable& Privacy_PolicyUIText::methods() const {
    static const auto table = engine::MethodTable::of<Privacy_PolicyUIText>({
        {"PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd},
        {"OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick},
    });
    return table;
}

}  // namespace consent
