/*
 * Holds two complete session scripts as string constants, each with a name, and picks script and
 * name by flavour. A script starts with its launch line and goes on as one chain of presses, waits
 * and expectations. Each part builds on the state the parts before it left, including what is kept
 * across a relaunch, so a step can't be moved or dropped without looking at the checks further
 * down. The two functions at the end make the same test on the flavour, which keeps a script and
 * its name together.
 */
#pragma once
// The sessions `wreckfield play` runs when no script is named, one per flavour: on a channel
// build for Android, from the entry canvas through the menu (its ad layer at work), the vehicle
// screen and the level screen into the first level, played to its end by the autopilot; on a
// store build, the consent screen, the
// menu's privacy view and withdrawing consent.

#include "game/build/launch.h"

namespace runner {

// The name that goes with kBuiltinSession. Being inline, it is one object however many sources
// include this header.
inline constexpr const char* kBuiltinSessionName = "built-in first session";

// A raw string, so quotes and line breaks stand as they are; it ends at the first closing
// parenthesis followed by a double quote, which the script must therefore not contain. Amounts
// carry through: the video's 100 coins and the level's 1060 make the 1160 checked after the level
// and again after the relaunch, so a change to one payment touches all of these. The music
// settings and the second vehicle are checked again there too. Calls and events are checked from a
// mark on, so a step added after a mark may need its calls added to the list that follows.
inline constexpr const char* kBuiltinSession =
    R"(# The first session of a new player on an Android channel build: from the entry canvas into the
# menu, through the vehicle screen (the second vehicle unlocked by a rewarded video) and the level
# screen into the first level, which the autopilot wins.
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

# The ad layer in the menu: a new player's welcome panel leads to the daily reward (the two stand
# over the menu, so they are answered before anything under them can be pressed), and the
# free-coins offer's watch-video button arms 100 coins and shows the audience network's video,
# which pays when it completes a second later.
mark ads
expect active WelcomePanel
press WelcomeGetButton
expect active DailyRewardPanel
press DailyRewardClaimButton
expect log since ads has "DailyReward: claimed"
press DailyRewardCloseButton
press ShopButton
press WatchVideoYesButton
wait 1.2
expect prefs TotalEarning == 100
expect sdk since ads order audience.rewarded.show, audience.rewarded.completed
expect analytics since ads count "Video Reward" == 2
dump ads

# The settings panel carries the framework's music controls (music off and quieter) beside the
# game's settings, which ask for an ad when they first show.
mark controls
press SettingsButton
expect active SETTIGS
frames 1
toggle Zelk_MusicToggle off
expect prefs BGM_TYPE == 0
slide Zelk_MusicVolumeSlider 8
expect prefs BGM_VOLUME_TYPE == 8
expect text Zelk_MusicVolumeLabel == "音量：8"
press SettingsCloseButton
expect inactive SETTIGS
# The service pages and log-out along the bottom make their own host calls and no ad request.
press Zelk_PolicyManager
press Zelk_MoreGameManager
press Zelk_LogOutButton
frames 2
expect calls since controls == ShowTestChaPing, ShowAD, ShowADOnAnyWhere, ShowAD, ShowADOnAnyWhere, ShowTestChaPing, ShowAD, ShowADOnAnyWhere, Policy, MoreGame, CleanPackageData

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

# The vehicle screen: the first vehicle is free, the second is unlocked by a rewarded video.
mark vehicles
press PlayButton
expect scene vehicleSelection
frames 1
expect prefs Vehicle1 == 1
expect text VehiclePrice == "已解锁"
press NextVehicleButton
frames 1
expect text VehiclePrice == "$1500"
expect active VideoButton
press BuyButton
expect active InsufficientCashPanel
wait-for inactive InsufficientCashPanel within 5
press VideoButton
wait-for prefs Vehicle2 == 1 within 3
frames 1
expect text VehiclePrice == "已解锁"
expect log since vehicles has "车辆 Vehicle2 解锁成功"
press VehiclePlayButton
expect scene LevelSelection
expect calls since vehicles == ShowTestNative, ShowAD, ShowADOnAnyWhere, ShowADOnAnyWhere, ShowADOnAnyWhere, ShowVideo("Zelk_RewardManager","RewardCallBack",""), ShowADOnAnyWhere

# The level screen: the first level, the start ad, then ten seconds of loading into the level.
mark levels
wait 3
press Level1
expect prefs Level == 0
expect active LevelPlayButton
press LevelPlayButton
expect active LevelLoadingPanel
wait-for scene GamePlay within 11
expect calls since levels == ShowADOnAnyWhere, ShowADOnStart, ShowADOnAnyWhere
# The level's placements: the GP placement, reported twice a frame apart. They unpause the game,
# and the level's mission panel, which comes to its first frame after them, freezes it again.
frames 2
expect timescale 0
expect analytics since levels count "Direct Ad Calling Without Mopub" == 4
expect log since levels has "*************Load_Instertitial from Helper  GP  **************"
expect ads placements.mainmenufirst == false

# The first level, in the vehicle just unlocked: frozen behind its mission panel, then driven by
# the autopilot to its three checkpoints. A second after the third the completion dialog pays
# 3 x 20 + 1000 on top of the menu's 100 coins, opens level 2 and leads on to the level screen.
mark play
expect active MissionPanel
expect log since levels has "car1"
expect rivals == 2
# The level's ad warning covers the screen for its moment (1.5 s of real time).
wait-for inactive AdLoadingPanel within 3
press MissionStartButton
autopilot checkpoints
wait-for checkpoints == 3 within 60
wait-for active LevelCompleteDialog within 2
expect timescale 0
expect text CompleteRewardText == "报酬 : $1060"
expect prefs TotalEarning == 1160
expect prefs UnlockedLevel == 1
dump
# The health reminder has come round again during the level and stands over the dialog: it is
# answered as before, and so is the dialog's ad warning.
press Zelk_TipConfirmButton
wait 2.5
press Zelk_PauseContinueButton
wait-for inactive AdLoadingPanel within 3
press CompleteNextButton
expect scene LevelSelection

# The next launch finds the state the first one kept.
relaunch
frames 2
expect prefs GameId == "wreckfield"
expect prefs BGM_TYPE == 0
expect prefs BGM_VOLUME_TYPE == 8
expect prefs Vehicle2 == 1
expect log has "BGM 关闭"
expect prefs TotalEarning == 1160
)";

