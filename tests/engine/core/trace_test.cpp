// The trace: events carry the simulated clocks, reach every sink, and are written as readable text
// lines or as JSON lines with a fixed key order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "test_world.h"

namespace {

using engine::TraceEvent;
using engine::TraceKind;
using testing::ElementsAre;
using wf_test::TestWorld;

// Builds an event with fixed clocks, so every golden row begins with the same bracketed prefix and
// differs only in what it is about. The defaults describe a successful event without arguments or
// detail.
TraceEvent event(TraceKind kind, std::string name, std::vector<std::string> args = {}, bool ok = true,
                 std::string detail = {}) {
    TraceEvent e;
    e.frame = 12;
    // Game time and real time differ on purpose; if a writer swapped the two, the expected lines
    // would no longer match.
    e.game_time = 0.2;
    e.real_time = 0.25;
    e.kind = kind;
    e.name = std::move(name);
    e.args = std::move(args);
    e.ok = ok;
    e.detail = std::move(detail);
    return e;
}

TEST(Trace, EventsCarryTheSimulatedClocksAndTheLogLevel) {
    TestWorld world({}, wf_test::DataFolder::None);
    world.frames(3);
    // The scale changes halfway, so that game time and real time have drifted apart when the
    // events are logged.
    world->set_time_scale(0.5);
    world.frames(3);
    // The log functions are free functions and take no world, yet their events arrive in this
    // world's trace, stamped with its clocks.
    engine::log("hello");
    engine::log_error("bad");
    const auto logs = world.events(TraceKind::Log);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].frame, 6u);
    // Three frames at full speed and three at half speed make 3 + 1.5 = 4.5 frames of game time.
    // Real time counts all six.
    EXPECT_NEAR(logs[0].game_time, 4.5 / 60, 1e-9);
    EXPECT_NEAR(logs[0].real_time, 6.0 / 60, 1e-9);
    // A log event carries its message as the name and its level in the detail, and log_lines picks
    // lines by that level.
    EXPECT_EQ(logs[0].detail, "info");
    EXPECT_EQ(logs[1].detail, "error");
    EXPECT_THAT(world.log_lines("error"), ElementsAre("bad"));
}

// One event with its expected line in both formats, so a row that changes for one writer is seen
// next to the other.
struct GoldenCase {
    TraceEvent event;
    const char* text;
    const char* json;
};

class TraceGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(TraceGoldenTest, TextAndJsonLines) {
    EXPECT_EQ(engine::format_trace_text(GetParam().event), GetParam().text);
    EXPECT_EQ(engine::format_trace_json(GetParam().event), GetParam().json);
}

