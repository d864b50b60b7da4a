#pragma once
// The Android bridge: a call of a public method of the host activity by name with 0 to 3 string
// arguments and no result. The host activity itself is outside the game; the runtime reaches it
// through the HostActivity interface, which the host stand-in implements. Every failure, a missing
// method included, reaches the caller as an AndroidBridgeError it can catch.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AndroidBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HostActivity {
public:
    virtual ~HostActivity() = default;
    // Calls the method; throws AndroidBridgeError when it is missing or fails.
    virtual void call(const std::string& method, const std::vector<std::string>& args) = 0;
};

class Application;

class AndroidBridge {
public:
    // Calls reach the host only while `application` runs on Android.
    explicit AndroidBridge(const Application& application) : m_application(application) {}
    void set_host(std::shared_ptr<HostActivity> host) { m_host = std::move(host); }
    HostActivity* host() const { return m_host.get(); }

    // Throws AndroidBridgeError when there is no host activity (not on Android) or the call fails.
    void call(const std::string& method, const std::vector<std::string>& args = {});

private:
    const Application& m_application;
    std::shared_ptr<HostActivity> m_host;
};

}  // namespace engine
