#pragma once
// A launch for the channel framework's tests: a world on a temporary data folder with the host
// stand-in installed, an in-memory button list asset, and helpers that read the host calls and
// log lines back from the trace and press objects by name through the input step.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/resources.h"
#include "engine/ui/ui_input.h"
#include "game/channel_ads/ad_list.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "scene_objects.h"
#include "standins/host/host_stand_in.h"
#include "test_world.h"

namespace channel_test {

// The asset "btnManager" with the given names in the lists of those types.
inline nlohmann::json btn_manager(const std::vector<std::pair<channel_ads::ADType, std::vector<std::string>>>& names) {
    nlohmann::json lists = nlohmann::json::array();
    for (int i = 0; i < channel_ads::kADTypeCount; ++i) {
        nlohmann::json entry{{"name", channel_ads::ADType_name(channel_ads::ADType(i))},
                             {"m_adType", i},
                             {"按钮列表", nlohmann::json::array()}};
        for (const auto& [type, list] : names)
            if (int(type) == i)
                for (const auto& n : list) entry["按钮列表"].push_back(n);
        lists.push_back(entry);
    }
    return {{"关闭Log", false}, {"打印按钮名字", true}, {"接口Log", false}, {"按钮列表", lists}};
}

class ChannelFixture : public ::testing::Test {
protected:
    explicit ChannelFixture(engine::WorldConfig config = {})
        : tw(config), host(standins::host::install_host(tw.world())) {
        // The pending reward is process-wide; a launch starts without one.
        channel_ads::ZelkRewardManager::rewardAction = nullptr;
    }

    engine::World& world() { return tw.world(); }

    // Methods of the host calls made since the trace was last cleared.
    std::vector<std::string> host_calls() const {
        std::vector<std::string> out;
        for (const auto& e : tw.events(engine::TraceKind::HostCall)) out.push_back(e.name);
        return out;
    }
    std::vector<engine::TraceEvent> host_call_events() const { return tw.events(engine::TraceKind::HostCall); }
    std::vector<std::string> log_lines() const { return tw.log_lines(); }
    int count_log(const std::string& text) const {
        int n = 0;
        for (const auto& l : tw.log_lines())
            if (l == text) ++n;
        return n;
    }

    engine::GameObject& object(const std::string& name) {
        if (engine::GameObject* go = wf_test::find_named(world(), name)) return *go;
        ADD_FAILURE() << "no object named " << name;
        throw std::runtime_error("no object named " + name);
    }

    // Presses the object in the next frame's input step and runs that frame.
    void press(const std::string& name) { wf_test::press_in_next_frame(world(), object(name)); }

    wf_test::TestWorld tw;
    standins::host::HostStandIn& host;
};

}  // namespace channel_test
