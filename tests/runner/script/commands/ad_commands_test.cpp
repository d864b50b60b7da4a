// The ad layer's script commands and expectations: what each line parses into, the errors they
// report before anything runs, and a short session that drives the SDK stand-ins and reads the
// ad layer's state and trace back.

#include <gtest/gtest.h>

#include <sstream>

#include "runner/script/commands/ad_layer.h"
#include "runner/script/commands/state.h"
#include "runner/script/script.h"
#include "runner/session/ad_dump.h"
#include "runner/session/session.h"
#include "test_world.h"

namespace {

runner::Command parse_one(const std::string& line) {
    const runner::Script s = runner::parse_script("launch\n" + line + "\n", "t.session");
    EXPECT_EQ(s.commands.size(), 2u) << line;
    // EXPECT_EQ does not stop the function, so a script of the wrong length still reaches this
    // line; the empty command keeps the index in range.
    return s.commands.size() >= 2 ? s.commands[1] : runner::Command{};
}

// The empty string stands for a line that parsed. Only ScriptError is caught, so an exception of
// another type leaves the helper and fails the test through gtest.
std::string parse_error(const std::string& line) {
    try {
        runner::parse_script("launch\n" + line + "\n", "t.session");
    } catch (const runner::ScriptError& e) {
        return e.what();
    }
    return "";
}

TEST(AdCommands, EveryLineParsesToItsCommand) {
    // The expected name leaves out the arguments: `dump ads` is a plain `dump`, and the word `ads`
    // shows up only in the field checked further down.
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"sdk load audience interstitial fail \"No fill\" times 3", "sdk load"},
        {"sdk load applovin banner succeed after 4", "sdk load"},
        {"sdk load chartboost video never", "sdk load"},
        {"sdk show audience rewarded skip after 0.5", "sdk show"},
        {"sdk show vanta rewarded hold", "sdk show"},
        {"sdk finish audience complete", "sdk finish"},
        {"sdk event \"LOADED\"", "sdk event"},
        {"sdk cached chartboost interstitial", "sdk cached"},
        {"sdk cached chartboost rewarded \"Level Complete\"", "sdk cached"},
        {"analytics initialised no", "analytics initialised"},
        {"clock advance 86400", "clock advance"},
        {"clock advance -60", "clock advance"},
        {"dump ads", "dump"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse_one(c.line).name(), c.name);
    }
    // ASSERT ends the test here on a wrong type, because the next lines dereference what `get`
    // returns.
    ASSERT_TRUE(parse_one("dump ads").is<runner::commands::Dump>());
    EXPECT_TRUE(parse_one("dump ads").get<runner::commands::Dump>()->ads);
    EXPECT_FALSE(parse_one("dump").get<runner::commands::Dump>()->ads);
    // The command is kept in a named variable because `d` below refers to what `get` points at; it
    // must live as long as `d` is read.
    const runner::Command load = parse_one("sdk load applovin rewarded fail \"no fill\" after 3 times 2");
    ASSERT_TRUE(load.is<runner::commands::SdkLoad>());
    const runner::commands::SdkLoad& d = *load.get<runner::commands::SdkLoad>();
    EXPECT_EQ(d.network, standins::ads_sdk::Network::AppLovin);
    EXPECT_EQ(d.kind, standins::ads_sdk::AdKind::RewardedVideo);
    EXPECT_EQ(d.outcome.kind, standins::ads_sdk::LoadOutcome::Kind::Fail);
    EXPECT_EQ(d.outcome.message, "no fill");
    // The number after `after` belongs to the outcome, while the one after `times` is kept beside
    // it in the command: `after 3 times 2` gives frames 3 and times 2.
    EXPECT_EQ(d.outcome.frames, 3);
    EXPECT_EQ(d.times, 2);
    // The fraction is dropped: -60.5 reads back as -60, where rounding down would have given -61.
    EXPECT_EQ(parse_one("clock advance -60.5").get<runner::commands::ClockAdvance>()->seconds, -60);
}

