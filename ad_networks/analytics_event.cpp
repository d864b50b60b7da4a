/*
 * Sends one event name to both analytics services, the first only once its SDK is initialised.
 */
#include "ad_networks/analytics_event.h"

#include "kit/analytics/analytics.h"

namespace ad_networks {

void raise_analytics_event(const std::string& name) {
    if (kit::analytics::AppEvents::is_initialized()) kit::analytics::AppEvents::log_app_event(name, 1.0);
    kit::analytics::Flurry::instance().log_event(name);
}

}  // namespace ad_networks
