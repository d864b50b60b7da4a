#include "game/frontend/menu_music.h"

#include "engine/core/singleton.h"

namespace frontend {

engine::Ref<MenuMusic> MenuMusic::instance;

void MenuMusic::awake() {
    if (engine::claim_singleton(instance, *this)) return;
    // Switched off now, the copy's audio source either never starts (it comes after this
    // behaviour on the object) or stops at once, so it never plays beside the surviving one.
    game_object().set_active(false);
}

}  // namespace frontend
