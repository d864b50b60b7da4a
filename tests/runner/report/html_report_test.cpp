// The HTML report's writer: the files it writes and the page built into the program, the checks
// of its data with the field they name, what it derives (each event's step and launch, the film's
// pictures matched to steps, a failure's trace tail, the ad layer's table), and the folder it is
// given (another program's page is never replaced). The page itself is tested in a browser
// (tests/runner/report/).

#include "runner/report/html_report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "runner/report/ad_table.h"
#include "runner/report/report_assets.h"
#include "runner/report/report_data.h"
#include "test_world.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison needs. A
// file that cannot be opened reads as an empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JSON a data file holds: `wfReport.<function>(<json>);`.
json data_of(const fs::path& file, const std::string& function) {
    const std::string text = read(file);
    const std::string head = "wfReport." + function + "(";
    // rfind with position 0 can match at the start of the text and nowhere else, so this is a
    // prefix test.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.substr(text.size() - 3), ");\n");
    // Cuts the JSON out of its call. For "run" the head is 13 characters, and the 3 at the end are
    // the closing parenthesis, the semicolon and the newline.
    return json::parse(text.substr(head.size(), text.size() - head.size() - 3));
}

// An event as JSON with both clocks derived from the frame at 60 frames a second: frame 2 is at
// about 0.033 seconds. Detail, arguments, step and launch are left for the test to add.
json event(const char* kind, const char* name, unsigned frame = 1) {
    return {{"frame", frame}, {"game_time", frame / 60.0}, {"real_time", frame / 60.0}, {"kind", kind}, {"name", name}};
}

// A run's data that the format accepts. It gives no build commit, which the first test expects to
// find written as null.
json run_data() {
    return {{"command", "check"},
            {"seed", 7},
            {"flavor", "channel"},
            {"platform", "android"},
            {"started", "2026-01-31T12:00:00Z"},
            {"duration", 2.5}};
}

// A script of two launches: its launch, a press, a failed expectation, a relaunch.
json failing_script() {
    // The steps and many tests refer to these events by index, 0 to 5, so inserting one shifts
    // them all. Events 0 and 4 are the launches, and the frame count starts again after the
    // second.
    json trace =
        json::array({event("launch", "channel", 0), event("log", "ready", 0), event("host_call", "ShowOPPO", 2),
                     event("log", "a warning", 2), event("launch", "channel", 0), event("mark", "again", 1)});
    trace[3]["detail"] = "warning";
    return {{"file", "tests/sessions/a.session"},
            {"status", "failed"},
            {"duration", 0.5},
            {"launches", 2},
            {"expectations", {{"held", 1}, {"total", 2}}},
            {"failed_commands", 0},
            {"steps",
             {{{"line", 1},
               {"command", "launch"},
               {"launch", 1},
               {"frame", 0},
               {"game_time", 0},
               {"result", "ok"},
               {"events", {0, 1}}},
              {{"line", 2},
               {"command", "press StartButton"},
               {"launch", 1},
               {"frame", 2},
               {"game_time", 0.033},
               {"result", "ok"},
               {"events", {2, 3}},
               {"shot", "pictures/a/step-2.png"}},
              {{"line", 3},
               {"command", "expect scene MainMenu"},
               {"launch", 1},
               {"frame", 2},
               {"game_time", 0.033},
               {"result", "failed"},
               {"message", "found: active scene Entry"}},
              {{"line", 4},
               {"command", "relaunch"},
               {"launch", 2},
               {"frame", 1},
               {"game_time", 0.016},
               {"result", "ok"},
               {"events", {4, 5}}}}},
            {"trace", trace},
            {"failures",
             {{{"kind", "expectation"},
               {"line", 3},
               {"source", "expect scene MainMenu"},
               {"step", 2},
               {"expected", "scene MainMenu"},
               {"found", "active scene Entry"}}}}};
}

// Has no steps, trace or failures at all, so it also shows that these may be left out.
json passing_script() {
    return {{"file", "tests/sessions/b.session"},          {"status", "passed"},  {"duration", 0.25}, {"launches", 1},
            {"expectations", {{"held", 3}, {"total", 3}}}, {"failed_commands", 0}};
}

