/*
 * Turns each of the three mode buttons into one call of choose with its own setting value.
 */
#include "frontend/mode_selection.h"

#include "engine/core/world.h"
#include "frontend/scene_fields.h"
#include "saved_state/scene_names.h"
#include "saved_state/settings_keys.h"

namespace frontend {

void ModeSelection::SANDSTORM() { choose(SandStormMode); }
void ModeSelection::FROZEN() { choose(FrozenMode); }
void ModeSelection::MUD() { choose(MudMode); }

void ModeSelection::choose(const char* mode) {
    // The load runs in the background and this screen stays up meanwhile, so the overlay goes on
    // first to show that the press was taken.
    set_shown(loading, "ModeSelection", "loading", true);
    saved_state::prefs().set_string(saved_state::keys::Mode, mode);
    world().load_scene_async(saved_state::scenes::vehicleSelection);
}

const engine::MethodTable& ModeSelection::methods() const {
    static const auto table = engine::MethodTable::of<ModeSelection>({
        {"SANDSTORM", &ModeSelection::SANDSTORM},
        {"FROZEN", &ModeSelection::FROZEN},
        {"MUD", &ModeSelection::MUD},
    });
    return table;
}

}  // namespace frontend
