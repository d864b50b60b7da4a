#pragma once
// The Chartboost SDK, as a stand-in (see sdk_stand_in.h for the trace and the scripted outcomes):
// interstitials and rewarded videos cached and shown per location, with automatic caching, and
// the SDK's events for the game to subscribe to. A cache request is answered a few frames later
// (`did_cache_*` or `did_fail_to_load_*`); a shown ad is used up, and with automatic caching on the
// SDK asks for the next one of the same kind and location by itself. A rewarded video watched to
// the end reports `did_complete_rewarded_video(location, reward)` and then its dismissal.
//
// Limit: the cache is the launch's; locations are plain texts, CBLocation "Default" among them.

#include <string>

#include "engine/core/event.h"

namespace standins::ads_sdk {

class Chartboost {
public:
    static constexpr const char* kDefaultLocation = "Default";
    // The reward amount a completed rewarded video reports.
    static constexpr int kRewardAmount = 1;

    static void set_auto_cache_ads(bool on);
    static bool auto_cache_ads();

    static void cache_interstitial(const std::string& location);
    static bool has_interstitial(const std::string& location);
    static void show_interstitial(const std::string& location);
    static void cache_rewarded_video(const std::string& location);
    static bool has_rewarded_video(const std::string& location);
    static void show_rewarded_video(const std::string& location);

    // Events, raised at the delivery point of a later frame.
    static engine::EventSink<std::string> did_cache_interstitial();
    static engine::EventSink<std::string, std::string> did_fail_to_load_interstitial();  // location, error
    static engine::EventSink<std::string> did_dismiss_interstitial();
    static engine::EventSink<std::string> did_cache_rewarded_video();
    static engine::EventSink<std::string, std::string> did_fail_to_load_rewarded_video();
    static engine::EventSink<std::string, int> did_complete_rewarded_video();  // location, reward
    static engine::EventSink<std::string> did_dismiss_rewarded_video();

    // The stand-in's switch: puts an ad of that kind in the cache at once, as if cached earlier.
    static void set_cached(bool rewarded_video, const std::string& location, bool cached = true);

    struct State {
        bool auto_cache = false;
        int interstitials_cached = 0;  // locations with a cached interstitial
        int videos_cached = 0;
        int cache_requests_pending = 0;
    };
    static State state();
};

}  // namespace standins::ads_sdk