// The name that goes with kBuiltinStoreSession.
inline constexpr const char* kBuiltinStoreSessionName = "built-in store session";

// Three launches that follow one stored value, ConsentAd. The first sets it to 1 on the consent
// screen and back to 0 from the menu, so the second opens on the consent screen again. There
// consent is given with the other button, ConsentOkButton, without a tick, and the third launch
// opens on the menu. The order matters: without the withdrawal in the first launch, the second
// would have no consent screen to wait for. The waits for the unticked panel have a limit of 5,
// since its picture arrives some time after the scene.
inline constexpr const char* kBuiltinStoreSession = R"(# The first sessions of a new player on an Android store build.
launch flavor=store platform=android
frames 1
expect scene Consent
expect prefs GameId == "wreckfield"
# The consent screen shows the unticked picture once it has arrived.
wait-for active ConsentUntickPanel within 5
expect log lacks "filenotfound"
press TickButton
expect active ConsentTickPanel
press ConsentOkTickedButton
expect prefs ConsentAd == 1
frames 1
expect scene MainMenu

# The menu's privacy view, then consent withdrawn.
press PrivacyButton
expect active PrivacyScrollView
press PrivacyCrossButton
expect inactive PrivacyScrollView
mark withdraw
press WithdrawButton
expect prefs ConsentAd == 0
expect analytics since withdraw == "Main Menu Consent UnCheck", "Main Menu Consent UnCheck"

# Without consent the next launch asks again; with it, the one after goes straight to the menu.
relaunch
frames 10
expect scene Consent
wait-for active ConsentUntickPanel within 5
press ConsentOkButton
frames 1
expect scene MainMenu
relaunch
frames 1
expect scene MainMenu
# Withdrawn again, so the next play of this session on the same phone starts as this one did.
press WithdrawButton
expect prefs ConsentAd == 0
)";

// The built-in session of a flavour, and its name.
inline const char* builtin_session(game::Flavor flavor) {
    // Every flavour other than Store gets the channel script, so a flavour added later would run
    // it too until it has a case of its own, here and in builtin_session_name. The pointer is to a
    // string literal: it stays valid for the whole program and is not to be freed.
    return flavor == game::Flavor::Store ? kBuiltinStoreSession : kBuiltinSession;
}
inline const char* builtin_session_name(game::Flavor flavor) {
    // Has to make the same choice as builtin_session, or a session would go under the other one's
    // name.
    return flavor == game::Flavor::Store ? kBuiltinStoreSessionName : kBuiltinSessionName;
}

}  // namespace runner
