/*
 * Holds the launch's passphrase in the world's services and turns the privacy file into text for a
 * caller's callback. load_privacy_text() picks the way of reading; both ways meet in
 * decipher_and_hand_on(), which looks the passphrase up, deciphers, and calls back only on
 * success. The passphrase therefore has to be set before the first load.
 */
#include "game/consent/privacy_text.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "engine/platform/application.h"
#include "game/consent/privacy_cipher.h"

namespace consent {

namespace {

// The launch's passphrase, one per world; it goes with the world.
struct LaunchPassphrase {
    std::optional<PrivacyPassphrase> passphrase;
};

// Looks the passphrase up at the moment of use, so on Android that is after the request has
// finished. An empty callback is allowed: the text is then deciphered and dropped.
void decipher_and_hand_on(const std::string& file_text, const PrivacyTextLoaded& loaded) {
    const PrivacyPassphrase* passphrase = launch_privacy_passphrase(engine::current_world());
    if (!passphrase) {
        engine::log_error(std::string(PrivacyTextRefused) + "this launch has no privacy passphrase");
        return;
    }
    PrivacyCipherResult result = decipher_privacy_text(file_text, *passphrase);
    if (!result.ok()) {
        engine::log_error(std::string(PrivacyTextRefused) + result.error_text());
        return;
    }
    if (loaded) loaded(result.text);
}

// Takes both parameters by value because the routine outlives the call that starts it; references
// could dangle once it waits.
engine::Routine request_privacy_text(std::string location, PrivacyTextLoaded loaded) {
    std::shared_ptr<engine::WebRequest> request = engine::current_world().web().get(location);
    co_await engine::wait_for(request);
    if (!request->error().empty()) {
        engine::log_error("filenotfound");
        co_return;
    }
    decipher_and_hand_on(request->text(), loaded);
}

}  // namespace

// The holder is added even when resolving failed, with nothing in it. The passphrase is moved
// since it cannot be copied.
void set_launch_privacy_passphrase(engine::World& world, PassphraseResult resolved) {
    if (!resolved.ok()) engine::log_error(resolved.error);
    auto held = std::make_unique<LaunchPassphrase>();
    held->passphrase = std::move(resolved.passphrase);
    world.services().add(std::move(held));
}

// A missing holder and an empty one both give nullptr. The pointer leads into the world's holder,
// so the caller must not keep it beyond the world.
const PrivacyPassphrase* launch_privacy_passphrase(engine::World& world) {
    LaunchPassphrase* held = world.services().find<LaunchPassphrase>();
    return held && held->passphrase ? &*held->passphrase : nullptr;
}

void load_privacy_text(engine::Behaviour& owner, const std::string& path, PrivacyTextLoaded loaded) {
    if (owner.world().application().is_android()) {
        // The streaming-assets folder of an Android app is read by a web request, as it is.
        owner.start_routine(request_privacy_text(path, std::move(loaded)));
        return;
    }
    std::string file_text;
    try {
        file_text = engine::files::read_all_text(path);
    } catch (const std::exception& e) {
        engine::log_error(e.what());
        return;
    }
    decipher_and_hand_on(file_text, loaded);
}

}  // namespace consent
