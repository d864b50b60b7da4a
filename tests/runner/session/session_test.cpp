// The session runner end to end: small scripts played against the game, one process per launch,
// on a temporary phone. Each expectation line of a script is listed with whether it must hold; a
// wait-for or an action reports only when it fails.

#include "runner/session/session.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "child_processes.h"
#include "engine/io/settings_store.h"
#include "runner/report/check_report.h"
#include "runner/session/name_catalogue.h"
#include "test_world.h"

namespace {

class SessionRunner : public ::testing::Test {
protected:
    runner::SessionResult run(const std::string& text, runner::TraceFormat format = runner::TraceFormat::None) {
        m_out.str({});
        runner::SessionOptions options;
        options.data_folder = m_phone.path();
        options.format = format;
        return runner::run_session(runner::parse_script(text, "t.session"), options, m_out);
    }

    // The outcome of each expectation by line: a mismatch names the line and its report.
    static void expect_outcomes(const runner::SessionResult& result, const std::vector<std::pair<int, bool>>& wanted) {
        std::vector<std::pair<int, bool>> got;
        for (const auto& e : result.expectations)
            if (e.kind != runner::StepKind::Notice) got.emplace_back(e.line, e.passed);
        EXPECT_EQ(got, wanted);
        for (const auto& e : result.expectations) {
            for (const auto& [line, pass] : wanted)
                if (line == e.line && pass != e.passed)
                    ADD_FAILURE() << "line " << e.line << " (" << e.source << ") " << (e.passed ? "held" : "failed")
                                  << "\n"
                                  << e.report;
        }
        EXPECT_FALSE(result.crashed) << result.crash_report;
    }

    // Makes the phone's store and has it refuse every insert of `key` with `message`, as a full
    // disk would refuse a write.
    void refuse_inserts_of(const std::string& key, const std::string& message) {
        ASSERT_TRUE(run("launch\nset int Level 1\n").passed());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_phone.path() / "settings.db").c_str(), &db), SQLITE_OK);
        const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = '" + key +
                                "' BEGIN SELECT RAISE(ABORT, '" + message + "'); END;";
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }

    static const runner::ExpectationResult& at_line(const runner::SessionResult& result, int line) {
        for (const auto& e : result.expectations)
            if (e.line == line) return e;
        static const runner::ExpectationResult none;
        ADD_FAILURE() << "no expectation result for line " << line;
        return none;
    }

    wf_test::TemporaryFolder m_phone;
    std::ostringstream m_out;
};

TEST_F(SessionRunner, PrefsExpectationsForEachType) {
    const auto result =
        run("launch\n"                          // 1
            "set int I 7\n"                     // 2
            "set float F 0.25\n"                // 3
            "set string S \"MUD road\"\n"       // 4
            "expect prefs I == 7\n"             // 5
            "expect prefs I == 8\n"             // 6
            "expect prefs I absent\n"           // 7
            "expect prefs F == 0.25\n"          // 8
            "expect prefs F == 0.5\n"           // 9
            "expect prefs S == \"MUD road\"\n"  // 10
            "expect prefs S == MUD\n"           // 11
            "expect prefs S absent\n"           // 12
            "expect prefs Nope absent\n"        // 13
            "expect prefs Nope == 0\n"          // 14
            "expect prefs Nope == \"\"\n");     // 15
    expect_outcomes(result, {{5, true},
                             {6, false},
                             {7, false},
                             {8, true},
                             {9, false},
                             {10, true},
                             {11, false},
                             {12, false},
                             {13, true},
                             {14, false},
                             {15, false}});
    EXPECT_NE(at_line(result, 6).report.find("found: I == 7"), std::string::npos) << at_line(result, 6).report;
    EXPECT_NE(at_line(result, 11).report.find("found: S == \"MUD road\""), std::string::npos);
    EXPECT_NE(at_line(result, 14).report.find("found: Nope is absent"), std::string::npos);
    EXPECT_EQ(result.launches, 1);
}

