#include "game/channel_ads/host_call.h"

#include "engine/core/world.h"
#include "engine/platform/android_bridge.h"

namespace channel_ads {

bool host_call(const std::string& method, const std::vector<std::string>& args) {
    try {
        engine::current_world().android().call(method, args);
        return true;
    } catch (...) {
        // A host method may fail with anything, not only the bridge's own error.
        return false;
    }
}

}  // namespace channel_ads
