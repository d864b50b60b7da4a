#pragma once
// The AppLovin SDK, as a stand-in (see sdk_stand_in.h for the trace and the scripted outcomes).
// It keeps one preloaded interstitial and one rewarded ad, shows a banner at the SDK's position
// codes, and tells the game what happens through its event text stream: every event is one text,
// raised on `events()` at the delivery point of a later frame.
//
// Event texts:
//   banner (each show_ad asks for an ad)   "LOADED", "LOADFAILED"
//   rewarded ad load                       "LOADED", "LOADFAILED"
//   interstitial preload                   "LOADEDINTER", "LOADINTERFAILED"
//   interstitial shown                     "DISPLAYEDINTER", "CLICKED", "HIDDENINTER"
//   rewarded ad shown                      "DISPLAYEDREWARDED", "CLICKED", "REWARDAPPROVEDINFO", "HIDDENREWARDED"
// The banner and the rewarded ad share "LOADED" and "LOADFAILED", as this SDK version does, so a
// listener cannot tell which of the two answered.
//
// Limit: the state is the launch's; a preload asked for while one is on its way is the same
// request, and one asked for while an interstitial is ready keeps that one.

#include <string>

#include "engine/core/event.h"

namespace standins::ads_sdk {

class AppLovin {
public:
    // The SDK's banner position codes.
    enum class Position { Left, Center, Right, Top, Bottom };
    static const char* position_name(Position position);  // "LEFT", "CENTER", ...

    static void preload_interstitial();
    static bool has_preloaded_interstitial();
    // Shows the preloaded interstitial; without one, nothing.
    static void show_interstitial();

    static void load_rewarded_interstitial();
    static bool is_incent_interstitial_ready();
    static void show_rewarded_interstitial();

    // The banner at a horizontal and a vertical position code.
    static void show_ad(Position horizontal, Position vertical);
    static void hide_ad();

    // The event text stream.
    static engine::EventSink<std::string> events();
    // An event text from outside the game (a session script): raised at the next delivery point.
    static void deliver_event(std::string text);

    // The stand-in's state, for the ad layer's dump.
    struct State {
        bool interstitial_loading = false;
        bool interstitial_ready = false;
        bool rewarded_loading = false;
        bool rewarded_ready = false;
        bool banner_loading = false;
        bool banner_loaded = false;
        bool banner_showing = false;
        Position banner_horizontal = Position::Center;
        Position banner_vertical = Position::Bottom;
    };
    static State state();
};

}  // namespace standins::ads_sdk