// The first test reads as the API's tutorial: a writer for the run, each script as it is done,
// then the run's data, and a folder that opens in a browser.
TEST(HtmlReport, WritesThePageTheIndexAndOneDataFilePerScript) {
    wf_test::TemporaryFolder folder;
    // A folder inside the temporary one that nothing here creates, so the writer has to make it.
    const fs::path dir = folder.path() / "report";
    runner::HtmlReportWriter writer(dir);
    writer.add_script(failing_script());
    EXPECT_TRUE(fs::exists(dir / "data/script-0001.js"));
    EXPECT_FALSE(fs::exists(dir / "index.html")) << "no page before the run is finished";
    writer.add_script(passing_script());
    writer.finish(run_data());

    for (const char* file : {"index.html", "report.css", "report.js", "report.schema.json", "data/run.js"})
        EXPECT_TRUE(fs::is_regular_file(dir / file)) << file;
    const json run = data_of(dir / "data/run.js", "run");
    EXPECT_EQ(run["format"], "wreckfield-report");
    EXPECT_EQ(run["version"], runner::kReportFormatVersion);
    // Not given in the run's data: the field is written as null rather than left out.
    EXPECT_EQ(run["build_commit"], nullptr);
    // Summed over both scripts: 1 + 3 expectations held of 2 + 3, and 2 + 1 launches.
    EXPECT_EQ(run["totals"], json({{"scripts", 2},
                                   {"passed", 1},
                                   {"failed", 1},
                                   {"script_error", 0},
                                   {"crashed", 0},
                                   {"expectations_held", 4},
                                   {"expectations", 5},
                                   {"failed_commands", 0},
                                   {"launches", 3}}));
    // ASSERT, because the next lines index into the list.
    ASSERT_EQ(run["scripts"].size(), 2u);
    EXPECT_EQ(run["scripts"][0]["file"], "tests/sessions/a.session");
    EXPECT_EQ(run["scripts"][0]["data"], "data/script-0001.js");
    // Put together from the script's failure: its line, its source and what was found instead.
    EXPECT_EQ(run["scripts"][0]["headline"], "line 3: expect scene MainMenu — found active scene Entry");
    EXPECT_EQ(run["scripts"][1]["headline"], "");
    EXPECT_EQ(run["scripts"][1]["steps"], 0);

    const json script = data_of(dir / "data/script-0001.js", "script");
    EXPECT_EQ(script["index"], 1);
    EXPECT_EQ(script["version"], runner::kReportFormatVersion);
    EXPECT_EQ(script["steps"][1]["shot"], "pictures/a/step-2.png");
    // The second script gave no trace, yet its file holds an empty array, so a reader of the data
    // need not test for the field.
    EXPECT_EQ(data_of(dir / "data/script-0002.js", "script")["trace"], json::array());
}

TEST(HtmlReport, ThePageIsTheSourceFilesByteForByte) {
    wf_test::TemporaryFolder folder;
    // Without scripts: the page's own files are written for an empty run too.
    runner::write_html_report(folder.path(), run_data(), {});
    const fs::path sources = fs::path(WF_SOURCE_DIR) / "runner/report/html";
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(sources)) {
        const std::string name = entry.path().filename().string();
        // The build's helper file lies among the sources but is not part of the page.
        if (entry.path().extension() == ".cmake") continue;
        ++files;
        // One source file changes its name on the way: report.html is written as index.html.
        const fs::path written = folder.path() / (name == "report.html" ? "index.html" : name);
        EXPECT_EQ(read(written), read(entry.path())) << name;
    }
    // The loop finds a source file that was not built in or is out of date; the equal count finds
    // the opposite, a built-in file that has no source any more.
    EXPECT_EQ(files, runner::report_assets().size());
    EXPECT_NE(read(folder.path() / "index.html").find("<meta name=\"generator\" content=\"wreckfield report\">"),
              std::string::npos);
}

TEST(HtmlReport, NoTextOfTheDataCanEndItsScriptElement) {
    // A closing tag, a new script and a comment opener, any of which could change how a browser
    // reads an inline script, followed by a character of three UTF-8 bytes.
    const json data = {{"name", "</script><script>alert(1)</script><!-- \xe6\xb8\xb8"}};
    const std::string file = runner::report_script_file("script", data);
    // Stronger than looking for the closing tag: without a single '<' in the file, neither a tag
    // nor a comment can begin.
    EXPECT_EQ(file.find('<'), std::string::npos) << file;
    // 16 is the length of "wfReport.script(" and 3 that of the ending. The escaping is JSON's own,
    // so parsing gives back the same text.
    EXPECT_EQ(json::parse(file.substr(16, file.size() - 16 - 3)), data);
}

TEST(HtmlReport, TextsThatAreNotUtf8AreWrittenReplaced) {
    // The byte ff occurs nowhere in valid UTF-8. It comes out as the replacement character U+FFFD,
    // the bytes ef bf bd, and the text around it stays.
    const std::string file = runner::report_script_file("run", json{{"name", std::string("bad \xff byte")}});
    EXPECT_NE(file.find("bad \xef\xbf\xbd byte"), std::string::npos) << file;
}

