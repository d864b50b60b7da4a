/*
 * Answers the ironSource start-up and pause calls by tracing them and storing their flags in a
 * per-world service. The flags set by these calls are only handed back through state(); no method
 * here acts on them, and no callback is scheduled.
 */
#include "standins/ads_sdk/ironsource.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "standins/ads_sdk/sdk_stand_in.h"

namespace standins::ads_sdk {

namespace {

struct IronSourceService {
    IronSource::State state;
    // Kept beside State, so the copy that state() returns does not include it.
    std::string advertiser_id = IronSource::kLimitedTrackingId;
};

IronSourceService& service() {
    engine::World& world = engine::current_world();
    if (IronSourceService* s = world.services().find<IronSourceService>()) return *s;
    return world.services().add(std::make_unique<IronSourceService>());
}

void call(std::string operation, std::vector<std::string> args = {}) {
    SdkStandIn::current().record_call(Network::IronSource, std::move(operation), std::move(args));
}

}  // namespace

void IronSource::on_app_started() {
    call("onAppStarted");
    service().state.app_started = true;
}

void IronSource::set_client_side_callbacks(bool on) {
    call("setClientSideCallbacks", {on ? "true" : "false"});
    service().state.client_side_callbacks = on;
}

std::string IronSource::get_advertiser_id() {
    call("getAdvertiserId");
    return service().advertiser_id;
}

// Besides the trace entry it writes one log line. No method here sets initialised, so the line
// reports "not initialised".
void IronSource::validate_integration() {
    call("validateIntegration");
    // The SDK writes its report to the device log.
    engine::log(std::string("ironSource integration: stand-in SDK ") + kPluginVersion +
                (service().state.initialised ? ", initialised" : ", not initialised (no init call with an app key)"));
}

std::string IronSource::plugin_version() {
    call("pluginVersion");
    return kPluginVersion;
}

void IronSource::on_application_pause(bool paused) {
    call("onApplicationPause", {paused ? "true" : "false"});
    service().state.paused = paused;
}

// Writes no trace entry, unlike the SDK calls above. The next get_advertiser_id() returns the new
// value.
void IronSource::set_advertiser_id(std::string id) { service().advertiser_id = std::move(id); }

// Returns a copy, so the caller holds a snapshot that later calls do not change.
IronSource::State IronSource::state() { return service().state; }

}  // namespace standins::ads_sdk
