/*
 * Forwards a named call to the host after checking the argument count and the platform.
 */
#include "engine/platform/android_bridge.h"

#include "engine/platform/application.h"

namespace engine {

void AndroidBridge::call(const std::string& method, const std::vector<std::string>& args) {
    // Checked first, so too many arguments throw on every platform.
    if (args.size() > 3) throw AndroidBridgeError("a host call takes at most 3 arguments: " + method);
    if (!m_host || !m_application.is_android())
        throw AndroidBridgeError("no Android host activity on this platform (call " + method + ")");
    m_host->call(method, args);
}

}  // namespace engine
