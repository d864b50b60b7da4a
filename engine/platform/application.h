#pragma once
// The application: the platform kind chosen at launch, the URL opener, quitting and the target
// frame rate. Opening a URL and quitting are recorded in the trace; nothing leaves the process.

#include <string>
#include <string_view>

namespace engine {

enum class PlatformKind { Android, IPhone, Desktop };

const char* platform_kind_name(PlatformKind kind);
// Parses "android", "iphone" or "desktop"; false for anything else.
bool parse_platform_kind(std::string_view text, PlatformKind& out);

class World;

class Application {
public:
    explicit Application(World& world) : m_world(world) {}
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
    World& m_world;
    PlatformKind m_platform = PlatformKind::Android;
    bool m_quit = false;
    int m_target_frame_rate = -1;
};

}  // namespace engine
