/*
 * Offers ad requests that need no code in the scene: two components attach a placement to the
 * widgets they find at start, one asks whenever it is enabled, and one exposes host calls by
 * method name. The first three go through ZelkADManager, while ShowOutAD calls the host directly.
 */
#include "game/channel_ads/scene_triggered_ads.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/channel_ads/host_call.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/channel_ads/zelk_kuozhan.h"

namespace channel_ads {

namespace {

// Every button and toggle of the loaded scenes, the persistent one included, active or not, asks
// for `placement` on each press (a toggle on each change, on or off).
void wire_every_widget(engine::World& world, void (*placement)()) {
    for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::Yes)) {
        if (!go->scene() || !go->scene()->is_loaded()) continue;
        // The two tests are independent, so an object carrying both widgets gets a listener on
        // each. Nothing checks for earlier listeners: with ShowADOnAnyWhere and ShowADOnPlay both
        // in a scene, one press makes two requests, one per placement.
        if (auto* button = go->get_component<engine::Button>())
            button->onClick.add_listener([placement] { placement(); });
        if (auto* toggle = go->get_component<engine::Toggle>())
            toggle->onValueChanged.add_listener([placement](bool) { placement(); });
    }
}

}  // namespace

void ShowADOnAnyWhere::editor_setup() {
    Zelk_KuoZhan::Zero(transform());
    game_object().set_name("ShowADOnAnyWhere");
}

void ShowADOnAnyWhere::start() { wire_every_widget(world(), &ZelkADManager::ShowADOnAnyWhere); }

void ShowADOnPlay::editor_setup() {
    Zelk_KuoZhan::Zero(transform());
    game_object().set_name("ShowADOnPlay");
}

void ShowADOnPlay::start() { wire_every_widget(world(), &ZelkADManager::ShowADOnPlay); }

void ShowADOnFinish::on_enable() { ZelkADManager::ShowADOnFinish(); }

void ShowOutAD::ShowAD() {
    engine::log("Show A AD.");
    // The result of host_call is dropped on purpose, so a missing host changes nothing for the
    // listener.
    host_call("ShowADByNiu");
}

void ShowOutAD::ShowADFiveTimes() {
    engine::log("Show Five Times AD.");
    host_call("ShowADByFiveTimes");
}

const engine::MethodTable& ShowOutAD::methods() const {
    static const auto table = engine::MethodTable::of<ShowOutAD>({
        {"ShowAD", &ShowOutAD::ShowAD},
        {"ShowADFiveTimes", &ShowOutAD::ShowADFiveTimes},
    });
    return table;
}

}  // namespace channel_ads