// Data the format does not allow is refused with the field it is in, and nothing is written.
TEST(HtmlReport, RefusesDataTheFormatDoesNotAllowNamingTheField) {
    // One change to a valid script and a part of the message it must cause. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*change)(json&);
        const char* message;
    };
    const Case cases[] = {
        {"no file", [](json& s) { s.erase("file"); }, "script 1: file: missing"},
        {"an unknown status", [](json& s) { s["status"] = "flaky"; }, "status: expected one of passed, failed"},
        {"a field not of the format", [](json& s) { s["colour"] = "red"; }, "colour: not a field of the format"},
        {"more held than ran", [](json& s) { s["expectations"]["held"] = 3; },
         "expectations: more held than there are"},
        {"a fractional count", [](json& s) { s["launches"] = 1.5; }, "launches: expected a whole number"},
        {"a negative duration", [](json& s) { s["duration"] = -1; }, "duration: expected a number of seconds"},
        {"passed with a failure", [](json& s) { s["status"] = "passed"; }, "status: passed, but"},
        {"a shot climbing out", [](json& s) { s["steps"][1]["shot"] = "../../etc/passwd"; },
         "steps[1].shot: '../../etc/passwd' has a part starting with '.'"},
        {"an absolute shot", [](json& s) { s["steps"][1]["shot"] = "/tmp/x.png"; },
         "steps[1].shot: '/tmp/x.png' has an empty part"},
        {"a shot with a quote", [](json& s) { s["steps"][1]["shot"] = "a\".png"; },
         "steps[1].shot: 'a\".png' holds a character"},
        {"a step's event beyond the trace", [](json& s) { s["steps"][0]["events"] = {9}; },
         "steps[0].events[0]: event 9 is not in the trace of 6 events"},
        {"an event in two steps",
         [](json& s) {
             // Event 1 belongs to step 0 in the unchanged script, and an event can have one step
             // at most.
             s["steps"][1]["events"] = {1, 2};
         },
         "steps[1].events[0]: event 1 is a step's already"},
        {"a step's events out of order",
         [](json& s) {
             // Both events are the press's own; the descending order alone is refused.
             s["steps"][1]["events"] = {3, 2};
         },
         "steps[1].events[1]: a step's events go in the trace's order"},
        {"a failed step that says nothing", [](json& s) { s["steps"][2].erase("message"); },
         "steps[2].message: missing"},
        {"launch 0", [](json& s) { s["steps"][0]["launch"] = 0; }, "steps[0].launch: launches count from 1"},
        {"an unknown kind", [](json& s) { s["trace"][2]["kind"] = "hostcall"; }, "trace[2].kind: expected one of"},
        {"an event without its clock", [](json& s) { s["trace"][2].erase("frame"); }, "trace[2].frame: missing"},
        {"an argument that is no text", [](json& s) { s["trace"][2]["args"] = {1}; },
         "trace[2].args[0]: expected a text"},
        {"an event's step not the step's", [](json& s) { s["trace"][2]["step"] = 0; },
         "trace[2].step: says 0, but step 1 lists the event"},
        {"an event's launch miscounted", [](json& s) { s["trace"][5]["launch"] = 1; },
         "trace[5].launch: says 1, but it follows 2 launch events"},
        {"a failure's step beyond the steps", [](json& s) { s["failures"][0]["step"] = 4; },
         "failures[0].step: step 4 is not one of the script's 4 steps"},
        {"a failure's trace end beyond the trace", [](json& s) { s["failures"][0]["trace_end"] = 7; },
         "failures[0].trace_end: beyond the trace of 6 events"},
        {"a writer's field given", [](json& s) { s["failures"][0]["trace_tail"] = json::array(); },
         "failures[0].trace_tail: not a field of the format"},
        {"a level state of the wrong type",
         [](json& s) {
             // The path goes down through nested objects to the value that is wrong.
             s["failures"][0]["state"] = {{"level", {{"rivals", "two"}}}};
         },
         "failures[0].state.level.rivals: expected a whole number"},
        {"a picture without its frame",
         [](json& s) {
             s["film"] = {{{"file", "f/0.png"}, {"launch", 1}, {"game_time", 0}}};
         },
         "film[0].frame: missing"},
        {"an ad row without fields",
         [](json& s) {
             // The dump itself is complete, so the check has to reach into its rows.
             s["ads"] = {{{"label", "x"}, {"launch", 1}, {"frame", 0}, {"rows", {{{"name", "vanta"}}}}}};
         },
         "ads[0].rows[0].fields: missing"},
        {"a script error without its message", [](json& s) { s["status"] = "script_error"; }, "script_error: missing"},
        {"a crash without its report", [](json& s) { s["status"] = "crashed"; }, "crash: missing"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that an earlier change cannot cause the message.
        json script = failing_script();
        c.change(script);
        wf_test::TemporaryFolder folder;
        runner::HtmlReportWriter writer(folder.path());
        try {
            writer.add_script(script);
            // Reached when add_script does not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.what << ": taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        // The script is checked as a whole before its file is opened, so a refusal leaves no
        // half-written data behind.
        EXPECT_FALSE(fs::exists(folder.path() / "data/script-0001.js")) << c.what;
        // A refused script is not counted, so it takes no number from the scripts after it.
        EXPECT_EQ(writer.scripts(), 0u) << c.what;
    }
}

TEST(HtmlReport, RefusesARunTheFormatDoesNotAllow) {
    // As for the scripts, but the change goes into the run's data, and the errors of this part
    // start with "the run:".
    const std::pair<void (*)(json&), const char*> cases[] = {
        {[](json& r) { r["command"] = "run"; }, "the run: command: expected one of check, play"},
        {[](json& r) { r["started"] = "yesterday"; }, "started: expected a date and time"},
        {[](json& r) { r.erase("seed"); }, "seed: missing"},
        {[](json& r) {
             r["options"] = {{"screen", {{"w", 1}}}};
         },
         "options.screen: expected a text, number"},
        {[](json& r) {
             r["arguments"] = {"check", 2};
         },
         "arguments[1]: expected a text"},
        {[](json& r) { r["totals"] = json::object(); }, "totals: not a field of the format"},
    };
    for (const auto& [change, message] : cases) {
        json run = run_data();
        change(run);
        wf_test::TemporaryFolder folder;
        runner::HtmlReportWriter writer(folder.path());
        try {
            // No script was added: the run's data is checked whether or not there are any.
            writer.finish(run);
            ADD_FAILURE() << message << ": taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // The check comes before the page is written, so a refused run leaves no index.html that
        // would open without its data.
        EXPECT_FALSE(fs::exists(folder.path() / "index.html")) << message;
    }
}

TEST(HtmlReport, TiesEachEventToItsStepAndItsLaunch) {
    // complete_script derives the fields without a writer or a folder; 1 is the script's number.
    const json script = runner::complete_script(failing_script(), 1);
    const json& trace = script["trace"];
    // For each event its step, counted from 0, and its launch, counted from 1. A launch event
    // belongs to the launch it starts, so event 4 already has launch 2.
    const std::pair<json, json> expected[] = {{0, 1}, {0, 1}, {1, 1}, {1, 1}, {3, 2}, {3, 2}};
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i]["step"], expected[i].first) << i;
        EXPECT_EQ(trace[i]["launch"], expected[i].second) << i;
    }
    // The expectation listed no events and gets an empty array instead of a missing field.
    EXPECT_EQ(script["steps"][2]["events"], json::array());

    json unled = failing_script();
    // An event that no step lists is allowed; its step is then null.
    unled["steps"][3]["events"] = {4};  // event 5 belongs to no step
    EXPECT_EQ(runner::complete_script(unled, 1)["trace"][5]["step"], nullptr);
}

