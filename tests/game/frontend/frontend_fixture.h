#pragma once
// A launch for the front end's tests: the channel framework's fixture (a world on a temporary
// data folder with the host stand-in, presses by object name, host calls and log lines from the
// trace) with a build list of the screens' scene names, each built by the test's own small
// builder or left empty, so the screens' scene loads land somewhere.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../channel_ads/channel_fixture.h"
#include "engine/core/world.h"
#include "game/shared/scene_names.h"

namespace frontend_test {

using Strings = std::vector<std::string>;
using Builder = std::function<void(engine::World&)>;

class FrontendFixture : public channel_test::ChannelFixture {
protected:
    explicit FrontendFixture(engine::WorldConfig config = {}) : ChannelFixture(std::move(config)) {}

    // Launches on the scene `first` (build index 0), followed by the screens "MainMenu",
    // "vehicleSelection", "LevelSelection" and "GamePlay"; a scene named in `builders` is built by
    // its builder, any other is empty.
    void launch(const std::string& first, std::map<std::string, Builder> builders) {
        namespace scenes = shared::scenes;
        std::vector<engine::SceneEntry> list;
        const std::string names[] = {first, scenes::MainMenu, scenes::vehicleSelection, scenes::LevelSelection,
                                     scenes::GamePlay};
        for (const std::string& name : names) {
            bool listed = false;
            for (const auto& e : list) listed = listed || e.name == name;
            if (listed) continue;
            Builder build = builders.count(name) ? builders[name] : Builder{};
            list.push_back({name, [build](engine::World& w, engine::Scene&) {
                                if (build) build(w);
                            }});
        }
        tw.launch(std::move(list));
    }

    std::string active_scene() { return world().active_scene()->name(); }

    // The values written under the key, in order.
    Strings writes_of(const std::string& key) const {
        Strings out;
        for (const auto& e : tw.events(engine::TraceKind::SettingsWrite))
            if (e.name == key) out.push_back(e.args.at(1));
        return out;
    }

    int prefs_int(const std::string& key, int fallback = 0) { return world().settings().get_int(key, fallback); }
};

}  // namespace frontend_test
