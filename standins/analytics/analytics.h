#pragma once
// The two analytics services the game reports to, as stand-ins: the social network SDK's app
// events (`AppEvents`, which only takes events once the SDK is initialised) and the Flurry SDK's
// shared instance. Neither sends anything anywhere: every event they take is one trace event of
// kind `analytics` with the service ("facebook" or "flurry"), the event name and its value, so
// tests and session scripts can read what the game reported and in which order.
//
//     if (standins::analytics::AppEvents::is_initialized()) standins::analytics::AppEvents::log_app_event("Level-1", 1.0);
//     standins::analytics::Flurry::instance().log_event("Level Fail");
//
// The app events' initialised state belongs to the launch: it starts initialised (the SDK is set
// up before the game's first scene) and a script or test may switch it. Limit: parameters of an
// app event are recorded as "key=value" after the value, in the order given; nothing else of the
// real SDKs (sessions, user properties, batching) is modelled.

#include <string>
#include <utility>
#include <vector>

namespace standins::analytics {

// Service names as the trace shows them.
inline constexpr const char* kAppEventsService = "facebook";
inline constexpr const char* kFlurryService = "flurry";

class AppEvents {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static bool is_initialized();
    // The stand-in's switch (a session script's command): whether the SDK reports itself initialised.
    static void set_initialized(bool initialized);

    // Records the event with its value to sum. Before initialisation the SDK takes nothing: the
    // event is dropped with a warning line, as the real SDK refuses it.
    static void log_app_event(const std::string& name, double value_to_sum, const Parameters& parameters = {});
};

class Flurry {
public:
    // The shared instance.
    static Flurry& instance();
    void log_event(const std::string& name);

private:
    Flurry() = default;
};

}  // namespace standins::analytics
