/*
 * Reports one event name to both services, the second call never depending on whether the first
 * was made.
 */
#include "game/ad_networks/analytics_event.h"

#include "standins/analytics/analytics.h"

namespace ad_networks {

void raise_analytics_event(const std::string& name) {
    if (standins::analytics::AppEvents::is_initialized()) standins::analytics::AppEvents::log_app_event(name, 1.0);
    standins::analytics::Flurry::instance().log_event(name);
}

}  // namespace ad_networks