// A group lands whole or not at all; a float too small for a float's normal range is still a
// float (it once stopped the launch).
TEST_F(SessionRunner, AGroupOfWritesLandsTogether) {
    ASSERT_NO_FATAL_FAILURE(refuse_inserts_of("Vehicle3", "refused"));
    const auto result =
        run("launch\n"                                      // 1
            "set int TotalEarning 300, int Vehicle2 1\n"    // 2
            "set float Tiny 1e-45, string Mode \"MUD\"\n"   // 3
            "expect prefs TotalEarning == 300\n"            // 4
            "expect prefs Vehicle2 == 1\n"                  // 5
            "expect prefs Tiny == 0\n"                      // 6
            "expect prefs Mode == \"MUD\"\n"                // 7
            "relaunch\n"                                    // 8
            "expect prefs TotalEarning == 300\n"            // 9
            "expect prefs Vehicle2 == 1\n"                  // 10
            "set int TotalEarning 100, int Vehicle3 1\n");  // 11: refused as a whole
    // The refused group is two failed steps of its line, one per lost write; the launch goes on.
    ASSERT_EQ(result.expectations.size(), 8u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(result.expectations[i].passed) << result.expectations[i].report;
    for (std::size_t i = 6; i < 8; ++i) {
        EXPECT_FALSE(result.expectations[i].passed);
        EXPECT_EQ(result.expectations[i].line, 11);
        EXPECT_EQ(result.expectations[i].report.rfind("a settings write was lost: [", 0), 0u);
        EXPECT_NE(result.expectations[i].report.find("[write failed: refused]"), std::string::npos);
    }
    EXPECT_FALSE(result.crashed);
    std::vector<std::string> writes, lost;
    for (const auto& e : result.trace)
        if (e.kind == engine::TraceKind::SettingsWrite && e.name != "GameId")
            (e.ok ? writes : lost).push_back(e.name + "=" + e.args.at(1));
    EXPECT_EQ(writes, (std::vector<std::string>{"TotalEarning=300", "Vehicle2=1", "Tiny=1e-45", "Mode=MUD"}));
    // Both writes of the refused group are in the trace as failed.
    EXPECT_EQ(lost, (std::vector<std::string>{"TotalEarning=100", "Vehicle3=1"}));
    engine::SettingsStore after((m_phone.path() / "settings.db").string());
    EXPECT_EQ(after.get_int("TotalEarning"), 300);
    EXPECT_FALSE(after.has_key("Vehicle3"));
}

TEST_F(SessionRunner, ObjectSceneAndTimeScaleExpectations) {
    const auto result =
        run("launch\n"                                                                          // 1
            "frames 1\n"                                                                        // 2
            "expect scene Entry\n"                                                              // 3
            "expect scene MainMenu\n"                                                           // 4
            "expect active StartButton\n"                                                       // 5
            "expect inactive StartButton\n"                                                     // 6
            "expect inactive LoadingPanel\n"                                                    // 7
            "expect active LoadingPanel\n"                                                      // 8
            "expect text StartButtonText == \"开始游戏\"\n"                                     // 9
            "expect text StartButton == \"开始游戏\"\n"                                         // 10: the text below it
            "expect text StartButtonText == \"开始\"\n"                                         // 11
            "expect text Zelk_PausePanelManager/TipPanel/Text == \"记得修改一下这个的尺寸\"\n"  // 12
            "expect active \"Zelk_BGM Manager\"\n"                                              // 13
            "expect timescale 1\n"                                                              // 14
            "expect timescale 0\n");                                                            // 15
    expect_outcomes(result, {{3, true},
                             {4, false},
                             {5, true},
                             {6, false},
                             {7, true},
                             {8, false},
                             {9, true},
                             {10, true},
                             {11, false},
                             {12, true},
                             {13, true},
                             {14, true},
                             {15, false}});
    EXPECT_NE(at_line(result, 11).report.find("found: \"开始游戏\""), std::string::npos) << at_line(result, 11).report;
    EXPECT_NE(at_line(result, 15).report.find("found: time scale 1"), std::string::npos);
}

TEST_F(SessionRunner, AFailureReportsExpectedFoundTheStateTheLastEventsAndTheScreen) {
    const auto result =
        run("launch\n"
            "frames 30\n"
            "mark before\n"
            "expect scene MainMenu\n"
            "expect scene Entry\n");
    expect_outcomes(result, {{4, false}, {5, true}});  // the session goes on after a failure
    const runner::ExpectationResult& failed = at_line(result, 4);
    EXPECT_EQ(failed.kind, runner::StepKind::Expectation);
    EXPECT_EQ(failed.report, "expected scene MainMenu\n  found: active scene Entry");
    // The panels on the screen, the topmost canvas first.
    EXPECT_NE(failed.state.find("scene Entry, time scale 1\n"), std::string::npos) << failed.state;
    EXPECT_NE(failed.state.find("Zelk_Canvas (order 32000): HomePanel"), std::string::npos) << failed.state;
    // The last events of the kinds that matter end with the mark; the game's ordinary log lines
    // are not among them, though the tail of every kind has them.
    ASSERT_FALSE(failed.recent.empty());
    EXPECT_LE(failed.recent.size(), runner::kFailureRecentEvents);
    EXPECT_EQ(failed.recent.back().name, "before");
    for (const engine::TraceEvent& e : failed.recent)
        EXPECT_FALSE(e.kind == engine::TraceKind::Log && e.detail == "info") << e.name;
    EXPECT_EQ(failed.tail.size(), runner::kFailureTailEvents);
    EXPECT_EQ(failed.tail.back().name, "before");
    EXPECT_NE(failed.screen.find("+ StartButton"), std::string::npos) << failed.screen;
    EXPECT_EQ(failed.file, "t.session");
    EXPECT_EQ(failed.source, "expect scene MainMenu");

    // In the output: short by default, the screen and the whole tail with -v, nothing with -q.
    runner::OutputOptions options;
    options.report_files = {"out/report.xml"};
    const std::string shown = runner::step_text(failed, options);
    EXPECT_TRUE(
        shown.starts_with("  FAILED t.session:4: expect scene MainMenu\n"
                          "    expected scene MainMenu\n"
                          "    found: active scene Entry\n"
                          "    state:\n"
                          "      scene Entry, time scale 1\n"))
        << shown;
    EXPECT_NE(shown.find("    recent events:\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("mark  before\n    report: out/report.xml\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("screen:"), std::string::npos) << shown;
    options.verbosity = runner::Verbosity::Verbose;
    const std::string full = runner::step_text(failed, options);
    EXPECT_NE(full.find("    last trace events:\n"), std::string::npos) << full;
    EXPECT_NE(full.find("    screen:\n      screen at frame 30"), std::string::npos) << full;
    options.verbosity = runner::Verbosity::Quiet;
    EXPECT_EQ(runner::step_text(failed, options), "");
}

TEST_F(SessionRunner, UnknownAndAmbiguousNamesListTheCandidates) {
    const auto result =
        run("launch\n"                                 // 1
            "frames 1\n"                               // 2
            "expect active Start\n"                    // 3: no such object, similar ones exist
            "expect active Qwertyuiop\n"               // 4: nothing like it
            "expect text Text == \"x\"\n"              // 5: several objects are named Text
            "press Text\n"                             // 6
            "expect active HomePanel/StartButton\n");  // 7
    expect_outcomes(result, {{3, false}, {4, false}, {5, false}, {6, false}, {7, true}});
    const std::string& none = at_line(result, 3).report;
    EXPECT_NE(none.find("no object is named 'Start'; candidates:"), std::string::npos) << none;
    EXPECT_NE(none.find("Zelk_Canvas/HomePanel/StartButton\n"), std::string::npos) << none;
    EXPECT_NE(none.find("Zelk_Canvas/HomePanel/StartButton/StartButtonText"), std::string::npos) << none;
    EXPECT_NE(at_line(result, 4).report.find("no object is named 'Qwertyuiop' (and none has a similar name)"),
              std::string::npos);
    for (int line : {5, 6}) {
        const std::string& several = at_line(result, line).report;
        EXPECT_NE(several.find("'Text' names 3 objects; use a path:"), std::string::npos) << several;
        EXPECT_NE(several.find("Zelk_PausePanelManager/TipPanel/Text"), std::string::npos) << several;
        EXPECT_NE(several.find("Zelk_PausePanelManager/TipPanel/Zelk_TipConfirmButton/Text"), std::string::npos);
        EXPECT_NE(several.find("Zelk_PausePanelManager/Zelk_PausePanel/Zelk_PauseContinueButton/Text"),
                  std::string::npos);
    }
}

TEST_F(SessionRunner, CallLogAndAnalyticsExpectationsWithSinceAcrossARelaunch) {
    const auto result =
        run("launch\n"                                                                // 1
            "frames 1\n"                                                              // 2
            "expect calls ==\n"                                                       // 3
            "mark start\n"                                                            // 4
            "press StartButton\n"                                                     // 5
            "wait-for text InfoText == \"进入游戏\" within 5\n"                       // 6
            "expect calls == SetEmail, SetPolicy, SetMoreGame, ShowOPPO, ShowVIVO\n"  // 7
            "expect calls since start == SetEmail(\"Zelk_EmailManager\",\"setEmail\",\"1234567890\"), "
            "SetPolicy(\"Zelk_PolicyManager\",\"setPolicy\",\"1\"), SetMoreGame, ShowOPPO(), ShowVIVO\n"  // 8
            "expect calls since start == SetEmail(\"Zelk_EmailManager\",\"setEmail\",\"\"), "
            "SetPolicy, SetMoreGame, ShowOPPO, ShowVIVO\n"  // 9: other arguments
            "expect calls since start == SetEmail(), SetPolicy, SetMoreGame, ShowOPPO, ShowVIVO\n"  // 10: none
            "expect calls since start == SetPolicy, SetEmail, SetMoreGame, ShowOPPO, ShowVIVO\n"    // 11: order
            "expect calls since start == SetEmail, SetPolicy, SetMoreGame\n"                        // 12: too few
            "expect calls since start ==\n"                                                         // 13
            "expect calls count ShowOPPO == 1\n"                                                    // 14
            "expect calls since start count ShowOPPO == 2\n"                                        // 15
            "expect calls count Quit == 0\n"                                                        // 16
            "expect calls since nowhere count ShowOPPO == 1\n"                                      // 17
            "expect log has \"新场景已加载，场景名字MainMenu\"\n"                                   // 18
            "expect log lacks \"新场景已加载，场景名字MainMenu\"\n"                                 // 19
            // The start scene reports the start, each service under its own name.
            "expect analytics == Level-1, \"Level Fail\"\n"   // 20
            "relaunch\n"                                      // 21
            "frames 1\n"                                      // 22
            "expect calls ==\n"                               // 23: this launch only
            "expect calls since start count ShowOPPO == 1\n"  // 24
            "expect calls since start == SetEmail, SetPolicy, SetMoreGame, ShowOPPO, ShowVIVO\n"  // 25
            "expect log lacks \"新场景已加载，场景名字MainMenu\"\n"                               // 26
            "expect log since start has \"新场景已加载，场景名字MainMenu\"\n"                     // 27
            "expect log has \"BGM\"\n"                                                            // 28
            "expect log has \"nothing like this\"\n"                                              // 29
            "expect analytics since start == Level-1, \"Level Fail\"\n"                           // 30: the relaunch's
            "expect analytics == level_start\n"                                                   // 31
            "mark quiet\n"                                                                        // 32
            "expect analytics since quiet == level_start\n");                                     // 33
    expect_outcomes(result, {{3, true},   {7, true},  {8, true},   {9, false}, {10, false}, {11, false}, {12, false},
                             {13, false}, {14, true}, {15, false}, {16, true}, {17, false}, {18, true},  {19, false},
                             {20, true},  {23, true}, {24, true},  {25, true}, {26, true},  {27, true},  {28, true},
                             {29, false}, {30, true}, {31, false}, {33, false}});
    EXPECT_EQ(result.launches, 2);
    const std::string& args = at_line(result, 9).report;
    EXPECT_NE(args.find("found: SetEmail(\"Zelk_EmailManager\",\"setEmail\",\"1234567890\"), SetPolicy("),
              std::string::npos)
        << args;
    EXPECT_NE(at_line(result, 15).report.find("found: 1 calls of ShowOPPO"), std::string::npos);
    EXPECT_NE(at_line(result, 17).report.find("no mark named 'nowhere' in this session"), std::string::npos);
    EXPECT_NE(at_line(result, 19).report.find("found: log line \"新场景已加载，场景名字MainMenu\""), std::string::npos);
    EXPECT_NE(at_line(result, 31).report.find("found: facebook:Level-1, flurry:Level Fail"), std::string::npos);
    EXPECT_NE(at_line(result, 33).report.find("found: no analytics events"), std::string::npos);
}

TEST_F(SessionRunner, WaitForWaitsForAnObjectWhoseSceneIsStillLoading) {
    // The menu's objects do not exist yet one frame after the press.
    const auto result =
        run("launch\n"                                       // 1
            "frames 1\n"                                     // 2
            "press StartButton\n"                            // 3
            "wait-for active Zelk_PolicyManager within 5\n"  // 4
            "expect scene MainMenu\n"                        // 5
            "wait-for active NoSuchObject within 0.5\n"      // 6
            "wait-for timescale 7 within 0.25\n");           // 7
    expect_outcomes(result, {{5, true}, {6, false}, {7, false}});
    const std::string& missing = at_line(result, 6).report;
    EXPECT_NE(missing.find("still not true after 0.5 s of real time"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no object is named 'NoSuchObject'"), std::string::npos) << missing;
    EXPECT_NE(at_line(result, 7).report.find("found: time scale"), std::string::npos);
}

TEST_F(SessionRunner, ACrashKillsTheLaunchAndTheNextLaunchSeesTheSettings) {
    const auto result =
        run("launch\n"                                 // 1
            "frames 2\n"                               // 2
            "set int TotalEarning 250\n"               // 3
            "set string Mode \"MUD\"\n"                // 4
            "mark before\n"                            // 5
            "crash\n"                                  // 6
            "expect prefs TotalEarning == 250\n"       // 7
            "expect prefs Mode == \"MUD\"\n"           // 8
            "expect log since before lacks \"x\"\n");  // 9
    expect_outcomes(result, {{7, true}, {8, true}, {9, true}});
    EXPECT_TRUE(result.passed());
    EXPECT_EQ(result.launches, 2);
    // Everything the killed launch had reported reached the parent.
    int marks = 0, launches = 0;
    for (const auto& e : result.trace) {
        marks += e.kind == engine::TraceKind::Mark && e.name == "before";
        launches += e.kind == engine::TraceKind::Launch;
    }
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(launches, 2);
}

TEST_F(SessionRunner, ALaunchThatCannotStartIsAnUnexpectedCrash) {
    const std::filesystem::path store = m_phone.path() / "settings.db";
    const std::string bytes = "these bytes are not a settings database\n";
    std::ofstream(store, std::ios::binary) << bytes;
    const auto result = run("launch\nframes 1\nexpect scene Entry\nrelaunch\nexpect scene Entry\n");
    EXPECT_TRUE(result.crashed);
    EXPECT_FALSE(result.passed());
    EXPECT_EQ(result.launches, 1);  // the session stops at the crash
    EXPECT_TRUE(result.expectations.empty());
    EXPECT_NE(result.crash_report.find(store.string()), std::string::npos) << result.crash_report;
    std::ifstream in(store, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_F(SessionRunner, AFailureToStartIsReportedEvenWhenThePathIsNotUtf8) {
    const std::filesystem::path phone = m_phone.path() / "phone\xff";
    std::filesystem::create_directories(phone);
    std::ofstream(phone / "settings.db", std::ios::binary) << "not a database";
    runner::SessionOptions options;
    options.data_folder = phone;
    options.format = runner::TraceFormat::None;
    const auto result = runner::run_session(runner::parse_script("frames 1\n", "t.session"), options, m_out);
    EXPECT_TRUE(result.crashed);
    EXPECT_NE(result.crash_report.find("the launch failed: "), std::string::npos) << result.crash_report;
    EXPECT_NE(result.crash_report.find("settings.db"), std::string::npos) << result.crash_report;
}

TEST_F(SessionRunner, ANameThatIsNotUtf8DoesNotStopTheLaunch) {
    const auto result = run("launch\nframes 1\npress \"caf\xe9\"\nexpect scene Entry\n", runner::TraceFormat::Text);
    expect_outcomes(result, {{3, false}, {4, true}});
    EXPECT_NE(at_line(result, 3).report.find("no object is named"), std::string::npos);
    EXPECT_NE(m_out.str().find("> press"), std::string::npos);
}

// Texts are compared as bytes; one that is not UTF-8 is reported with its odd bytes as \xNN and
// never stops the launch.
TEST_F(SessionRunner, ExpectedTextsThatAreNotUtf8AreComparedAsBytes) {
    const auto result =
        run("launch\n"                                       // 1
            "frames 1\n"                                     // 2
            "set string S \"caf\xe9 \xff\"\n"                // 3
            "expect log lacks \"\xff\xfe\"\n"                // 4
            "expect log has \"\xc3\x28\"\n"                  // 5
            "expect prefs S == \"caf\xe9 \xff\"\n"           // 6
            "expect prefs S == \"caf\xc3\xa9\"\n"            // 7
            "expect text StartButtonText == \"\xe5\xbc\"\n"  // 8
            "expect scene Entry\n");                         // 9
    expect_outcomes(result, {{4, true}, {5, false}, {6, true}, {7, false}, {8, false}, {9, true}});
    EXPECT_NE(at_line(result, 5).report.find("no log line contains \"\\xc3(\""), std::string::npos)
        << at_line(result, 5).report;
    EXPECT_NE(at_line(result, 7).report.find("found: S == \"caf\\xe9 \\xff\""), std::string::npos)
        << at_line(result, 7).report;
    EXPECT_NE(at_line(result, 8).report.find("found: \"开始游戏\""), std::string::npos) << at_line(result, 8).report;
}

// Earlier launches' events reach later ones as they were, bytes that are not UTF-8 included, so a
// mark of such a label is found after a relaunch (it once was not: the pipe made the bytes U+FFFD).
// The text output shows those bytes as U+FFFD, as the JSON trace does.
TEST_F(SessionRunner, EarlierLaunchesEventsKeepTheirBytes) {
    const auto result =
        run("launch\n"                                           // 1
            "frames 1\n"                                         // 2
            "mark \"caf\xe9\"\n"                                 // 3
            "relaunch\n"                                         // 4
            "frames 1\n"                                         // 5
            "expect log since \"caf\xe9\" lacks \"nothing\"\n"   // 6
            "expect calls since \"caf\xe9\" count Quit == 0\n",  // 7
            runner::TraceFormat::Text);
    expect_outcomes(result, {{6, true}, {7, true}});
    EXPECT_EQ(result.launches, 2);
    EXPECT_NE(m_out.str().find("mark  caf\xEF\xBF\xBD\n"), std::string::npos) << m_out.str();
}

// A command that fails on an error of the phone itself (here a settings write the file refuses)
// stops the launch as a crash that says why; the world still closes normally, so its last trace
// events, the scene unload among them, reach the parent.
// A write the store refuses, the script's or the game's, is a failed step of the line that was
// running, naming the key and the store's reason; the session goes on and the world still closes
// cleanly. (Before, the script's write stopped the launch as a crash and the game's lost writes
// were only log lines, so a session whose writes were all lost could pass.)
TEST_F(SessionRunner, EveryLostSettingsWriteIsAFailedStepAndTheSessionGoesOn) {
    ASSERT_NO_FATAL_FAILURE(refuse_inserts_of("Poison", "database or disk is full"));
    const auto result = run("launch\nframes 1\nmark before\nset int Poison 1\nexpect scene Entry\n");
    EXPECT_FALSE(result.crashed) << result.crash_report;
    ASSERT_EQ(result.expectations.size(), 2u);
    EXPECT_FALSE(result.expectations[0].passed);
    EXPECT_EQ(result.expectations[0].line, 4);
    EXPECT_EQ(result.expectations[0].report.rfind("a settings write was lost: [", 0), 0u);
    EXPECT_NE(result.expectations[0].report.find("prefs Poison = 1 (int)  [write failed: database or disk is full]"),
              std::string::npos)
        << result.expectations[0].report;
    EXPECT_TRUE(result.expectations[1].passed) << result.expectations[1].report;
    EXPECT_FALSE(result.passed());
    bool marked = false, unloaded_after = false;
    for (const auto& e : result.trace) {
        marked = marked || (e.kind == engine::TraceKind::Mark && e.name == "before");
        unloaded_after = unloaded_after || (marked && e.kind == engine::TraceKind::SceneUnload && e.name == "Entry");
    }
    EXPECT_TRUE(unloaded_after);
}

// The game's own writes too: the music switch writes BGM_TYPE in the launch's first frame.
TEST_F(SessionRunner, AWriteTheGameLosesIsAFailedStepOfTheLineThatRan) {
    ASSERT_NO_FATAL_FAILURE(refuse_inserts_of("BGM_TYPE", "disk I/O error"));
    const auto result = run("launch\nmark start\nframes 1\nexpect scene Entry\n");
    EXPECT_FALSE(result.crashed) << result.crash_report;
    const runner::ExpectationResult& lost = at_line(result, 3);
    EXPECT_FALSE(lost.passed);
    EXPECT_NE(lost.report.find("prefs BGM_TYPE = 1 (int)  [write failed: disk I/O error]"), std::string::npos)
        << lost.report;
    EXPECT_TRUE(at_line(result, 4).passed);
}

// A launch dies with its runner: the runner is killed while its launch child runs a long, quiet
// wait, and the child must go too instead of spinning on. The kill comes once the child has
// written "Ready" to the store and had a moment to send its last records, so that it has nothing
// more to write and no broken pipe would stop it. The test process adopts orphans, so it can reap
// the child when (if) it dies.
TEST_F(SessionRunner, ALaunchDiesWithItsRunner) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::filesystem::path script = m_phone.path() / "quiet.session";
    std::ofstream(script) << "launch\nset int Ready 1\nwait 86400\n";
    const std::string program = std::string(WF_BINARY_DIR) + "/runner/wreckfield";
    const std::filesystem::path data = m_phone.path() / "phone";
    const pid_t runner = ::fork();
    if (runner == 0) {
        // At the highest frame rate the wait runs for many minutes.
        ::execl(program.c_str(), program.c_str(), "check", "--frame-rate", "1000", "--data", data.c_str(),
                script.c_str(), nullptr);
        ::_exit(127);
    }
    ASSERT_GT(runner, 0);
    auto ready = [&] {
        sqlite3* db = nullptr;
        bool found = false;
        if (sqlite3_open_v2((data / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            found =
                sqlite3_prepare_v2(db, "SELECT 1 FROM settings WHERE key = 'Ready'", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW;
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return found;
    };
    for (int i = 0; i < 3000 && !ready(); ++i) ::usleep(10'000);
    ::usleep(200'000);
    const std::vector<pid_t> launches = wf_test::children_of(runner);
    ::kill(runner, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(runner, &status, 0), runner);
    ASSERT_EQ(launches.size(), 1u);

    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {  // a generous bound: death is immediate when it works
        gone = ::waitpid(launches[0], &status, WNOHANG) == launches[0];
        if (!gone) ::usleep(10'000);
    }
    if (!gone) {
        ::kill(launches[0], SIGKILL);
        ::waitpid(launches[0], &status, 0);
    }
    EXPECT_TRUE(gone) << "the launch child outlived its runner";
}

TEST_F(SessionRunner, HostSetUpHoldsAcrossLaunches) {
    const auto result =
        run("launch\n"                                           // 1
            "host lacks ShowOPPO\n"                              // 2
            "relaunch\n"                                         // 3
            "frames 1\n"                                         // 4
            "press StartButton\n"                                // 5
            "wait-for calls count ShowVIVO == 1 within 5\n"      // 6
            "expect log has \"接口：ShowOPPO()没有实现\"\n"      // 7
            "expect log lacks \"接口：ShowVIVO()没有实现\"\n");  // 8
    expect_outcomes(result, {{7, true}, {8, true}});
    bool failed_call = false;
    for (const auto& e : result.trace)
        if (e.kind == engine::TraceKind::HostCall && e.name == "ShowOPPO") failed_call = !e.ok;
    EXPECT_TRUE(failed_call);
}

// The stored type counts: the int 5 is not the string "5", and a type written before the value is
// the one that holds.
TEST_F(SessionRunner, PrefsExpectationsCheckTheStoredType) {
    const auto result =
        run("launch\n"                                    // 1
            "set int I 5, float F 0.5, string S \"5\"\n"  // 2
            "expect prefs I == 5\n"                       // 3
            "expect prefs I == \"5\"\n"                   // 4
            "expect prefs I == int 5\n"                   // 5
            "expect prefs I == float 5\n"                 // 6
            "expect prefs I == 5.0\n"                     // 7
            "expect prefs S == \"5\"\n"                   // 8
            "expect prefs S == 5\n"                       // 9
            "expect prefs S == string 5\n"                // 10
            "expect prefs F == 0.5\n"                     // 11
            "expect prefs F == float 0.5\n"               // 12
            "expect prefs F == \"0.5\"\n"                 // 13
            "expect prefs F == int 0\n"                   // 14
            "expect prefs I == 05\n"                      // 15: the same int, written otherwise
            "expect prefs I == int +5\n"                  // 16
            "expect prefs I == 6\n");                     // 17
    expect_outcomes(result, {{3, true},
                             {4, false},
                             {5, true},
                             {6, false},
                             {7, false},
                             {8, true},
                             {9, false},
                             {10, true},
                             {11, true},
                             {12, true},
                             {13, false},
                             {14, false},
                             {15, true},
                             {16, true},
                             {17, false}});
    EXPECT_NE(at_line(result, 4).report.find("found: I == 5 (int), and the expectation asks for a string"),
              std::string::npos)
        << at_line(result, 4).report;
    EXPECT_NE(at_line(result, 9).report.find("found: S == \"5\" (string), and the expectation asks for a number"),
              std::string::npos)
        << at_line(result, 9).report;
}

// Observations of widgets, objects, audio and rect transforms on the entry screen and the
// framework's reminder canvas; `press!` fails where `press` only notes.
TEST_F(SessionRunner, ObservationsReadWidgetsObjectsAudioAndRects) {
    const auto result =
        run("launch\n"                                                              // 1
            "frames 1\n"                                                            // 2
            "expect button StartButton interactable\n"                              // 3
            "expect button StartButton not interactable\n"                          // 4
            "expect slider LoadingSlider value == 0\n"                              // 5
            "expect slider LoadingSlider not interactable\n"                        // 6
            "expect image StartButton fill == 1\n"                                  // 7
            "expect image StartButton alpha == 0.5\n"                               // 8
            "expect canvas Zelk_PausePanelManager order == 32767\n"                 // 9
            "expect object LoadingPanel exists\n"                                   // 10
            "expect object LoadingPanel inactive\n"                                 // 11
            "expect object NoSuchThing absent\n"                                    // 12
            "expect object NoSuchThing exists\n"                                    // 13
            "expect rect Zelk_PausePanelManager/TipPanel/Text position == 0, 40\n"  // 14
            "expect rect Zelk_PauseContinueButton position == 0, 0\n"               // 15
            "expect rect TipPanel scale == 1, 1, 1\n"                               // 16
            "expect listener volume == 1\n"                                         // 17
            "expect slider StartButton value == 1\n"                                // 18
            "press LoadingPanel\n"                                                  // 19: only a note
            "press! LoadingPanel\n"                                                 // 20
            "deactivate StartButton\n"                                              // 21
            "expect object StartButton inactive\n"                                  // 22
            "press! StartButton\n"                                                  // 23
            "activate StartButton\n"                                                // 24
            "press! StartButton\n"                                                  // 25
            "expect active LoadingPanel\n");                                        // 26
    expect_outcomes(result, {{3, true},  {4, false},  {5, true},   {6, true},   {7, true},   {8, false}, {9, true},
                             {10, true}, {11, true},  {12, true},  {13, false}, {14, true},  {15, true}, {16, true},
                             {17, true}, {18, false}, {20, false}, {22, true},  {23, false}, {26, true}});
    EXPECT_NE(at_line(result, 4).report.find("found: button interactable"), std::string::npos);
    EXPECT_NE(at_line(result, 8).report.find("found: image enabled, fill 1, alpha 1"), std::string::npos);
    EXPECT_NE(at_line(result, 18).report.find("found: Zelk_Canvas/HomePanel/StartButton has no slider"),
              std::string::npos);
    EXPECT_NE(
        at_line(result, 20).report.find("press! LoadingPanel reached nothing: Zelk_Canvas/LoadingPanel is inactive"),
        std::string::npos)
        << at_line(result, 20).report;
    EXPECT_NE(at_line(result, 23).report.find("reached nothing: Zelk_Canvas/HomePanel/StartButton is inactive"),
              std::string::npos);
    // The plain press is a notice in the results, not a failure.
    const runner::ExpectationResult& noticed = at_line(result, 19);
    EXPECT_EQ(noticed.kind, runner::StepKind::Notice);
    EXPECT_TRUE(noticed.passed);
    EXPECT_EQ(noticed.report, "reached nothing: Zelk_Canvas/LoadingPanel is inactive");
}

// A launch refuses what its platform cannot do even when no check ran before it; the desktop's
// launch says that it has no host activity.
TEST_F(SessionRunner, APhoneTakesNoKeyboardKeysAndTheDesktopHasNoHost) {
    const auto phone = run("launch\nframes 1\nkey A tap\nkey Escape tap\nexpect scene Entry\n");
    expect_outcomes(phone, {{3, false}, {5, true}});
    EXPECT_NE(at_line(phone, 3).report.find("key A: an Android phone has no keyboard"), std::string::npos);

    const auto desktop =
        run("launch platform=desktop\nframes 1\nkey A tap\npress StartButton\nwait 3\nexpect calls ==\n",
            runner::TraceFormat::Text);
    expect_outcomes(desktop, {{6, true}});
    EXPECT_NE(m_out.str().find("platform desktop: this launch has no host activity."), std::string::npos)
        << m_out.str();
    EXPECT_NE(m_out.str().find("接口：ShowOPPO()没有实现"), std::string::npos);
}

TEST_F(SessionRunner, LoadTakesASceneOfTheBuild) {
    const auto result = run("launch\nframes 1\nload MainMenu\nexpect scene MainMenu\nload Nowhere\n");
    expect_outcomes(result, {{4, true}, {5, false}});
    EXPECT_NE(at_line(result, 5).report.find("no scene 'Nowhere' in the build; its scenes: Entry, MainMenu"),
              std::string::npos)
        << at_line(result, 5).report;
}

// `send` and `call` reach what exists, fail naming the candidates otherwise, and trace calls with
// their results.
TEST_F(SessionRunner, SendAndCallReachOperationsOrNameTheCandidates) {
    const auto result =
        run("launch\n"                                     // 1
            "frames 1\n"                                   // 2
            "call BadWordTest HaveBadWord \"这是坏词\"\n"  // 3
            "expect result == true\n"                      // 4
            "expect result == \"true\"\n"                  // 5: a string is not a bool
            "call BadWordTest IsNotBadWord \"坏词\"\n"     // 6
            "expect result == false\n"                     // 7
            "call Nowhere Method\n"                        // 8
            "call Zelk_ADManager ShowOV 2\n"               // 9
            "call Zelk_ADManager ShowNothing\n"            // 10
            "send Zelk_EmailManager setEmail \"x\"\n"      // 11: not in this scene
            "send StartButton setEmail \"x\"\n"            // 12
            "send LoadingPanel Open\n"                     // 13: inactive
            "call Zelk_ADManager ShowOPPO\n"               // 14
            "expect result == nothing\n"                   // 15
            "expect calls == ShowOPPO\n");                 // 16
    expect_outcomes(result, {{4, true},
                             {5, false},
                             {7, true},
                             {8, false},
                             {9, false},
                             {10, false},
                             {11, false},
                             {12, false},
                             {13, false},
                             {15, true},
                             {16, true}});
    EXPECT_NE(at_line(result, 5).report.find("found: BadWordTest.HaveBadWord(\"这是坏词\") returned true (a bool)"),
              std::string::npos)
        << at_line(result, 5).report;
    EXPECT_NE(at_line(result, 8).report.find("no object or behaviour class is named 'Nowhere'"), std::string::npos);
    EXPECT_NE(at_line(result, 8).report.find("classes whose static operations a script can call: BadWordTest, "),
              std::string::npos);
    const std::string& forms = at_line(result, 9).report;
    EXPECT_NE(forms.find("no form of ShowOV takes these arguments:\n    ZelkADManager.ShowOV takes (); it was given 1 "
                         "argument\n    ZelkADManager.ShowOV takes (string, int); it was given 1 argument"),
              std::string::npos)
        << forms;
    EXPECT_NE(at_line(result, 10).report.find("'Zelk_ADManager' has no operation 'ShowNothing'; its operations:"),
              std::string::npos);
    EXPECT_NE(at_line(result, 10).report.find("\n    ZelkADManager.ShowOV(string, int)\n"), std::string::npos);
    EXPECT_NE(at_line(result, 11).report.find("no active object is named 'Zelk_EmailManager'"), std::string::npos);
    EXPECT_NE(at_line(result, 12).report.find("no behaviour of 'StartButton' takes the message 'setEmail'"),
              std::string::npos)
        << at_line(result, 12).report;
    EXPECT_NE(at_line(result, 13).report.find("Zelk_Canvas/LoadingPanel is there but inactive"), std::string::npos);
    std::vector<std::string> calls;
    for (const auto& e : result.trace)
        if (e.kind == engine::TraceKind::Call) calls.push_back(engine::format_trace_text(e).substr(29));
    EXPECT_EQ(calls, (std::vector<std::string>{"call  BadWordTest.HaveBadWord(\"这是坏词\") = true",
                                               "call  BadWordTest.IsNotBadWord(\"坏词\") = false",
                                               "call  ZelkADManager.ShowOPPO() on Zelk_ADManager"}));
}

TEST_F(SessionRunner, TheSameSeedAndScriptGiveTheSameJsonTrace) {
    const std::string script = "launch seed=7\nframes 1\npress StartButton\nwait 3\nrelaunch\nframes 2\n";
    run(script, runner::TraceFormat::Json);
    const std::string first = m_out.str();
    std::filesystem::remove_all(m_phone.path());
    std::filesystem::create_directories(m_phone.path());
    run(script, runner::TraceFormat::Json);
    EXPECT_EQ(m_out.str(), first);
    EXPECT_NE(first.find("\"kind\":\"launch\",\"name\":\"channel\",\"args\":[\"android\",\"7\"]"), std::string::npos)
        << first.substr(0, 400);
    EXPECT_NE(first.find("{\"kind\":\"runner\",\"text\":\"> press StartButton\"}"), std::string::npos);
}

}  // namespace

namespace {

// Analytics items may name their service in every form, `==` too (it compared bare names only,
// so "facebook:Level-1" never held); a count that fails says how the events split by service.
// The URL opener's openings are read by `expect opened`.
TEST_F(SessionRunner, AnalyticsItemsNameTheirServiceAndOpenedUrlsAreExpected) {
    const auto result =
        run("launch\n"                                                           // 1
            "frames 1\n"                                                         // 2
            "expect analytics == \"facebook:Level-1\", \"flurry:Level Fail\"\n"  // 3
            "expect analytics == \"flurry:Level-1\", \"flurry:Level Fail\"\n"    // 4
            "expect analytics == Level-1, \"Level Fail\"\n"                      // 5
            "expect analytics count \"Level-1\" == 2\n"                          // 6
            "load GameOver\n"                                                    // 7
            "mark rate\n"                                                        // 8
            "call GameOverCanvas GameOver.RateUs \"market://details?id=a.b\"\n"  // 9
            "expect opened since rate market://details?id=a.b\n"                 // 10
            "expect opened since rate count market://* == 1\n"                   // 11
            "expect opened since rate count \"market://details?id=a\" == 1\n"    // 12
            "expect opened market://nothing\n"                                   // 13
            "expect opened count market://nothing == 0\n");                      // 14
    expect_outcomes(
        result,
        {{3, true}, {4, false}, {5, true}, {6, false}, {10, true}, {11, true}, {12, false}, {13, false}, {14, true}});
    EXPECT_NE(at_line(result, 4).report.find("found: facebook:Level-1, flurry:Level Fail"), std::string::npos)
        << at_line(result, 4).report;
    EXPECT_NE(at_line(result, 6).report.find("found: 1 event \"Level-1\" (facebook 1)"), std::string::npos)
        << at_line(result, 6).report;
    EXPECT_NE(
        at_line(result, 13)
            .report.find("found: 0 openings of \"market://nothing\"; the URLs opened: \"market://details?id=a.b\""),
        std::string::npos)
        << at_line(result, 13).report;
}

}  // namespace

namespace {

// The build's names, found by building it headless: the scene list, the objects its scenes make
// at their start (the entry's button, the menu's, the level's cars made from templates, the ad
// warning), the names the build gives its objects later in play, and the classes scripts call.
TEST(NameCatalogue, HoldsWhatTheBuildsScenesAndTemplatesMake) {
    std::string error;
    const std::optional<runner::KnownNames> names = runner::build_name_catalogue({}, {}, error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(names->scenes, (std::vector<std::string>{"Entry", "MainMenu", "PromotionGif", "HouseFullScreen",
                                                       "vehicleSelection", "LevelSelection", "GamePlay", "GameOver"}));
    for (const char* name : {"StartButton", "PlayButton", "WelcomeGetButton", "MissionStartButton", "Level7",
                             "AdLoading(Clone)", "AdLoadingPanel", "RivalBruiser(Clone)", "HatchbackWreck(Clone)",
                             "Zelk_RewardManager", "BadWordTestManager", "Zelk_EmailManager_QRTB", "FullInsterImage"})
        EXPECT_TRUE(std::binary_search(names->objects.begin(), names->objects.end(), name)) << name;
    EXPECT_FALSE(std::binary_search(names->objects.begin(), names->objects.end(), "StartButon"));
    EXPECT_NE(std::find(names->classes.begin(), names->classes.end(), "BadWordTest"), names->classes.end());
    // The store build's first scene is its consent screen.
    runner::LaunchSettings store;
    store.flavor = game::Flavor::Store;
    const std::optional<runner::KnownNames> store_names = runner::build_name_catalogue({}, store, error);
    ASSERT_TRUE(store_names) << error;
    EXPECT_EQ(store_names->scenes.front(), "Consent");
    EXPECT_TRUE(std::binary_search(store_names->objects.begin(), store_names->objects.end(), "TickButton"));
}

}  // namespace

namespace {

// A press is a finger: while the house full screen covers the menu, nothing under it is reached,
// and the strict press says what covers it; so a second HomeAd never stacks a second copy of the
// full-screen scene. (Pressing by name reached both buttons, and each extra HomeAd loaded the
// scene again.) Once the full screen is closed, the menu is reached again.
TEST_F(SessionRunner, APressReachesOnlyWhatIsOnTopWhereTheFingerLands) {
    const std::string script =
        "launch flavor=channel platform=desktop seed=5\n"  // 1
        "serve folder " WF_SOURCE_DIR
        "/assets/StreamingAssets\n"                                            // 2
        "frames 1\n"                                                           // 3
        "press StartButton\n"                                                  // 4
        "wait-for text InfoText == \"进入游戏\" within 10\n"                   // 5
        "press PauseCloseButton\n"                                             // 6
        "press! PlayButton\n"                                                  // 7: the welcome panel
        "press WelcomeGetButton\n"                                             // 8
        "press DailyRewardCloseButton\n"                                       // 9
        "wait-for file com.wreckfield.rally%fullinster.png exists within 5\n"  // 10
        "press! HomeAdButton\n"                                                // 11
        "wait-for active FullInsterImage within 2\n"                           // 12
        "press! PlayButton\n"                                                  // 13
        "press HomeAdButton\n"                                                 // 14: a notice
        "frames 10\n"                                                          // 15
        "expect scene MainMenu\n"                                              // 16
        "press! FullInsterCloseButton\n"                                       // 17
        "wait 0.5\n"                                                           // 18
        "press! PlayButton\n"                                                  // 19
        "expect scene vehicleSelection\n";                                     // 20
    const auto result = run(script);
    expect_outcomes(result, {{7, false}, {13, false}, {16, true}, {20, true}});
    EXPECT_NE(at_line(result, 7).report.find("press! PlayButton reached nothing: MainMenuCanvas/PlayButton is "
                                             "covered at (1578.6, 772.2) by MainMenuCanvas/MainMenuAdPrompts/"
                                             "WelcomePanel (canvas MainMenuCanvas, order 0)"),
              std::string::npos)
        << at_line(result, 7).report;
    EXPECT_EQ(at_line(result, 7).kind, runner::StepKind::Command);
    const std::string& covered = at_line(result, 13).report;
    EXPECT_NE(covered.find("press! PlayButton reached nothing: MainMenuCanvas/PlayButton is covered at"),
              std::string::npos)
        << covered;
    EXPECT_NE(covered.find("by HouseFullScreenCanvas/FullInsterImage (canvas HouseFullScreenCanvas, order 30000)"),
              std::string::npos)
        << covered;
    const runner::ExpectationResult& noticed = at_line(result, 14);
    EXPECT_EQ(noticed.kind, runner::StepKind::Notice);
    EXPECT_NE(noticed.report.find("reached nothing: MainMenuCanvas/PopupView/HomeAdButton is covered at"),
              std::string::npos)
        << noticed.report;
    int full_screens = 0;
    for (const auto& e : result.trace)
        full_screens += e.kind == engine::TraceKind::SceneLoad && e.name == "HouseFullScreen";
    EXPECT_EQ(full_screens, 1);
}

}  // namespace
