#include "channel_ads/launch_token.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace channel_ads {

namespace {
// A do-nothing trace sink that the launch's world owns: it goes with that world, which is what
// makes every token of the launch lapse.
struct LaunchMarker final : engine::TraceSink {
    void write(const engine::TraceEvent&) override {}
};
struct RunningLaunch {
    std::weak_ptr<LaunchMarker> marker;
    const engine::World* world = nullptr;
};
RunningLaunch g_running;
}  // namespace

LaunchToken LaunchToken::current() {
    engine::World& world = engine::current_world();
    std::shared_ptr<LaunchMarker> marker = g_running.marker.lock();
    if (!marker || g_running.world != &world) {
        marker = std::make_shared<LaunchMarker>();
        world.trace().add_sink(marker);
        g_running = {marker, &world};
    }
    return LaunchToken(std::weak_ptr<const void>(marker));
}

bool LaunchToken::is_current() const {
    if (!engine::has_current_world()) return false;
    const std::shared_ptr<const void> mine = m_marker.lock();
    return mine && mine == g_running.marker.lock() && g_running.world == &engine::current_world();
}

}  // namespace channel_ads
