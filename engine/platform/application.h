#pragma once
// The application: the platform kind chosen at launch, the URL opener, quitting and the target
// frame rate. Opening a URL and quitting are recorded in the trace; nothing leaves the process.
// The target frame rate is a setting game code may read and write; the headless frame loop runs
// at the launch's fixed step whatever it says.

#include <string>
#include <string_view>

#include "engine/core/platform_kind.h"

namespace engine {

class Trace;

class Application {
public:
    explicit Application(Trace& trace, PlatformKind platform = PlatformKind::Android)
        : m_trace(trace), m_platform(platform) {}
    PlatformKind platform() const { return m_platform; }
    void set_platform(PlatformKind kind) { m_platform = kind; }
    bool is_android() const { return m_platform == PlatformKind::Android; }
    bool is_mobile() const { return m_platform != PlatformKind::Desktop; }
    // "an editor" is never the case in a headless launch.
    bool is_editor() const { return false; }

    void open_url(std::string_view url);
    void quit();
    bool quit_requested() const { return m_quit; }

    int target_frame_rate() const { return m_target_frame_rate; }
    void set_target_frame_rate(int rate) { m_target_frame_rate = rate; }

private:
    Trace& m_trace;
    PlatformKind m_platform;
    bool m_quit = false;
    int m_target_frame_rate = -1;
};

}  // namespace engine
