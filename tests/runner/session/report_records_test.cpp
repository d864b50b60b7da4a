// What a session keeps for the HTML report when it is asked for one: each step of each launch
// with its clocks, outcome, pictures, dump and the trace events it caused; the facts of each
// result; the film's pictures; the ad layer at each `dump ads` and each launch's end. Without a
// report none of it is made.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "runner/session/session.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

class ReportRecords : public ::testing::Test {
protected:
    runner::SessionResult run(const std::string& text, bool report = true) {
        std::ostringstream out;
        m_options.data_folder = m_phone.path();
        if (report) {
            m_options.report_folder = m_report.path();
            m_options.report_pictures = "pictures/script-0001";
        }
        return runner::run_session(runner::parse_script(text, "t.session"), m_options, out);
    }

    // The width and height of a PNG file of the report; {0, 0} when it is not one.
    std::pair<int, int> png_size(const std::string& picture) const {
        std::ifstream in(m_report.path() / picture, std::ios::binary);
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
        const auto be32 = [&](int at) {
            return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
        };
        return {be32(16), be32(20)};
    }

    wf_test::TemporaryFolder m_phone;
    wf_test::TemporaryFolder m_report;
    runner::SessionOptions m_options;
};

// Three launches, ended by a relaunch and a crash: one step per line that ran, each launch's line
// the first step of the launch it starts, holding that launch's first events and the end of the
// launch before it; every event belongs to one step at most, in order.
TEST_F(ReportRecords, EachLineIsAStepOfItsLaunchWithTheEventsItCaused) {
    const runner::SessionResult result =
        run("launch\n"                  // 1
            "frames 1\n"                // 2
            "press PauseCloseButton\n"  // 3: the pause panel is not shown
            "expect scene MainMenu\n"   // 4: still the entry scene
            "relaunch\n"                // 5
            "frames 2\n"                // 6
            "dump ads\n"                // 7
            "crash\n"                   // 8
            "expect scene Entry\n");    // 9
    ASSERT_FALSE(result.crashed) << result.crash_report;
    struct Want {
        int line;
        int launch;
        runner::StepOutcome outcome;
    };
    const std::vector<Want> wanted = {
        {1, 1, runner::StepOutcome::Ok},     {2, 1, runner::StepOutcome::Ok}, {3, 1, runner::StepOutcome::Note},
        {4, 1, runner::StepOutcome::Failed}, {5, 2, runner::StepOutcome::Ok}, {6, 2, runner::StepOutcome::Ok},
        {7, 2, runner::StepOutcome::Ok},     {8, 3, runner::StepOutcome::Ok}, {9, 3, runner::StepOutcome::Ok},
    };
    ASSERT_EQ(result.steps.size(), wanted.size());
    std::uint64_t end = 0;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const runner::StepRecord& s = result.steps[i];
        SCOPED_TRACE(s.text);
        EXPECT_EQ(s.line, wanted[i].line);
        EXPECT_EQ(s.launch, wanted[i].launch);
        EXPECT_EQ(s.outcome, wanted[i].outcome);
        EXPECT_EQ(s.events_begin, end) << "no event between two steps belongs to neither";
        EXPECT_GE(s.events_end, s.events_begin);
        end = s.events_end;
        EXPECT_TRUE(s.dump.starts_with("screen at frame " + std::to_string(s.frame) + ",")) << s.dump.substr(0, 60);
        // The reduced screen: a quarter of each side of the phone's 1920 × 1080.
        EXPECT_EQ(png_size(s.shot), std::make_pair(480, 270)) << s.shot;
    }
    EXPECT_LE(end, result.trace.size());
    EXPECT_EQ(result.steps[2].remarks,
              std::vector<std::string>{
                  "press PauseCloseButton: reached nothing: Zelk_Canvas/PausePanel/PauseCloseButton is inactive"});
    EXPECT_EQ(result.steps[3].failure, "expected scene MainMenu\n  found: active scene Entry");
    // A launch's step holds its launch event; its relaunch's, the end of the launch before it too.
    for (std::size_t i : {std::size_t(0), std::size_t(4), std::size_t(7)}) {
        int launches = 0;
        for (std::uint64_t e = result.steps[i].events_begin; e < result.steps[i].events_end; ++e)
            launches += result.trace[e].kind == engine::TraceKind::Launch;
        EXPECT_EQ(launches, 1) << result.steps[i].text;
    }
    EXPECT_EQ(result.trace[result.steps[4].events_begin].frame, result.steps[3].frame)
        << "the relaunch's step starts with the end of launch 1";
    EXPECT_EQ(result.steps[1].frame, 1u);
    EXPECT_EQ(result.steps[5].frame, 2u);

    // The failure's facts, and the shot of the screen at it, at its full size.
    const runner::ExpectationResult* failed = nullptr;
    for (const runner::ExpectationResult& r : result.expectations) {
        ASSERT_TRUE(r.facts) << r.source;
        if (r.kind == runner::StepKind::Notice) continue;  // the press that reached nothing
        EXPECT_TRUE(r.facts->expectation);
        if (!r.passed) failed = &r;
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->facts->command, 3);
    EXPECT_EQ(failed->facts->expected, "scene MainMenu");
    EXPECT_EQ(failed->facts->found, "active scene Entry");
    EXPECT_EQ(failed->facts->scene, "Entry");
    EXPECT_FALSE(failed->facts->level);
    EXPECT_EQ(failed->facts->trace_end, result.steps[3].events_end);
    EXPECT_EQ(failed->facts->shot, "pictures/script-0001/failure-0003.png");
    EXPECT_EQ(png_size(failed->facts->shot), std::make_pair(1920, 1080));

    // The ad layer at the dump and at each launch's end.
    std::vector<std::tuple<std::string, int, int>> dumps;
    for (const runner::AdSnapshot& a : result.ad_dumps) {
        dumps.emplace_back(a.label, a.launch, a.command);
        EXPECT_FALSE(a.rows.empty());
        EXPECT_LE(a.trace_end, result.trace.size());
    }
    const std::vector<std::tuple<std::string, int, int>> wanted_dumps = {{"end of launch 1", 1, -1},
                                                                         {"dump ads, line 7", 2, 6},
                                                                         {"end of launch 2", 2, -1},
                                                                         {"end of the script", 3, -1}};
    EXPECT_EQ(dumps, wanted_dumps);
    EXPECT_TRUE(result.film.empty()) << "no level was played";
}