TEST(HtmlReport, MatchesEachPictureOfTheFilmToTheStepThatRanItsFrame) {
    json script = failing_script();
    // Steps end at frames 0, 2, 2 (launch 1) and 1 (launch 2).
    const std::pair<json, json> cases[] = {
        {{{"launch", 1}, {"frame", 0}}, 0},  // during the launch
        {{{"launch", 1}, {"frame", 1}}, 1},  // during the press, which ran frames 1 and 2
        {{{"launch", 1}, {"frame", 2}}, 1},
        {{{"launch", 1}, {"frame", 9}}, 2},  // after the launch's last step: its last step
        {{{"launch", 2}, {"frame", 0}}, 3},
        {{{"launch", 3}, {"frame", 0}}, nullptr},         // a launch with no step
        {{{"launch", 1}, {"frame", 0}, {"step", 3}}, 3},  // given: kept
    };
    // The match is the first step of the same launch that ends at or after the picture's frame.
    // Frame 1 comes after step 0, which ended at 0, so it goes to step 1. Frame 2 fits steps 1 and
    // 2, and the earlier one wins.
    for (const auto& [picture, step] : cases) {
        json p = picture;
        p["file"] = "film/0.png";
        p["game_time"] = 0;
        // The script has no film at first: push_back turns the null value into an array.
        script["film"].push_back(p);
    }
    const json done = runner::complete_script(script, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(done["film"][i]["step"], cases[i].second) << cases[i].first.dump();
}

TEST(HtmlReport, AFailuresTailKeepsTheEventsThatMatterBeforeIt) {
    json script = failing_script();
    // Thirty events for the press: info log lines, runner notes, host calls and a warning.
    json trace = json::array({event("launch", "channel", 0)});
    json press = json::array();
    // Kinds repeat in threes: host call, log, runner note. Index 28 leaves a remainder of 1, so it
    // is a log line, and the one warning among them.
    for (int i = 0; i < 30; ++i) {
        json e;
        if (i % 3 == 0) {
            e = event("host_call", "ShowOPPO", 2);
        } else if (i % 3 == 1) {
            e = event("log", i == 28 ? "careful" : "spam", 2);
            e["detail"] = i == 28 ? "warning" : "info";
        } else {
            // A runner note carries neither a frame nor clocks, unlike the other events here.
            e = {{"kind", "runner"}, {"name", "a note"}};
        }
        trace.push_back(e);
        // The launch event is at index 0, so event i of the loop sits at i + 1 and the press lists
        // 1 to 30.
        press.push_back(i + 1);
    }
    // Index 31, the last of 32 events. It is given to the expectation's step below.
    trace.push_back(event("sdk", "after", 3));
    script["trace"] = trace;
    // The relaunch step goes, since its events 4 and 5 are now the press's and an event may not be
    // in two steps.
    script["steps"] = {script["steps"][0], script["steps"][1], script["steps"][2]};
    script["steps"][0]["events"] = {0};
    script["steps"][1]["events"] = press;
    script["steps"][2]["events"] = {31};

    const json failure = runner::complete_script(script, 1)["failures"][0];
    // Its step (the expectation) caused event 31: the tail ends with it.
    EXPECT_EQ(failure["trace_end"], 32);
    const json& tail = failure["trace_tail"];
    // 1 + 10 + 1 + 1. That is below the limit on a tail's length, so here it is the choice of
    // kinds that decides, not the limit.
    ASSERT_EQ(tail.size(), 13u) << tail;  // the launch, 10 host calls, the warning, the sdk event
    EXPECT_EQ(tail.back(), 31);
    // The tail holds indexes into the trace, not copies of the events.
    for (const json& i : tail) {
        const json& e = trace[i.get<std::size_t>()];
        // The order of the tests matters: detail is read for log events only, which all have one
        // here. Reading a missing key of a const json with [] is undefined.
        EXPECT_TRUE(e["kind"] != "runner" && (e["kind"] != "log" || e["detail"] == "warning")) << e;
    }

    // The end is exclusive, leaving events 0 to 4: the launch, a host call, an info line, a note
    // and a host call. The info line and the note are dropped, so 0, 1 and 4 remain.
    script["failures"][0]["trace_end"] = 5;  // given: the tail ends there
    EXPECT_EQ(runner::complete_script(script, 1)["failures"][0]["trace_tail"], json({0, 1, 4}));
}

TEST(HtmlReport, KeepsAFailuresTailToTheLastTwenty) {
    json script = passing_script();
    script["status"] = "failed";
    // A failed script with all of its expectations held would contradict itself, so one of the
    // three is taken back.
    script["expectations"]["held"] = 2;
    script["trace"] = json::array();
    for (int i = 0; i < 50; ++i) script["trace"].push_back(event("host_call", "ShowOPPO", 1));
    // Names no step, so there is no step whose events could mark the end of the tail.
    script["failures"] = {{{"kind", "expectation"}, {"line", 9}, {"source", "expect calls == ShowVIVO"}}};
    const json failure = runner::complete_script(script, 1)["failures"][0];
    // Without a step the tail runs to the end of the whole trace.
    EXPECT_EQ(failure["trace_end"], 50);
    EXPECT_EQ(failure["step"], nullptr);
    ASSERT_EQ(failure["trace_tail"].size(), runner::kFailureTraceTail);
    // The last twenty of 50 are 30 to 49, still in the trace's order: the oldest are the ones cut.
    EXPECT_EQ(failure["trace_tail"][0], 30);
    EXPECT_EQ(failure["trace_tail"].back(), 49);
}

TEST(HtmlReport, TheFolderKeepsAnotherProgramsPage) {
    wf_test::TemporaryFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the writer looks at it.
    std::ofstream(folder.path() / "index.html") << "<!doctype html><title>my notes</title>";
    try {
        // The refusal comes from the constructor, before a long run has produced anything to
        // write.
        runner::HtmlReportWriter writer(folder.path());
        ADD_FAILURE() << "a folder with another page taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("holds an index.html that is not a wreckfield report"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(read(folder.path() / "index.html"), "<!doctype html><title>my notes</title>");
    // Not even the data folder was made beside the other page.
    EXPECT_FALSE(fs::exists(folder.path() / "data"));
}

TEST(HtmlReport, AnEarlierReportIsReplacedAndItsExtraScriptsGo) {
    wf_test::TemporaryFolder folder;
    runner::write_html_report(folder.path(), run_data(), {passing_script(), passing_script(), passing_script()});
    // A file in the data folder whose name is not that of a script's data.
    std::ofstream(folder.path() / "data/notes.txt") << "mine";
    runner::write_html_report(folder.path(), run_data(), {failing_script()});
    EXPECT_TRUE(fs::exists(folder.path() / "data/script-0001.js"));
    // Left in place, scripts 2 and 3 of the earlier run would lie beside an index that lists one.
    // The clean-up goes by name, so the notes stay.
    EXPECT_FALSE(fs::exists(folder.path() / "data/script-0002.js"));
    EXPECT_FALSE(fs::exists(folder.path() / "data/script-0003.js"));
    EXPECT_TRUE(fs::exists(folder.path() / "data/notes.txt"));
    EXPECT_EQ(data_of(folder.path() / "data/run.js", "run")["totals"]["scripts"], 1);
    EXPECT_EQ(data_of(folder.path() / "data/script-0001.js", "script")["file"], "tests/sessions/a.session");
}

TEST(HtmlReport, ReplacesOnlyFiles) {
    wf_test::TemporaryFolder folder;
    // A folder with the name of the first script's file. The constructor still accepts it, and the
    // error comes when that script is written.
    fs::create_directories(folder.path() / "data/script-0001.js");
    runner::HtmlReportWriter writer(folder.path());
    EXPECT_THROW(writer.add_script(passing_script()), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(folder.path() / "data/script-0001.js"));

    wf_test::TemporaryFolder other;
    std::ofstream(other.path() / "data") << "a file where the data folder goes";
    // Here the data folder itself cannot be made, so the constructor already throws.
    EXPECT_THROW(runner::HtmlReportWriter{other.path()}, std::runtime_error);
}

TEST(HtmlReport, IsFinishedOnce) {
    wf_test::TemporaryFolder folder;
    runner::HtmlReportWriter writer(folder.path());
    writer.finish(run_data());
    // A logic_error, because the caller broke the order of calls; bad data gives invalid_argument
    // and a bad folder runtime_error.
    EXPECT_THROW(writer.finish(run_data()), std::logic_error);
    // The run's list and totals are written by now, so a later script would be missing from them.
    EXPECT_THROW(writer.add_script(passing_script()), std::logic_error);
}

TEST(ReportEvent, CarriesWhatTheJsonTraceCarries) {
    engine::TraceEvent e;
    e.frame = 12;
    // Comes out as 0.2: the clocks are rounded, which keeps tiny remainders out of the data.
    e.game_time = 0.2000004;
    e.real_time = 0.25;
    e.kind = engine::TraceKind::HostCall;
    e.name = "ShowOPPO";
    e.args = {"a"};
    e.ok = false;
    // The empty detail is left out, and ok is there because it is false.
    EXPECT_EQ(runner::report_event(e), json({{"frame", 12},
                                             {"game_time", 0.2},
                                             {"real_time", 0.25},
                                             {"kind", "host_call"},
                                             {"name", "ShowOPPO"},
                                             {"args", {"a"}},
                                             {"ok", false}}));
    engine::TraceEvent bare;
    bare.kind = engine::TraceKind::Quit;
    // With nothing set, arguments, detail and ok are left out, while the name stays even when
    // empty. The whole zeros compare equal to the clocks' 0.0, since json compares numbers by
    // value.
    EXPECT_EQ(runner::report_event(bare),
              json({{"frame", 0}, {"game_time", 0}, {"real_time", 0}, {"kind", "quit"}, {"name", ""}}));
}

TEST(PictureNames, OnlyNamesInsideTheReportsFolder) {
    // Letters, digits, dots, dashes and underscores, in parts separated by slashes; a dot is fine
    // inside a part.
    for (const char* fine : {"a.png", "pictures/tests_sessions_a/step-12.png", "f/film-000.png", "A_b-1.2.png"})
        EXPECT_EQ(runner::picture_name_problem(fine), "") << fine;
    // Refused for an empty name or part, a part that starts with a dot, or a character outside the
    // set. The percent sign is among those, as a browser would decode %2e%2e to two dots.
    for (const char* bad : {"", "/a.png", "a//b.png", "a/", "../a.png", "a/../b.png", ".hidden.png", "a b.png",
                            "a?.png", "a#b.png", "a\\b.png", "%2e%2e/a.png", "javascript:x"})
        EXPECT_NE(runner::picture_name_problem(bad), "") << bad;
}

// ---- the ad layer's table -------------------------------------------------------------------

json sdk(const char* network, const char* name, const char* detail, std::vector<std::string> args = {},
         unsigned frame = 1, int launch = 1) {
    // The network goes in front as the first argument, so what a test passes follows from the
    // second on. The vector is taken by value, so the caller's list is not changed.
    args.insert(args.begin(), network);
    json e = event("sdk", name, frame);
    e["args"] = args;
    e["detail"] = detail;
    // Set by hand because the table is also built straight from such events, without
    // complete_script to derive their launch.
    e["launch"] = launch;
    return e;
}

json row(const char* name, std::vector<std::pair<const char*, const char*>> fields) {
    // Starts as an array, so a row without fields gets an empty list and not null.
    json f = json::array();
    for (const auto& [k, v] : fields) f.push_back({{"name", k}, {"value", v}});
    return {{"name", name}, {"fields", f}};
}

// The result refers into the table, so the table must outlive it: keep it in a variable rather
// than passing a temporary.
const json& line_of(const json& table, const std::string& network, const std::string& placement) {
    for (const json& p : table)
        if (p["network"] == network && p["placement"] == placement) return p;
    // Static, so that the reference returned after a failure stays valid.
    static const json none;
    ADD_FAILURE() << "no line " << network << "." << placement << " in " << table.dump(1);
    return none;
}

TEST(AdTable, ReadsTheDumpAndCountsTheLaunchsSdkEvents) {
    const json rows = {row("audience.interstitial", {{"present", "true"}, {"loaded", "false"}, {"placement", ""}}),
                       row("audience.rewarded", {{"present", "true"}, {"loaded", "true"}}),
                       row("audience.banner", {{"present", "true"}, {"shown", "true"}, {"view", "showing"}}),
                       row("applovin", {{"present", "true"},
                                        {"interstitial_ready", "false"},
                                        {"rewarded_ready", "false"},
                                        {"banner_loaded", "true"},
                                        {"banner_showing", "false"}}),
                       row("chartboost", {{"present", "true"}, {"interstitials_cached", "0"}, {"videos_cached", "2"}}),
                       row("vanta", {{"present", "true"}}),
                       row("ironsource", {{"app_started", "true"}, {"initialised", "false"}})};
    const json trace = {
        sdk("audience", "interstitial.failed", "callback", {"no fill"}, 4),
        sdk("audience", "rewarded.impression", "callback"), sdk("audience", "rewarded.completed", "callback"),
        sdk("audience", "rewarded.impression", "callback"), sdk("audience", "banner.show", "call"),
        // AppLovin: a rewarded load, then a banner's; the first answer is the rewarded one's.
        sdk("applovin", "LoadRewardedInterstitial", "call"), sdk("applovin", "ShowAd", "call", {"CENTER", "BOTTOM"}),
        sdk("applovin", "onAppLovinEventReceived", "callback", {"LOADFAILED"}, 7),
        sdk("applovin", "onAppLovinEventReceived", "callback", {"LOADED"}, 8),
        sdk("applovin", "onAppLovinEventReceived", "callback", {"DISPLAYEDINTER"}),
        sdk("chartboost", "didFailToLoadInterstitial", "callback", {"Default", "No ad found"}, 9),
        sdk("chartboost", "didCompleteRewardedVideo", "callback", {"Default", "100"}),
        sdk("chartboost", "didDismissRewardedVideo", "callback", {"Default"}),
        sdk("vanta", "Initialize", "call", {"1234", "false"}),
        sdk("vanta", "onAdLoaded", "callback", {"rewardedVideo"}), sdk("vanta", "Show", "call", {"rewardedVideo"}),
        sdk("vanta", "onShowResult", "callback", {"rewardedVideo", "Finished"}),
        sdk("vanta", "onAdFailedToLoad", "callback", {"video_2"}, 11),
        sdk("audience", "rewarded.completed", "callback", {}, 1, 2),  // another launch's
        sdk("audience", "rewarded.completed", "callback"),            // after the dump
    };
    // Launch 1, and an exclusive end that stops before the last of the 20 events. The last two
    // rewarded.completed events are there to be ignored, one for its launch and one for its place.
    const json table = runner::ad_placements(rows, trace, 1, trace.size() - 1);

    const json& au_inter = line_of(table, "audience", "interstitial");
    EXPECT_EQ(au_inter["network_name"], "Audience Network");
    EXPECT_EQ(au_inter["placement_name"], "Interstitial");
    EXPECT_EQ(au_inter["initialised"], true);
    EXPECT_EQ(au_inter["loaded"], false);
    EXPECT_EQ(au_inter["shown"], 0);
    // Null, not 0: an interstitial gives no reward, so there is nothing to count.
    EXPECT_EQ(au_inter["rewarded"], nullptr);
    EXPECT_EQ(au_inter["last_error"], "no fill");
    EXPECT_EQ(au_inter["last_error_frame"], 4);
    // A field of the row that has no column of its own is kept as a detail, and an empty value is
    // shown as two quotes so that it can be seen.
    EXPECT_EQ(au_inter["details"], json({{{"name", "placement"}, {"value", "\"\""}}}));
    const json& au_video = line_of(table, "audience", "rewarded");
    EXPECT_EQ(au_video["loaded"], true);
    EXPECT_EQ(au_video["shown"], 2);
    // Counting without regard to launch and end would give 3.
    EXPECT_EQ(au_video["rewarded"], 1);
    EXPECT_EQ(au_video["last_error"], nullptr);
    const json& au_banner = line_of(table, "audience", "banner");
    // The row has no loaded field; a banner that is on show must have loaded.
    EXPECT_EQ(au_banner["loaded"], true);
    EXPECT_EQ(au_banner["showing"], true);
    // A banner has no impression event here, so its show call is what counts.
    EXPECT_EQ(au_banner["shown"], 1);

    // The callback does not say which ad it answers, so answers are matched to loads in the order
    // of the calls: LOADFAILED goes to the rewarded load, the later LOADED to the banner. The
    // other way round, the error would stand on the banner's line.
    EXPECT_EQ(line_of(table, "applovin", "rewarded")["last_error"], "LOADFAILED");
    EXPECT_EQ(line_of(table, "applovin", "rewarded")["last_error_frame"], 7);
    EXPECT_EQ(line_of(table, "applovin", "banner")["last_error"], nullptr);
    EXPECT_EQ(line_of(table, "applovin", "banner")["loaded"], true);
    EXPECT_EQ(line_of(table, "applovin", "banner")["showing"], false);
    // DISPLAYEDINTER names its ad type itself, so it needs no earlier load to be matched.
    EXPECT_EQ(line_of(table, "applovin", "interstitial")["shown"], 1);

    // Chartboost's row gives counts of cached ads: 0 reads as not loaded, and the 2 videos as
    // loaded.
    EXPECT_EQ(line_of(table, "chartboost", "interstitial")["loaded"], false);
    EXPECT_EQ(line_of(table, "chartboost", "interstitial")["last_error"], "No ad found");
    EXPECT_EQ(line_of(table, "chartboost", "rewarded")["loaded"], true);
    // The completed and the dismissed callback belong to one showing and count once.
    EXPECT_EQ(line_of(table, "chartboost", "rewarded")["shown"], 1);
    EXPECT_EQ(line_of(table, "chartboost", "rewarded")["rewarded"], 1);

    // The row says no more than that vanta is present; its placements come from the names in the
    // events.
    const json& vanta_video = line_of(table, "vanta", "rewardedVideo");
    EXPECT_EQ(vanta_video["placement_name"], "Rewarded video");
    EXPECT_EQ(vanta_video["initialised"], true);
    EXPECT_EQ(vanta_video["loaded"], false);  // shown since it loaded
    EXPECT_EQ(vanta_video["shown"], 1);
    // Counted from the result Finished, the second text after the network.
    EXPECT_EQ(vanta_video["rewarded"], 1);
    // The callback gives a placement but no reason, so a fixed text stands in the error's place.
    EXPECT_EQ(line_of(table, "vanta", "video_2")["last_error"], "load failed");

    // This network has one line for the whole SDK. It takes the initialised field, not
    // app_started, and leaves null what the dump says nothing about.
    const json& iron = line_of(table, "ironsource", "sdk");
    EXPECT_EQ(iron["initialised"], false);
    EXPECT_EQ(iron["loaded"], nullptr);
    EXPECT_EQ(iron["shown"], nullptr);
}

TEST(AdTable, SaysNothingItCannotTell) {
    // No rows and no events: the known networks still get their lines, with null for unknown,
    // which is not the same as false.
    const json table = runner::ad_placements(json::array(), json::array(), 1, 0);
    for (const json& p : table) {
        EXPECT_TRUE(p["loaded"].is_null()) << p;
        EXPECT_TRUE(p["showing"].is_null()) << p;
        EXPECT_TRUE(p["last_error"].is_null()) << p;
        // Vanta is the exception because its state is read from the trace: a missing Initialize
        // call is an answer, a missing row is not.
        if (p["network"] != "vanta") {
            EXPECT_TRUE(p["initialised"].is_null()) << p;
        }
    }
    EXPECT_EQ(line_of(table, "vanta", "")["initialised"], false);  // no Initialize call in the launch
}

TEST(AdTable, TheWriterTablesEachDumpOfAScript) {
    json script = failing_script();
    // Becomes event 6. Its launch 2 agrees with the two launch events before it, as a given launch
    // is checked against that count.
    script["trace"].push_back(sdk("audience", "rewarded.impression", "callback", {}, 3, 2));
    // Tied to the relaunch, the last step.
    script["steps"][3]["events"].push_back(6);
    script["ads"] = {{{"label", "end of launch 2"},
                      {"launch", 2},
                      {"frame", 3},
                      {"rows", {row("audience.rewarded", {{"present", "true"}, {"loaded", "false"}})}}}};
    const json done = runner::complete_script(script, 1);
    const json& snapshot = done["ads"][0];
    // Not given with the dump but derived: all 7 events lie before the end of launch 2 at frame 3,
    // so the impression at frame 3 is counted too.
    EXPECT_EQ(snapshot["trace_end"], 7);
    // Unlike a picture of the film, a dump is not matched to a step by its frame; without a given
    // step it stays null.
    EXPECT_EQ(snapshot["step"], nullptr);
    EXPECT_EQ(line_of(snapshot["placements"], "audience", "rewarded")["shown"], 1);
    EXPECT_EQ(line_of(snapshot["placements"], "audience", "rewarded")["loaded"], false);
}

}  // namespace