TEST(AdCommands, ExpectationsParseTheirForms) {
    // These lines are only parsed, so nothing here says whether they would hold in a session. They
    // cover a count with and without a `since` window, an order of several comma-separated names,
    // names in quotes or with an argument in parentheses, and the same `ads` condition under
    // `wait-for`.
    const struct {
        const char* line;
    } cases[] = {
        {"expect sdk count audience.interstitial.load == 3"},
        {"expect sdk calls since idle count audience.interstitial.load == 0"},
        {"expect sdk callbacks order audience.rewarded.completed, applovin.onAppLovinEventReceived(\"LOADED\")"},
        {"expect ads audience.interstitial.check1 == true"},
        {"expect analytics since video count \"Video Reward\" == 2"},
        {"expect analytics order \"facebook:Video Reward\", \"flurry:Video Reward\""},
        {"wait-for ads audience.rewarded.loaded == true within 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Comparing with the empty string makes a failure print the parser's own message.
        EXPECT_EQ(parse_error(c.line), "");
    }
}

TEST(AdCommands, ErrorsNameTheLineAndWhatWasWanted) {
    // The pairs mark where a form stops being accepted. `vantaa` and `Rewarded` are close enough
    // to a known word to get a suggestion, while `admob` and `splash` get the list alone. `hold`
    // is an outcome for `sdk show` but not for `sdk finish`, and 0 lies just below the lowest
    // value of both `after` and `times`.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"sdk load admob interstitial succeed",
         "t.session:2: unknown network 'admob' (audience, applovin, chartboost, ironsource, vanta)"},
        {"sdk load vantaa rewarded succeed",
         "t.session:2: unknown network 'vantaa'; did you mean 'vanta'? (audience, applovin, chartboost, ironsource, "
         "vanta)"},
        {"sdk load audience splash succeed",
         "t.session:2: unknown ad kind 'splash' (interstitial, rewarded or video, banner)"},
        {"sdk show audience Rewarded complete",
         "t.session:2: unknown ad kind 'Rewarded'; did you mean 'rewarded'? (interstitial, rewarded or video, banner)"},
        {"sdk load audience interstitial fail", "t.session:2: missing the error message"},
        {"sdk load audience interstitial maybe", "t.session:2: sdk load takes succeed, fail or never, found 'maybe'"},
        {"sdk load audience interstitial never after 3", "t.session:2: a load that never answers has no 'after'"},
        {"sdk load audience interstitial succeed after 0", "t.session:2: after takes 1 to 5184000 frames, found 0"},
        {"sdk load audience interstitial succeed times 0", "t.session:2: times takes 1 to 1000, found 0"},
        {"sdk show audience rewarded watch",
         "t.session:2: unknown outcome 'watch' (complete, skip, close, click or hold)"},
        {"sdk finish audience hold", "t.session:2: unknown outcome 'hold' (complete, skip, close or click)"},
        {"sdk cached applovin interstitial", "t.session:2: only chartboost keeps a cache of its own, found 'applovin'"},
        {"sdk cached chartboost banner",
         "t.session:2: chartboost caches interstitials and rewarded videos, found 'banner'"},
        {"analytics initialised maybe", "t.session:2: analytics initialised takes yes or no, found 'maybe'"},
        {"clock advance 2e9", "t.session:2: clock advance takes at most 10^9 seconds either way, found 2e+09"},
        {"dump everything", "t.session:2: dump takes nothing (the screen) or 'ads', found 'everything'"},
        {"expect sdk audience.interstitial.load == 3",
         "t.session:2: expected 'count' or 'order' after 'expect sdk', found 'audience.interstitial.load'"},
        {"expect sdk order", "t.session:2: order needs at least one NETWORK.NAME"},
        {"expect analytics order", "t.session:2: order needs at least one event name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The whole text is compared, so the position, the suggestion and the list of choices are
        // all fixed here; a line that parses by mistake gives an empty string and fails too.
        EXPECT_EQ(parse_error(c.line), c.message);
    }
}

// gtest builds a new fixture object for each test, so each one starts with an empty stream and a
// folder of its own.
class AdSession : public ::testing::Test {
protected:
    // The script is parsed before the session starts, so a malformed line throws ScriptError and
    // nothing runs. `out` is not emptied here: a test that calls this twice would have to tell the
    // two outputs apart itself.
    runner::SessionResult run(const std::string& text) {
        runner::SessionOptions options;
        options.data_folder = phone.path();
        options.format = runner::TraceFormat::Text;  // the notes (a dump) are written with the trace
        return runner::run_session(runner::parse_script(text, "t.session"), options, out);
    }
    wf_test::TemporaryFolder phone;
    std::ostringstream out;
};