TEST_F(ReportRecords, ALevelKeepsItsFilmAndAFailureItsState) {
    m_options.film_interval = 0.25;
    m_options.film_file = m_report.path() / "level.gif";
    m_options.report_shots = runner::ReportShots::Off;
    const runner::SessionResult result =
        run("launch seed=7\n"
            "set int Level 0\n"
            "frames 1\n"
            "call Zelk_Canvas closeallPanel\n"
            "load GamePlay\n"
            "frames 2\n"
            "wait-for inactive AdLoadingPanel within 3\n"
            "press MissionStartButton\n"
            "wait-game 2\n"
            "expect rivals == 0\n");
    ASSERT_FALSE(result.crashed) << result.crash_report;
    for (const runner::StepRecord& s : result.steps) EXPECT_EQ(s.shot, "") << s.text;

    // A picture every quarter second of game time while the level runs, each a PNG of the view.
    ASSERT_GE(result.film.size(), 8u);
    ASSERT_LE(result.film.size(), 10u);
    for (std::size_t i = 0; i < result.film.size(); ++i) {
        const runner::FilmPicture& p = result.film[i];
        EXPECT_EQ(p.launch, 1);
        EXPECT_EQ(png_size(p.file), std::make_pair(480, 480)) << p.file;
        if (i > 0) {
            EXPECT_GT(p.frame, result.film[i - 1].frame);
            EXPECT_NEAR(p.game_time - result.film[i - 1].game_time, 0.25, 0.02);
        }
    }
    EXPECT_EQ(result.film.front().file, "pictures/script-0001/film-1-00000.png");
    EXPECT_TRUE(fs::is_regular_file(m_report.path() / "level.gif")) << "the GIF is still written with --film";

    const runner::ExpectationResult& failed = result.expectations.back();
    ASSERT_FALSE(failed.passed);
    ASSERT_TRUE(failed.facts && failed.facts->level);
    const runner::LevelFacts& level = *failed.facts->level;
    EXPECT_EQ(failed.facts->scene, "GamePlay");
    EXPECT_EQ(level.rivals, 2);
    EXPECT_EQ(level.rivals_total, 2);
    EXPECT_EQ(level.checkpoints_total, 3);
    EXPECT_EQ(level.max_health, 100);
    ASSERT_TRUE(level.time_left);
    EXPECT_GT(*level.time_left, 100);
    ASSERT_EQ(failed.facts->values.size(), 2u);
    EXPECT_TRUE(failed.facts->values[0].name.starts_with("rival ")) << failed.facts->values[0].name;
    // Shots off keep the failure's screenshot: the phone's screen, the level's view under the interface.
    EXPECT_EQ(png_size(failed.facts->shot), std::make_pair(1920, 1080));
}

TEST_F(ReportRecords, WithoutAReportNothingOfItIsMade) {
    const runner::SessionResult result =
        run("launch\n"
            "frames 1\n"
            "expect scene MainMenu\n"
            "dump ads\n",
            false);
    ASSERT_FALSE(result.crashed) << result.crash_report;
    EXPECT_TRUE(result.steps.empty());
    EXPECT_TRUE(result.film.empty());
    EXPECT_TRUE(result.ad_dumps.empty());
    ASSERT_EQ(result.expectations.size(), 1u);
    EXPECT_FALSE(result.expectations[0].facts);
    EXPECT_TRUE(fs::is_empty(m_report.path()));
}

}  // namespace
