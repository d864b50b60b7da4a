#pragma once
// The session `wreckfield play` runs when no script is named: a first session on a channel
// build for Android, from the entry canvas into the game.

namespace app {

inline constexpr const char* kBuiltinSessionName = "built-in first session";

inline constexpr const char* kBuiltinSession = R"(# The first session of a new player on an Android channel build.
launch flavor=channel platform=android
frames 1
expect scene Entry
expect active StartButton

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
dump

# The health reminder comes after 45 s of play.
wait-game 46
expect active TipPanel
press Zelk_TipConfirmButton
expect active Zelk_PausePanel
expect timescale 0
wait 2.5
press Zelk_PauseContinueButton
expect timescale 1

# The next launch finds the state the first one kept.
relaunch
frames 2
expect prefs GameId == "wreckfield"
expect prefs BGM_TYPE == 1
)";

}  // namespace app
