#pragma once
// A launch for the ad layer's tests: a world on a temporary data folder with the host stand-in,
// the shipped assets, and a first scene that carries the ad layer's persistent objects (the
// dispatcher with the ad utilities and the placement helper, the main-menu ad manager) plus
// whatever the test adds. Helpers read the analytics events, the SDK calls and callbacks and the
// log lines back from the trace.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ad_networks/ad_calling.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/ad_networks/ads_manager_main_menu.h"
#include "game/ad_networks/ads_utils.h"
#include "standins/ads_sdk/sdk_stand_in.h"
#include "standins/host/host_stand_in.h"
#include "test_world.h"

namespace ad_test {

using Strings = std::vector<std::string>;
using SceneBuild = std::function<void(engine::World&)>;

inline engine::WorldConfig shipped_assets() {
    engine::WorldConfig config;
    config.assets_folder = WF_SOURCE_DIR "/assets";
    return config;
}

// The ad layer's persistent objects, as the game build places them.
inline void build_ad_layer(engine::World& world) {
    engine::GameObject& go = world.create_object(ad_networks::AdsMainManagerController::ObjectName);
    go.add_component<ad_networks::AdsMainManagerController>();
    go.add_component<ad_networks::AdsUtils>();
    go.add_component<ad_networks::AdCallingHelper>();
    world.create_object(ad_networks::AdsManagerMainMenu::ObjectName).add_component<ad_networks::AdsManagerMainMenu>();
}

class AdFixture : public ::testing::Test {
protected:
    explicit AdFixture(engine::WorldConfig config = shipped_assets())
        : tw(config), host(standins::host::install_host(tw.world())) {}

    engine::World& world() { return tw.world(); }
    standins::ads_sdk::SdkStandIn& sdk() { return standins::ads_sdk::SdkStandIn::of(world()); }

    // Loads a first scene with the ad layer and `extra`, and a second scene "Next" with `next`,
    // then runs the first frame.
    void launch(const SceneBuild& extra = {}, const SceneBuild& next = {}) {
        tw.launch({{"First",
                    [extra](engine::World& w, engine::Scene&) {
                        build_ad_layer(w);
                        if (extra) extra(w);
                    }},
                   {"Next", [next](engine::World& w, engine::Scene&) {
                        if (next) next(w);
                    }}});
        tw.frames(1);
    }

    ad_networks::AdsMainManagerController& dispatcher() { return *ad_networks::AdsMainManagerController::instance; }

    // "service:name" of every analytics event since the trace was last cleared.
    Strings analytics() const {
        Strings out;
        for (const auto& e : tw.events(engine::TraceKind::Analytics))
            out.push_back((e.args.empty() ? std::string() : e.args[0]) + ":" + e.name);
        return out;
    }
    int analytics_count(const std::string& name) const {
        int n = 0;
        for (const auto& e : tw.events(engine::TraceKind::Analytics)) n += e.name == name;
        return n;
    }
    // "network.operation" of every SDK call, or of every callback.
    Strings sdk_events(const char* detail) const {
        Strings out;
        for (const auto& e : tw.events(engine::TraceKind::Sdk))
            if (e.detail == detail) out.push_back((e.args.empty() ? std::string() : e.args[0]) + "." + e.name);
        return out;
    }
    Strings sdk_calls() const { return sdk_events("call"); }
    Strings sdk_callbacks() const { return sdk_events("callback"); }
    Strings log_lines() const { return tw.log_lines(); }
    int count_log(const std::string& text) const {
        int n = 0;
        for (const auto& l : tw.log_lines()) n += l == text;
        return n;
    }
    // The trace's events of these kinds, as "kind name" lines, for ordering checks.
    Strings ordered(std::initializer_list<engine::TraceKind> kinds) const {
        Strings out;
        for (const auto& e : tw.trace())
            for (engine::TraceKind k : kinds)
                if (e.kind == k) out.push_back(std::string(engine::trace_kind_name(k)) + " " + e.name);
        return out;
    }
    std::vector<std::string> host_calls() const {
        Strings out;
        for (const auto& e : tw.events(engine::TraceKind::HostCall)) out.push_back(e.name);
        return out;
    }

    wf_test::TestWorld tw;
    standins::host::HostStandIn& host;
};

}  // namespace ad_test
