// The runner as a daily tool: play's verdict as check gives it, failed commands counted apart from
// the expectations, quiet and verbose output, choosing scripts (-k, -x, --last-failed), and dump
// on a phone of its own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "runner/cli/command_line.h"
#include "runner/cli/selection.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), "wreckfield");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Outcome r;
    r.status = runner::run_command_line(
        int(argv.size()), argv.data(), [](const char*) -> const char* { return nullptr; }, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Scripts in a folder of their own, which is also the current folder while a test runs (check
// keeps its state file there), so the paths are short.
class DailyUse : public ::testing::Test {
protected:
    void SetUp() override {
        m_before = fs::current_path();
        fs::current_path(m_folder.path());
    }
    void TearDown() override { fs::current_path(m_before); }
    static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

    wf_test::TemporaryFolder m_folder;
    fs::path m_before;
};

// A held expectation, a failed one and a failed command (a wait-for that runs out).
const char* const kMixed =
    "launch\n"
    "frames 1\n"
    "expect scene Entry\n"
    "expect scene MainMenu\n"
    "wait-for active LoadingPanel within 0.1\n";

TEST_F(DailyUse, PlayEndsWithChecksVerdictAndAFailedCommandIsCountedApart) {
    write("mixed.session", kMixed);
    const Outcome played = run({"play", "--fresh", "--data", "phone", "mixed.session"});
    EXPECT_EQ(played.status, 1) << played.err;
    const Outcome checked = run({"check", "mixed.session"});
    EXPECT_EQ(checked.status, 1) << checked.err;
    const std::string verdict = "FAIL mixed.session (1 of 2 expectations held, 1 command failed)\n";
    EXPECT_TRUE(checked.out.starts_with(verdict)) << checked.out;
    EXPECT_TRUE(checked.out.ends_with("0 passed, 1 failed\n")) << checked.out;
    // play's last lines are check's block: the verdict, the failures, the count.
    const std::size_t at = played.out.rfind(verdict);
    ASSERT_NE(at, std::string::npos) << played.out;
    EXPECT_EQ(played.out.substr(at), checked.out);
    EXPECT_NE(checked.out.find("  FAILED mixed.session:4: expect scene MainMenu\n"), std::string::npos);
    EXPECT_NE(checked.out.find("  FAILED mixed.session:5: wait-for active LoadingPanel within 0.1\n"),
              std::string::npos);

    // A script that passes: the same verdict line, exit 0.
    write("passing.session", "launch\nframes 1\nexpect scene Entry\n");
    const Outcome passed = run({"play", "--fresh", "--data", "phone", "passing.session"});
    EXPECT_EQ(passed.status, 0);
    EXPECT_TRUE(passed.out.ends_with("\nPASS passing.session (1 of 1 expectations held)\n1 passed, 0 failed\n"))
        << passed.out;
    // With the JSON trace the output stays JSON lines; the verdict goes to the error stream.
    const Outcome json = run({"play", "--fresh", "--data", "phone", "--trace", "json", "passing.session"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.find("PASS"), std::string::npos);
    EXPECT_EQ(json.err, "PASS passing.session (1 of 1 expectations held)\n1 passed, 0 failed\n");
}

TEST_F(DailyUse, QuietPrintsTheVerdictLinesAloneAndVerboseTheWholeScreen) {
    write("mixed.session", kMixed);
    const Outcome quiet = run({"check", "-q", "mixed.session"});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.out, "FAIL mixed.session (1 of 2 expectations held, 1 command failed)\n0 passed, 1 failed\n");
    const Outcome quiet_play = run({"play", "-q", "--fresh", "--data", "phone", "mixed.session"});
    EXPECT_EQ(quiet_play.status, 1);
    EXPECT_EQ(quiet_play.out, quiet.out);
    // The reports are still written, but where they are is no verdict line.
    for (const char* command : {"check", "play"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, "-q", "--report", std::string("report-") + command};
        if (std::string(command) == "play") args.insert(args.end(), {"--fresh", "--data", "phone"});
        args.push_back("mixed.session");
        const Outcome reported = run(args);
        EXPECT_EQ(reported.status, 1) << reported.err;
        EXPECT_EQ(reported.out, quiet.out);
        EXPECT_TRUE(fs::exists(std::string("report-") + command + "/index.html"));
    }

    const Outcome normal = run({"check", "--junit", "out/report.xml", "mixed.session"});
    EXPECT_NE(normal.out.find("    recent events:\n"), std::string::npos) << normal.out;
    // The failure's shot beside the JUnit report, both named as the report was given.
    EXPECT_NE(normal.out.find("    screenshot: out/mixed-line4.png\n    report: out/report.xml\n"), std::string::npos)
        << normal.out;
    EXPECT_TRUE(fs::exists("out/mixed-line4.png"));
    EXPECT_EQ(normal.out.find("    screen:\n"), std::string::npos) << normal.out;
    const Outcome verbose = run({"check", "-v", "mixed.session"});
    EXPECT_NE(verbose.out.find("    screen:\n      screen at frame"), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find("    last trace events:\n"), std::string::npos) << verbose.out;
    EXPECT_EQ(run({"check", "-q", "-v", "mixed.session"}).status, 2);
}

// A plain press that reaches nothing does not fail, but check and play both say so below the
// verdict (check said nothing, so the next steps failed somewhere else); quiet output leaves it out.
TEST_F(DailyUse, APressThatReachesNothingIsANoticeBelowTheVerdict) {
    write("missed.session", "launch\nframes 1\npress LoadingPanel\nexpect scene Entry\n");
    const std::string block =
        "PASS missed.session (1 of 1 expectations held)\n"
        "  NOTE missed.session:3: press LoadingPanel: reached nothing: Zelk_Canvas/LoadingPanel is inactive\n"
        "1 passed, 0 failed\n";
    const Outcome checked = run({"check", "missed.session"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, block);
    const Outcome played = run({"play", "--fresh", "--data", "phone", "missed.session"});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_TRUE(played.out.ends_with("\n" + block)) << played.out;
    EXPECT_EQ(run({"check", "-q", "missed.session"}).out,
              "PASS missed.session (1 of 1 expectations held)\n1 passed, 0 failed\n");
}

TEST(KeywordExpression, SubstringsWithAndOrNotAndParentheses) {
    const std::vector<std::string> scripts = {"tests/menu_to_gameplay.session", "tests/store_first_launch.session",
                                              "tests/level_lost_on_time.session", "tests/Reward_Video.session"};
    struct Case {
        const char* expression;
        std::vector<bool> selected;
    };
    const std::vector<Case> cases = {
        {"menu", {true, false, false, false}},
        {"MENU", {true, false, false, false}},  // without case, as pytest matches
        {"reward", {false, false, false, true}},
        {"level or store", {false, true, true, false}},
        {"not level", {true, true, false, true}},
        {"tests and not (store or lost)", {true, false, false, true}},
        {"not not menu", {true, false, false, false}},
        {"launch and store or menu", {true, true, false, false}},  // and binds before or
        {"lost_on", {false, false, true, false}},
        {"tests/level", {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const runner::KeywordExpression e(c.expression);
        for (std::size_t i = 0; i < scripts.size(); ++i) EXPECT_EQ(e.matches(scripts[i]), c.selected[i]) << scripts[i];
    }
    const std::vector<std::pair<const char*, const char*>> errors = {
        {"", "-k '': column 1: expected a word, 'not' or '(', found the end"},
        {"menu and", "-k 'menu and': column 9: expected a word, 'not' or '(', found the end"},
        {"(menu", "-k '(menu': column 6: expected ')', found the end"},
        {"menu)", "-k 'menu)': column 5: expected 'and', 'or' or the end, found ')'"},
        {"menu level", "-k 'menu level': column 6: expected 'and', 'or' or the end, found 'level'"},
        {"menu & level", "-k 'menu & level': column 6: unexpected '&'"},
    };
    for (const auto& [text, message] : errors) {
        SCOPED_TRACE(text);
        try {
            runner::KeywordExpression{text};
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST_F(DailyUse, SelectingScriptsByKeywordStoppingAtTheFirstFailureAndRerunningTheFailures) {
    write("a_pass.session", "launch\nframes 1\nexpect scene Entry\n");
    write("b_fail.session", "launch\nframes 1\nexpect scene MainMenu\n");
    write("c_pass.session", "launch\nframes 1\nexpect active StartButton\n");
    write("d_fail.session", "launch\nframes 1\nexpect prefs Nothing == 1\n");
    const std::vector<std::string> all = {"a_pass.session", "b_fail.session", "c_pass.session", "d_fail.session"};
    const auto with = [&](std::vector<std::string> options) {
        options.insert(options.begin(), "check");
        options.insert(options.end(), all.begin(), all.end());
        return run(options);
    };

    // -k: only the scripts whose paths match run.
    const Outcome keyword = with({"-k", "pass and not c_"});
    EXPECT_EQ(keyword.status, 0) << keyword.err;
    EXPECT_EQ(keyword.out,
              "-k 'pass and not c_': 1 of 4 scripts selected\nPASS a_pass.session (1 of 1 expectations held)\n"
              "1 passed, 0 failed\n");
    const Outcome none = with({"-k", "nothing"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "-k 'nothing' selects none of the 4 scripts\n");
    EXPECT_EQ(with({"-k", "a and"}).status, 2);

    // The state file lists the failures of the last run, here after the -k run: none yet.
    EXPECT_EQ(runner::read_last_failed(".wreckfield/lastfailed"), std::vector<std::string>{});

    // -x: the run stops at the first script that does not pass; the rest are not run, and the
    // JUnit report says so.
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        const Outcome first = with({"-x", "-j", jobs, "--junit", "out/report.xml"});
        EXPECT_EQ(first.status, 1) << first.err;
        EXPECT_TRUE(
            first.out.starts_with("PASS a_pass.session (1 of 1 expectations held)\n"
                                  "FAIL b_fail.session (0 of 1 expectations held)\n"))
            << first.out;
        EXPECT_TRUE(
            first.out.ends_with("stopped at the first script that did not pass (-x): 2 not run\n1 passed, 1 failed\n"))
            << first.out;
        EXPECT_EQ(first.out.find("c_pass"), std::string::npos) << first.out;
        std::ifstream in("out/report.xml");
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(xml.find("tests=\"4\" failures=\"1\" errors=\"0\" skipped=\"2\""), std::string::npos) << xml;
        EXPECT_NE(xml.find("name=\"d_fail.session\" time=\"0.000\">\n    <skipped message=\"not run: -x stopped the "
                           "run at the first script that did not pass\"/>"),
                  std::string::npos)
            << xml;
    }
    EXPECT_EQ(runner::read_last_failed(".wreckfield/lastfailed"), std::vector<std::string>{"b_fail.session"});

    // A whole run records both failures; --last-failed runs only those, and a fixed script leaves
    // the list.
    EXPECT_EQ(with({}).status, 1);
    EXPECT_EQ(runner::read_last_failed(".wreckfield/lastfailed"),
              (std::vector<std::string>{"b_fail.session", "d_fail.session"}));
    const Outcome rerun = with({"--last-failed", "-q"});
    EXPECT_EQ(rerun.out,
              "FAIL b_fail.session (0 of 1 expectations held)\nFAIL d_fail.session (0 of 1 expectations held)\n"
              "0 passed, 2 failed\n");
    write("b_fail.session", "launch\nframes 1\nexpect scene Entry\n");
    const Outcome fixed = run({"check", "--last-failed", "./b_fail.session", "c_pass.session"});
    EXPECT_EQ(fixed.status, 0);
    EXPECT_TRUE(
        fixed.out.starts_with("--last-failed: 1 of 2 scripts failed in the last run here\n"
                              "PASS ./b_fail.session"))
        << fixed.out;
    EXPECT_EQ(runner::read_last_failed(".wreckfield/lastfailed"), std::vector<std::string>{"d_fail.session"});
    // None of the scripts given failed last time: all of them run.
    const Outcome fresh = run({"check", "--last-failed", "a_pass.session", "c_pass.session"});
    EXPECT_EQ(fresh.status, 0);
    EXPECT_TRUE(fresh.out.starts_with("--last-failed: no script of these failed in the last run here; running all 2\n"))
        << fresh.out;
}

// A script error in one script stops the run before anything runs, and the JUnit report lists
// every script: the broken one as an error, the others as not run.
TEST_F(DailyUse, AScriptErrorListsEveryScriptInTheReport) {
    write("good.session", "launch\nframes 1\n");
    write("bad.session", "launch\npres StartButton\n");
    const Outcome r = run({"check", "--junit", "deep/er/report.xml", "good.session", "bad.session"});
    EXPECT_EQ(r.status, 2);
    std::ifstream in("deep/er/report.xml");
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(xml.find("tests=\"2\" failures=\"0\" errors=\"1\" skipped=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("name=\"good.session\" time=\"0.000\">\n    <skipped message=\"not run: another script of "
                       "the run has a script error\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<error message=\"script error: bad.session:2: unknown command 'pres'"), std::string::npos)
        << xml;
}

// dump without --data looks at a new phone and leaves no phone behind: the default one, under the
// user's data home, is not touched.
TEST_F(DailyUse, DumpWithoutDataUsesANewPhone) {
    ASSERT_EQ(::setenv("XDG_DATA_HOME", (m_folder.path() / "home").c_str(), 1), 0);
    write("played.session", "launch\nframes 1\nset int Money 5\n");
    ASSERT_EQ(run({"play", "played.session"}).status, 0);
    const fs::path phone = m_folder.path() / "home" / "wreckfield" / "phone";
    ASSERT_TRUE(fs::exists(phone / "settings.db"));
    const auto before = fs::last_write_time(phone / "settings.db");
    const Outcome dumped = run({"dump"});
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_NE(dumped.out.find("scene Entry #0 (active)"), std::string::npos);
    EXPECT_EQ(fs::last_write_time(phone / "settings.db"), before);
    ::unsetenv("XDG_DATA_HOME");
}

// Each subcommand says which phone it uses without --data, and the options of this page are listed.
TEST(DailyUseHelp, TheHelpSaysWhatEachSubcommandDoes) {
    const Outcome check = run({"check", "--help"});
    EXPECT_EQ(check.status, 0);
    for (const char* text : {"default: a new phone for each script", "-k EXPR", "-x,--exitfirst", "--last-failed",
                             "-q,--quiet", "-v,--verbose", "android, desktop or iphone"})
        EXPECT_NE(check.out.find(text), std::string::npos) << text << "\n" << check.out;
    const Outcome dump = run({"dump", "--help"});
    EXPECT_NE(dump.out.find("default: a new phone, removed after"), std::string::npos) << dump.out;
    const Outcome play = run({"play", "--help"});
    EXPECT_NE(play.out.find("kept between plays"), std::string::npos) << play.out;
}

}  // namespace
