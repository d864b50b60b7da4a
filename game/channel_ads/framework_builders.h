#pragma once
// Scene-builder helpers for the channel framework's own controls: the objects every build's first
// scene carries, the reminder canvas, the music manager and its settings widget, the service
// controls (e-mail label, policy and more-games buttons), the log-out button, the video icon and
// the simple timed tip. Each returns its component after its editor set-up has run, and every
// button, toggle and slider gets an object name of its own, so the button list asset can name it.
// Limit: call them while a scene is being built (the set-ups run only then); there is no artwork.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/audio_clip.h"
#include "game/channel_ads/framework_settings.h"

namespace channel_ads {

class Zelk_PausePanelManager;
class Zelk_BgmManager;
class Zelk_MusicSetting;
class EmailManager;
class PolicyManager;
class MoreGameManager;
class CleanPackageData;
class PlayVideoIcon;
class TipTimer;

// Names the builders give the framework's buttons, toggles and sliders.
namespace widget_names {
inline constexpr const char* TipConfirmButton = "Zelk_TipConfirmButton";        // "好的" of the tip panel
inline constexpr const char* PauseContinueButton = "Zelk_PauseContinueButton";  // "继续游戏"
inline constexpr const char* MusicToggle = "Zelk_MusicToggle";
inline constexpr const char* MusicVolumeSlider = "Zelk_MusicVolumeSlider";
inline constexpr const char* MusicVolumeLabel = "Zelk_MusicVolumeLabel";
inline constexpr const char* TipTimerConfirmButton = "Zelk_TipTimerConfirmButton";
}  // namespace widget_names

// The framework's objects of every build's first scene: "GameId" holding `game_id`, the ad manager
// "Zelk_ADManager", the reminder canvas with the timed reminder as `settings` tune it, and the
// music manager. Each marks itself to survive scene loads. It also lets the ad layer's placements
// reach the ad-loading warning (AdLoadWarning::install_entry).
void build_framework_objects(engine::World& world, const std::string& game_id, const FrameworkSettings& settings);

// The reminder canvas "Zelk_PausePanelManager" with its tip and pause panels; the timed reminder
// runs when `timed_reminder` is set.
Zelk_PausePanelManager& build_pause_panel_manager(engine::World& world, bool timed_reminder = false);

// "Zelk_BGM Manager" with its looping source and `music` (may be empty).
Zelk_BgmManager& build_bgm_manager(engine::World& world, std::shared_ptr<engine::AudioClip> music = nullptr);

// A music-setting panel under `parent`: toggle, 0..10 slider and "音量：" label.
Zelk_MusicSetting& build_music_setting(engine::World& world, engine::Transform& parent);

// "Zelk_EmailManager": the e-mail label, placed at the parent's upper left corner.
EmailManager& build_email_label(engine::World& world, engine::Transform& parent);
// "Zelk_PolicyManager" and "Zelk_MoreGameManager": the two service buttons.
PolicyManager& build_policy_button(engine::World& world, engine::Transform& parent);
MoreGameManager& build_more_game_button(engine::World& world, engine::Transform& parent);
// "Zelk_LogOutButton".
CleanPackageData& build_log_out_button(engine::World& world, engine::Transform& parent);
// "Zelk_PlayVideoIconManager" with its icon "Zelk_PlayVideoIcon" as first child.
PlayVideoIcon& build_video_icon(engine::World& world, engine::Transform& parent);
// A TipTimer whose first child is its tip panel with a text and the confirm button.
TipTimer& build_tip_timer(engine::World& world, engine::Transform& parent);

}  // namespace channel_ads