// The JSON keys keep the order frame, game_time, real_time, kind, name, args, detail, ok. An event
// without arguments or detail leaves those keys out, and ok is written only when it is false. The
// text line instead depends on the kind: an int setting is printed bare and a string one in
// quotes, and a level checkpoint with 2 and 5 reads "2 of 5". Rows whose arguments end in
// "(Clone)" use the raw string delimiter x, because the characters )" inside them would end a
// plain raw string early.
INSTANTIATE_TEST_SUITE_P(
    Lines, TraceGoldenTest,
    testing::Values(
        GoldenCase{event(TraceKind::HostCall, "ShowVideo", {"Zelk_RewardManager", "RewardCallBack", ""}),
                   R"([    12     0.200     0.250] host  ShowVideo("Zelk_RewardManager", "RewardCallBack", ""))",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"host_call","name":"ShowVideo",)"
                   R"("args":["Zelk_RewardManager","RewardCallBack",""]})"},
        GoldenCase{event(TraceKind::HostCall, "ShowOPPO", {}, false),
                   "[    12     0.200     0.250] host  ShowOPPO()  [host lacks method]",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"host_call","name":"ShowOPPO","ok":false})"},
        GoldenCase{event(TraceKind::ObjectMessage, "RewardCallBack", {"Zelk_RewardManager", "ok \"1\""}),
                   R"([    12     0.200     0.250] msg   Zelk_RewardManager.RewardCallBack("ok \"1\""))",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"message","name":"RewardCallBack",)"
                   R"("args":["Zelk_RewardManager","ok \"1\""]})"},
        GoldenCase{event(TraceKind::SettingsWrite, "TotalEarning", {"int", "1500"}),
                   "[    12     0.200     0.250] prefs TotalEarning = 1500 (int)",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"settings","name":"TotalEarning",)"
                   R"("args":["int","1500"]})"},
        // A write the store could not make: the same event, failed, with the reason.
        GoldenCase{event(TraceKind::SettingsWrite, "Mode", {"string", "MUD"}, false, "database is locked"),
                   R"([    12     0.200     0.250] prefs Mode = "MUD" (string)  [write failed: database is locked])",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"settings","name":"Mode",)"
                   R"("args":["string","MUD"],"detail":"database is locked","ok":false})"},
        GoldenCase{
            event(TraceKind::Log, "广告管理器已就绪", {}, true, "info"),
            "[    12     0.200     0.250] log   广告管理器已就绪",
            R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"log","name":"广告管理器已就绪","detail":"info"})"},
        GoldenCase{event(TraceKind::Sdk, "ShowAd", {"applovin", "CENTER", "BOTTOM"}, true, "call"),
                   R"([    12     0.200     0.250] sdk   applovin.ShowAd("CENTER", "BOTTOM"))",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"sdk","name":"ShowAd",)"
                   R"("args":["applovin","CENTER","BOTTOM"],"detail":"call"})"},
        GoldenCase{event(TraceKind::Sdk, "rewarded.completed", {"audience"}, true, "callback"),
                   "[    12     0.200     0.250] sdk   audience -> rewarded.completed()",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"sdk","name":"rewarded.completed",)"
                   R"("args":["audience"],"detail":"callback"})"},
        GoldenCase{event(TraceKind::Analytics, "Video Reward", {"facebook", "1"}),
                   "[    12     0.200     0.250] event facebook: Video Reward = 1",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"analytics","name":"Video Reward",)"
                   R"("args":["facebook","1"]})"},
        GoldenCase{event(TraceKind::SceneLoad, "GamePlay", {"4", "single"}),
                   "[    12     0.200     0.250] scene load GamePlay #4 (single)",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"scene_load","name":"GamePlay",)"
                   R"("args":["4","single"]})"},
        // Level milestones, each with its numbers in words.
        GoldenCase{event(TraceKind::Level, "started", {"1", "3", "5", "120"}),
                   "[    12     0.200     0.250] level started 1: 3 rivals, 5 checkpoints, 120 s",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"level","name":"started",)"
                   R"("args":["1","3","5","120"]})"},
        GoldenCase{event(TraceKind::Level, "checkpoint", {"2", "5"}),
                   "[    12     0.200     0.250] level checkpoint 2 of 5",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"level","name":"checkpoint",)"
                   R"("args":["2","5"]})"},
        GoldenCase{event(TraceKind::Level, "rival_wrecked", {"Sedan(Clone)", "1", "3"}),
                   "[    12     0.200     0.250] level rival_wrecked Sedan(Clone): 1 of 3",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"level","name":"rival_wrecked",)"
                   R"x("args":["Sedan(Clone)","1","3"]})x"},
        GoldenCase{event(TraceKind::Level, "player_wrecked", {"Hatchback(Clone)"}),
                   "[    12     0.200     0.250] level player_wrecked Hatchback(Clone)",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"level","name":"player_wrecked",)"
                   R"x("args":["Hatchback(Clone)"]})x"},
        GoldenCase{event(TraceKind::Level, "time_up"), "[    12     0.200     0.250] level time_up",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"level","name":"time_up"})"},
        GoldenCase{event(TraceKind::Level, "result", {"won", "460"}),
                   "[    12     0.200     0.250] level result won, reward 460",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"level","name":"result",)"
                   R"("args":["won","460"]})"},
        // A milestone with other args than its own, or one the writer does not know: name and args.
        GoldenCase{event(TraceKind::Level, "checkpoint", {"2"}),
                   R"([    12     0.200     0.250] level checkpoint("2"))",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"level","name":"checkpoint",)"
                   R"("args":["2"]})"},
        // Panels: shown with what the showing carries, hidden with nothing.
        GoldenCase{event(TraceKind::Ui, "tip", {"健康游戏提醒：\"请\""}, true, "shown"),
                   R"([    12     0.200     0.250] ui    tip shown "健康游戏提醒：\"请\"")",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"ui","name":"tip",)"
                   R"("args":["健康游戏提醒：\"请\""],"detail":"shown"})"},
        GoldenCase{event(TraceKind::Ui, "level_complete", {}, true, "hidden"),
                   "[    12     0.200     0.250] ui    level_complete hidden",
                   R"({"frame":12,"game_time":0.2,"real_time":0.25,"kind":"ui","name":"level_complete",)"
                   R"("detail":"hidden"})"}));

