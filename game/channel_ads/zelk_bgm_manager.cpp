/*
 * Keeps the music source in step with a stored on/off setting. awake finds the source and
 * subscribes to both events, then start sets the clip and raises the event matching the setting,
 * so the first play or pause runs through the same handlers as later switches. The subscriptions
 * must therefore exist before start.
 */
#include "game/channel_ads/zelk_bgm_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"

namespace channel_ads {

engine::Ref<Zelk_BgmManager> Zelk_BgmManager::instance;
BGM_Event Zelk_BgmManager::BGM_ON{"Zelk_BgmManager.BGM_ON"};
BGM_Event Zelk_BgmManager::BGM_OFF{"Zelk_BgmManager.BGM_OFF"};

void Zelk_BgmManager::editor_setup() {
    transform().set_local_position({0, 0, 0});
    transform().set_local_scale(engine::Vector3::one());
    transform().set_local_rotation({});
    game_object().set_name(ObjectName);
    // An existing source is reused, so running setup again adds no second one.
    engine::AudioSource* source = game_object().get_component<engine::AudioSource>();
    if (!source) source = &game_object().add_component<engine::AudioSource>();
    source->set_loop(true);
    // The music goes on when the game pauses the listener (menus that silence sound effects).
    source->set_ignore_listener_pause(true);
}

void Zelk_BgmManager::awake() {
    _aud = game_object().get_component<engine::AudioSource>();
    // Both subscriptions end with this behaviour, a duplicate's too.
    connect(BGM_ON.sink(), &Zelk_BgmManager::BGM_Play);
    connect(BGM_OFF.sink(), &Zelk_BgmManager::BGM_Stop);
    engine::claim_singleton(instance, *this);
}

void Zelk_BgmManager::start() {
    // Set before the event below, so that playing starts with this clip; with no music assigned,
    // the source keeps the clip it has.
    if (_backGroundMusic && _aud) _aud->set_clip(_backGroundMusic);
    // The handler writes the setting back, so a stored value other than 1, such as 2, becomes 0.
    if (shared::prefs().get_int(BGM_TYPE, shared::keys::BGM_TYPE_default) == 1)
        BGM_ON.raise();
    else
        BGM_OFF.raise();
}

void Zelk_BgmManager::BGM_Play() {
    engine::log("BGM 开启");
    // Saved even when there is no source to play.
    shared::prefs().set_int(BGM_TYPE, 1);
    if (_aud) _aud->play();
}

void Zelk_BgmManager::BGM_Stop() {
    engine::log("BGM 关闭");
    shared::prefs().set_int(BGM_TYPE, 0);
    if (_aud) _aud->pause();
}

const engine::MethodTable& Zelk_BgmManager::methods() const {
    static const auto table = engine::MethodTable::of<Zelk_BgmManager>({
        {"BGM_Play", &Zelk_BgmManager::BGM_Play},
        {"BGM_Stop", &Zelk_BgmManager::BGM_Stop},
    });
    return table;
}

}  // namespace channel_ads
