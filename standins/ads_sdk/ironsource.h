#pragma once
// The ironSource SDK's agent, as a stand-in (see sdk_stand_in.h for the trace): the calls a game
// makes around start-up and the application's pause state. Nothing is shown and nothing answers:
// without an init call with an app key the SDK serves no ads, and the game makes none.
//
// Limit: the advertiser id is the one a phone with limited ad tracking reports (all zeros) unless
// set; the integration check reports what the stand-in is, not a real integration.

#include <string>

namespace standins::ads_sdk {

class IronSource {
public:
    static constexpr const char* kPluginVersion = "7.2.1";
    static constexpr const char* kLimitedTrackingId = "00000000-0000-0000-0000-000000000000";

    static void on_app_started();
    static void set_client_side_callbacks(bool on);
    static std::string get_advertiser_id();
    static void validate_integration();
    static std::string plugin_version();
    static void on_application_pause(bool paused);

    // The stand-in's switch: the advertiser id the phone reports.
    static void set_advertiser_id(std::string id);

    struct State {
        bool app_started = false;
        bool client_side_callbacks = false;
        bool paused = false;
        bool initialised = false;  // never, without an init call
    };
    static State state();
};

}  // namespace standins::ads_sdk
