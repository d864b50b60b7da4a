/*
 * Forwards a placement type to the function held in the launch's entry, or logs an error and drops
 * it.
 */
#include "game/ad_networks/ad_warning_entry.h"

#include "engine/core/log.h"

namespace ad_networks {

engine::LaunchLocal<std::function<void(AdType)>> AdWarningEntry::request;

void request_ad_warning(AdType type) {
    // Works on a copy, so a request that refills the entry while running does not replace the
    // function being executed.
    const std::function<void(AdType)> request = *AdWarningEntry::request;
    if (!request) {
        engine::log_error("no ad-loading warning is installed: the " + AdType_name(type) +
                          " placement is not asked for");
        return;
    }
    request(type);
}

}  // namespace ad_networks
