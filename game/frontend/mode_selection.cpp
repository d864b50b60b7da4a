/*
 * Three button handlers differ only in the text they pass to one shared routine, which does the
 * storing and loading.
 */
#include "game/frontend/mode_selection.h"

#include "engine/core/world.h"
#include "game/frontend/scene_fields.h"
#include "game/shared/scene_names.h"
#include "game/shared/settings_keys.h"

namespace frontend {

void ModeSelection::SANDSTORM() { choose(SandStormMode); }
void ModeSelection::FROZEN() { choose(FrozenMode); }
void ModeSelection::MUD() { choose(MudMode); }

void ModeSelection::choose(const char* mode) {
    // The overlay goes up before the load is asked for, so it covers the menu while loading runs.
    // The mode is likewise stored first, so it is in the preferences before the next scene can
    // start.
    set_shown(loading, "ModeSelection", "loading", true);
    shared::prefs().set_string(shared::keys::Mode, mode);
    world().load_scene_async(shared::scenes::vehicleSelection);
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
