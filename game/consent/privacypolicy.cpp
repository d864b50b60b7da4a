/*
 * Switches between two states of the privacy screen by setting three objects active or inactive.
 * The two handlers are exact opposites, so an object added to one belongs in the other too.
 */
#include "game/consent/privacypolicy.h"

namespace consent {

namespace {

// Resolves the reference at each click, so an object that has gone since is passed over.
void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.get()) go->set_active(on);
}

}  // namespace

void privacypolicy::OnPrivacyButtonClicked() {
    show(scrollview, true);
    show(crossbt, true);
    show(privacyButton, false);
}

void privacypolicy::OnExitButtonClicked() {
    show(scrollview, false);
    show(crossbt, false);
    show(privacyButton, true);
}

const engine::MethodTable& privacypolicy::methods() const {
    static const auto table = engine::MethodTable::of<privacypolicy>({
        {"OnPrivacyButtonClicked", &privacypolicy::OnPrivacyButtonClicked},
        {"OnExitButtonClicked", &privacypolicy::OnExitButtonClicked},
    });
    return table;
}

}  // namespace consent
