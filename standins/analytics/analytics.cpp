/*
 * Turns each reported event into one trace record of the current world, with the service name
 * placed before the event's own arguments. Both services end in the shared record() helper; the
 * app events first pass the launch-wide initialised flag, while Flurry events have no such gate.
 */
#include "standins/analytics/analytics.h"

#include <charconv>

#include "engine/core/launch_local.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace standins::analytics {

namespace {

engine::LaunchLocal<bool> g_initialized{true};

// The shortest text that reads back as the same value: "1", "0.5".
std::string number_text(double value) {
    char buffer[32];
    // The shortest form of any double fits in 32 characters, so the conversion cannot run out of
    // room. to_chars writes no terminating zero, hence the string is built from the two pointers.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void record(const char* service, const std::string& name, std::vector<std::string> args) {
    if (!engine::has_current_world()) return;
    args.insert(args.begin(), service);
    engine::current_world().trace().record(engine::TraceKind::Analytics, name, std::move(args));
}

}  // namespace

bool AppEvents::is_initialized() { return *g_initialized; }

void AppEvents::set_initialized(bool initialized) { g_initialized = initialized; }

void AppEvents::log_app_event(const std::string& name, double value_to_sum, const Parameters& parameters) {
    if (!is_initialized()) {
        engine::log_warning("facebook app events: \"" + name + "\" dropped, the SDK is not initialised");
        return;
    }
    // The value comes first: "Level-1" with 1.0 is recorded as {"facebook", "1"}.
    std::vector<std::string> args{number_text(value_to_sum)};
    for (const auto& [key, value] : parameters) args.push_back(key + "=" + value);
    record(kAppEventsService, name, std::move(args));
}

Flurry& Flurry::instance() {
    static Flurry shared;
    return shared;
}

void Flurry::log_event(const std::string& name) { record(kFlurryService, name, {}); }

}  // namespace standins::analytics
