/*
 * Holds the built-in session as one raw string in the script language, along with a name for it.
 * The steps run top to bottom and build on each other: a `mark` has to come before the `since`
 * that names it, and the block after `relaunch` expects again the settings that earlier steps
 * wrote.
 */
#pragma once
// The session `wreckfield play` runs when no script is named: a first session on a channel
// build for Android, from the entry canvas into the game, the menu's ad layer at work.

namespace app {

inline constexpr const char* kBuiltinSessionName = "built-in first session";

inline constexpr const char* kBuiltinSession = R"(# The first session of a new player on an Android channel build.
launch flavor=channel platform=android
frames 1
expect scene Entry
expect active StartButton
expect prefs GameId == "wreckfield"

mark start
press StartButton
expect active LoadingPanel
# The loading bar stays up for its minimum time, then the pause panel says where we are.
wait-for text InfoText == "进入游戏" within 10
expect scene MainMenu
expect timescale 1
expect calls since start count ShowOPPO == 1
expect calls since start count ShowVIVO == 1
# The menu asks the host for its service controls.
expect calls since start count SetEmail == 1
expect text Zelk_EmailManager == "客服邮箱：wreckfield_service@163.com"
press PauseCloseButton
expect inactive PausePanel
dump

# The framework's controls in the menu: music off and quieter, the service pages, log-out.
mark controls
toggle Zelk_MusicToggle off
expect prefs BGM_TYPE == 0
slide Zelk_MusicVolumeSlider 8
expect prefs BGM_VOLUME_TYPE == 8
expect text Zelk_MusicVolumeLabel == "音量：8"
press Zelk_PolicyManager
press Zelk_MoreGameManager
press Zelk_LogOutButton
frames 2
# The service buttons make their own host calls and no further ad request.
expect calls since controls == ShowADOnAnyWhere, Policy, MoreGame, CleanPackageData

# The health reminder comes after 45 s of play; its pause panel freezes the game.
wait-game 46
expect active TipPanel
press Zelk_TipConfirmButton
expect active Zelk_PausePanel
expect timescale 0
wait 2.5
press Zelk_PauseContinueButton
expect inactive Zelk_PausePanel
expect timescale 1

# The ad layer in the menu: a new player's welcome panel leads to the daily reward, and the
# watch-video button arms 100 coins and shows the audience network's video, which pays when it
# completes a second later.
mark ads
expect active WelcomePanel
press WelcomeGetButton
expect active DailyRewardPanel
press DailyRewardClaimButton
expect log since ads has "DailyReward: claimed"
press WatchVideoButton
wait 1.2
expect prefs TotalEarning == 100
expect sdk since ads order audience.rewarded.show, audience.rewarded.completed
expect analytics since ads count "Video Reward" == 2
dump ads

# The next launch finds the state the first one kept.
relaunch
frames 2
expect prefs GameId == "wreckfield"
expect prefs BGM_TYPE == 0
expect prefs BGM_VOLUME_TYPE == 8
expect log has "BGM 关闭"
expect prefs TotalEarning == 100
)";

}  // namespace app