TEST_F(AdSession, TheStandInsFollowTheScriptAndTheStateReadsBack) {
    const auto result =
        run("launch flavor=store\n"                                    // 1
            "sdk load audience rewarded fail \"No fill\"\n"            // 2
            "sdk show audience rewarded hold\n"                        // 3
            "analytics initialised no\n"                               // 4
            "frames 4\n"                                               // 5: failed once, loaded on the retry
            "expect ads audience.rewarded.loaded == true\n"            // 6
            "expect ads audience.rewarded.check1 == true\n"            // 7
            "message AdsFB_RewardVideoController ShowRewardedVideo\n"  // 8
            "wait 3\n"                                                 // 9: held on screen
            "expect ads sdk.held_shows == 1\n"                         // 10
            "sdk finish audience complete\n"                           // 11
            "expect sdk callbacks order audience.rewarded.impression, audience.rewarded.completed, "
            "audience.rewarded.closed\n"                                                 // 12
            "expect analytics count \"Video Reward\" == 1\n"                             // 13: Flurry alone
            "expect analytics count \"facebook:Video Reward\" == 0\n"                    // 14
            "expect ads audience.banner.view == showing\n"                               // 15
            "expect sdk order audience.rewarded.closed, audience.rewarded.impression\n"  // 16
            "relaunch\n"                                                                 // 17
            "frames 1\n"                                                                 // 18
            "expect ads sdk.analytics_initialised == false\n"                            // 19: the switch holds on
            "dump ads\n");
    // Lines and outcomes are compared as one list, so a missing, extra or reordered expectation
    // fails as well as a wrong outcome.
    std::vector<std::pair<int, bool>> got;
    for (const auto& e : result.expectations) got.emplace_back(e.line, e.passed);
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{6, true},
                                                      {7, true},
                                                      {10, true},
                                                      {12, true},
                                                      {13, true},
                                                      {14, true},
                                                      {15, false},
                                                      {16, false},
                                                      {19, true}}));
    for (const auto& e : result.expectations) {
        if (e.line == 15) {
            EXPECT_NE(e.report.find("found: audience.banner.view == none"), std::string::npos) << e.report;
        }
        if (e.line == 16) {
            EXPECT_NE(e.report.find("the first 1 in order, then no audience.rewarded.impression"), std::string::npos)
                << e.report;
        }
    }
    EXPECT_NE(out.str().find("audience.rewarded      present=true  loaded=false"), std::string::npos) << out.str();
}

}  // namespace

namespace {

// The fields a script may name (checked when it is read) are those the table has in the menu,
// where every part of the ad layer is there: the two lists cannot drift apart.
TEST_F(AdSession, EveryFieldTheReaderKnowsIsOneTheTableHasInTheMenu) {
    std::string script = "launch\nframes 1\npress StartButton\nwait-for scene MainMenu within 10\nframes 2\n";
    // Whether these expectations pass is not looked at. The `?` only completes the line, and the
    // test reads what each report says it found.
    for (const std::string& field : runner::ad_layer_fields()) script += "expect ads " + field + " == ?\n";
    script += "dump ads\n";
    const auto result = run(script);
    // After a crash the list of expectations could be cut short, and the checks below would point
    // at the wrong cause.
    ASSERT_FALSE(result.crashed) << result.crash_report;
    std::size_t looked = 0;
    for (const auto& e : result.expectations) {
        // `rfind` with position 0 is a test for a prefix; it leaves out results that come from
        // other script lines.
        if (e.source.rfind("expect ads ", 0) != 0) continue;
        ++looked;
        EXPECT_NE(e.report.find("found: "), std::string::npos) << e.source << ": " << e.report;
        EXPECT_EQ(e.report.find("is not there now"), std::string::npos) << e.source << ": " << e.report;
    }
    // Without this count the loop would also pass when it had looked at nothing.
    EXPECT_EQ(looked, runner::ad_layer_fields().size());
    // And the table has no field the list lacks: the dump's fields, row by row, are the list.
    const std::string text = out.str();
    // The search runs from the end, so it takes the last dump in the output. With no dump at all,
    // `substr` throws std::out_of_range and the test fails.
    std::istringstream dump(text.substr(text.rfind("ad layer at frame")));
    std::vector<std::string> dumped;
    std::string line;
    // The heading line is read and dropped.
    std::getline(dump, line);
    // Rows are indented by two spaces, so the first line that is not ends the table.
    while (std::getline(dump, line) && line.rfind("  ", 0) == 0) {
        // A row is split at white space: `audience.rewarded present=true loaded=false` gives
        // `audience.rewarded.present` and `audience.rewarded.loaded`. A value with a space in it
        // would add a false name, so this reading relies on values being single words.
        std::istringstream words(line);
        std::string row, field;
        words >> row;
        while (words >> field) dumped.push_back(row + "." + field.substr(0, field.find('=')));
    }
    // The comparison covers order too: the list has to follow the dump row by row and field by
    // field.
    EXPECT_EQ(dumped, runner::ad_layer_fields());
}

}  // namespace