TEST(Trace, EveryKindIsFoundAgainByItsName) {
    std::vector<std::string> names;
    // Walks the enumerators by number from 0 to kLastTraceKind, so the kinds must stay contiguous
    // and the constant must name the last of them. A kind added after it would go untested here.
    for (int k = 0; k <= int(engine::kLastTraceKind); ++k) {
        const TraceKind kind = TraceKind(k);
        names.push_back(engine::trace_kind_name(kind));
        // Reset for each kind, so a result left over from the previous round cannot pass for this
        // one.
        TraceKind back = TraceKind::Log;
        EXPECT_TRUE(engine::parse_trace_kind(names.back(), back)) << names.back();
        EXPECT_EQ(back, kind) << names.back();
    }
    // Pins which kind is last. Adding a kind at the end and moving the constant means changing
    // this line as well.
    EXPECT_EQ(names.back(), "ui");
    // A set drops duplicates, so equal sizes mean that no two kinds share a name. A shared name
    // could be parsed back to only one of them.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "every name its own";
    // On failure the output must keep the caller's value. Mark is set beforehand so that an
    // overwrite would show.
    TraceKind untouched = TraceKind::Mark;
    // One letter more than the real name "level", so the match has to be exact and not by prefix.
    EXPECT_FALSE(engine::parse_trace_kind("levels", untouched));
    EXPECT_FALSE(engine::parse_trace_kind("", untouched));
    EXPECT_EQ(untouched, TraceKind::Mark);
}

TEST(Trace, WritersWriteOneLinePerEventToEverySink) {
    TestWorld world({}, wf_test::DataFolder::None);
    std::ostringstream text, json;
    // This sink is kept in a variable because remove_sink needs the same pointer later. The JSON
    // writer is never removed, so it is handed over directly.
    auto text_sink = std::make_shared<engine::TextTraceWriter>(text);
    world->trace().add_sink(text_sink);
    world->trace().add_sink(std::make_shared<engine::JsonTraceWriter>(json));
    // One frame gives the clocks a value that is not round: 1/60 s appears as 0.017 in the text
    // lines, with three decimals, and as 0.016667 in JSON, with six.
    world.frames(1);
    engine::log_warning("careful");
    world->application().open_url("market://details?id=x");
    // Taken out between the second and the third event, so the text stream ends after two lines
    // while the JSON stream gets all three. Removing one sink must not disturb the others.
    world->trace().remove_sink(text_sink);
    world->application().quit();
    EXPECT_EQ(text.str(),
              "[     1     0.017     0.017] warn  careful\n"
              "[     1     0.017     0.017] open  market://details?id=x\n");
    EXPECT_EQ(
        json.str(),
        R"({"frame":1,"game_time":0.016667,"real_time":0.016667,"kind":"log","name":"careful","detail":"warning"})"
        "\n"
        R"({"frame":1,"game_time":0.016667,"real_time":0.016667,"kind":"open_url","name":"market://details?id=x"})"
        "\n"
        R"({"frame":1,"game_time":0.016667,"real_time":0.016667,"kind":"quit","name":""})"
        "\n");
    // The world's own memory sink is a third receiver. The count also shows that running a frame
    // adds no events by itself: the three are the warning, the opened address and the quit.
    EXPECT_EQ(world.trace().size(), 3u) << "the memory sink saw them all";
}

}  // namespace
