#pragma once
// What the ad layer's commands and expectations parse into: the ad SDK stand-ins' outcomes, the
// first analytics service's initialised state, the device clock of the daily reward; expectations
// on SDK events and on the ad layer's state.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/script.h"
#include "standins/ads_sdk/sdk_stand_in.h"

namespace runner::commands {

// `sdk load NETWORK KIND ...`: the outcome queued `times` times (1 to 1000).
struct SdkLoad {
    standins::ads_sdk::Network network = standins::ads_sdk::Network::Audience;
    standins::ads_sdk::AdKind kind = standins::ads_sdk::AdKind::Interstitial;
    standins::ads_sdk::LoadOutcome outcome;
    int times = 1;
};

// `sdk show NETWORK KIND ...`
struct SdkShow {
    standins::ads_sdk::Network network = standins::ads_sdk::Network::Audience;
    standins::ads_sdk::AdKind kind = standins::ads_sdk::AdKind::Interstitial;
    standins::ads_sdk::ShowOutcome outcome;
    int times = 1;
};

// `sdk finish NETWORK END`: how the oldest held show ends.
struct SdkFinish {
    standins::ads_sdk::Network network = standins::ads_sdk::Network::Audience;
    standins::ads_sdk::ShowOutcome outcome;
};

// `sdk event "TEXT"` (AppLovin's event text), or `sdk event audience KIND CALLBACK` (a callback of
// the audience network's current ad object of that kind).
struct SdkEvent {
    std::string text;       // AppLovin's; empty for an audience callback
    bool rewarded = false;  // the audience object: the rewarded video, else the interstitial
    std::string callback;   // impression, clicked, activity_destroyed, completed, closed
};

// `sdk banner-view audience [HEIGHT]`: the banner controller gets a view of HEIGHT points (50).
struct SdkBannerView {
    int height = 50;
};

// `app pause` / `app resume`
struct AppState {
    bool paused = true;
};

// `sdk cached chartboost KIND ["LOCATION"]`
struct SdkCached {
    bool rewarded = false;  // else an interstitial
    std::string location;
};

// `analytics initialised yes|no`
struct AnalyticsInitialised {
    bool initialised = true;
};

// `clock advance SECONDS`: at most 10^9 seconds either way.
struct ClockAdvance {
    std::int64_t seconds = 0;
};

}  // namespace runner::commands

namespace runner::expectations {

// `sdk [calls|callbacks] [since LABEL] count NETWORK.NAME == N | ... order NETWORK.NAME, ...`
struct Sdk {
    std::string detail;  // "call", "callback" or "" for both
    std::string since;   // a label, or "" for this launch
    bool counted = false;
    std::string name;                // counted: NETWORK.NAME
    int count = 0;                   // counted: N
    std::vector<CallPattern> order;  // else: at least one
};

// `ads ROW.FIELD == VALUE`
struct Ads {
    std::string field;
    std::string value;
};

}  // namespace runner::expectations
