// The HTML report filled from a run's own results: a session's steps, trace, results and their
// facts, film pictures and ad layer dumps become the report's data (runner's remarks placed in
// the trace after their step's events, every place in the trace moved with them), which the
// report's own checks take; the run's facts; a folder the writer refuses, and data it refuses.

#include "runner/report/run_report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "runner/report/report_data.h"
#include "test_world.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Derives both clocks from the frame at 60 frames a second; frame 3 gives 0.05 s. The cast comes
// before the division, as integer division would turn the early frames into 0.
engine::TraceEvent event(engine::TraceKind kind, std::string name, std::uint64_t frame) {
    engine::TraceEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.frame = frame;
    e.game_time = double(frame) / 60;
    e.real_time = double(frame) / 60;
    return e;
}

// begin and end are a half-open range of places in the session's trace: 0 and 2 own events 0 and
// 1, while 2 and 2 own none. The end also serves as the step's frame, which keeps the times in
// step with the trace. Launch and outcome keep their defaults until a test sets them.
runner::StepRecord step(std::int32_t command, std::int32_t line, std::string text, std::uint64_t begin,
                        std::uint64_t end) {
    runner::StepRecord s;
    s.command = command;
    s.line = line;
    s.text = std::move(text);
    s.frame = end;
    s.game_time = double(end) / 60;
    s.real_time = double(end) / 60;
    s.dump = "screen at frame " + std::to_string(end);
    s.events_begin = begin;
    s.events_end = end;
    return s;
}

// Builds one result with its facts. command is the index of the step it belongs to, and trace_end
// is a place in the session's own trace, before any remarks are put in.
runner::ExpectationResult result(int line, std::string source, bool passed, bool expectation, std::int32_t command,
                                 std::uint64_t trace_end) {
    runner::ExpectationResult r{"a.session",
                                line,
                                std::move(source),
                                expectation ? runner::StepKind::Expectation : runner::StepKind::Command,
                                passed,
                                passed ? "" : "expected x\n  found: y"};
    // facts is optional; emplace creates it and returns a reference to fill.
    runner::ResultFacts& f = r.facts.emplace();
    f.expectation = expectation;
    f.command = command;
    f.trace_end = trace_end;
    // A failed command has something found but nothing expected. Its empty expected text is what
    // lets the test check that the report leaves the key out.
    if (!passed) {
        f.expected = expectation ? "scene MainMenu" : "";
        f.found = expectation ? "active scene Entry" : "no object is named 'X'\n    Canvas/XButton";
        f.scene = "Entry";
        f.shot = "pictures/script-0001/failure-0003.png";
    }
    return r;
}

// A session of two launches: five events, its steps owning some of them, one remark, a failed
// expectation, a failed command, a film failure reported after its step, a dump of the ad layer.
runner::SessionReport session() {
    runner::SessionReport report;
    report.name = "tests/sessions/a.session";
    report.wall_seconds = 0.25;
    runner::SessionResult& r = report.result;
    r.launches = 2;
    // Frames start again at 0 with the second launch (event 3), so a frame number alone does not
    // identify a place in this trace. Event 4 lies outside the ranges of all four steps below.
    r.trace = {event(engine::TraceKind::Launch, "channel", 0), event(engine::TraceKind::Log, "ready", 0),
               event(engine::TraceKind::HostCall, "ShowOPPO", 1), event(engine::TraceKind::Launch, "channel", 0),
               event(engine::TraceKind::Log, "destroyed", 3)};
    r.steps = {step(0, 1, "launch", 0, 2), step(1, 2, "press X", 2, 2), step(2, 3, "expect scene MainMenu", 2, 3),
               step(3, 4, "relaunch", 3, 4)};
    // This one remark shifts the later places. It follows step 0's events 0 and 1 and takes place
    // 2, so the session's events 2, 3 and 4 become the report's 3, 4 and 5.
    r.steps[0].remarks = {"a remark"};
    r.steps[0].outcome = runner::StepOutcome::Note;
    r.steps[1].outcome = runner::StepOutcome::Failed;
    r.steps[1].failure = "no object is named 'X'\n    Canvas/XButton";
    r.steps[2].outcome = runner::StepOutcome::Failed;
    r.steps[2].failure = "expected scene MainMenu\n  found: active scene Entry";
    r.steps[2].shot = "pictures/script-0001/step-0002.png";
    // The outcome of this step is left as it was made. Its failure is known just from the last
    // result below, which names command 3.
    r.steps[3].launch = 2;
    // Listed out of step order (commands 2, 1, 4, 3), and the failures are expected in this same
    // order. Command 4 has no step record, yet its held expectation still counts.
    r.expectations = {result(3, "expect scene MainMenu", false, true, 2, 3), result(2, "press X", false, false, 1, 2),
                      result(5, "expect timescale 1", true, true, 4, 4), result(4, "relaunch", false, false, 3, 4)};
    r.film = {{"pictures/script-0001/film-1-00000.png", 1, 2, 0.033}};
    // The step index of -1 marks a dump that belongs to no step; its data then has no step key.
    // The places 2 and 5 are in the session's numbering and move to 3 and 6 with the remark.
    r.ad_dumps = {{"dump ads, line 2", 1, 1, 2, 0.03, 2, {{"consent", {{"given", "true"}}}}},
                  {"end of the script", 2, -1, 4, 0.06, 5, {}}};
    return report;
}

TEST(RunReportData, ASessionBecomesTheReportsDataOfItsScript) {
    const json data = runner::script_report_data(session());
    EXPECT_EQ(data["status"], "failed");
    EXPECT_EQ(data["launches"], 2);
    // Failed commands are counted apart from expectations: of the four results, two are
    // expectations with one held, and the other two are failed commands.
    EXPECT_EQ(data["expectations"], json({{"held", 1}, {"total", 2}}));
    EXPECT_EQ(data["failed_commands"], 2);

    // The remark follows its step's own events; the event no step caused keeps its place.
    std::vector<std::string> names;
    // Joins kind and name into one string per event, so a single comparison checks content and
    // order, and a mismatch prints the whole list.
    for (const json& e : data["trace"])
        names.push_back(e["kind"].get<std::string>() + " " + e["name"].get<std::string>());
    const std::vector<std::string> wanted = {"launch channel",     "log ready",      "runner a remark",
                                             "host_call ShowOPPO", "launch channel", "log destroyed"};
    EXPECT_EQ(names, wanted);
    const json& steps = data["steps"];
    ASSERT_EQ(steps.size(), 4u);
    // Place 2 is the remark: it is counted among the events of the step that made it.
    EXPECT_EQ(steps[0]["events"], json({0, 1, 2}));
    EXPECT_EQ(steps[0]["result"], "note");
    EXPECT_EQ(steps[0]["message"], "a remark");
    // A step that caused no events has an empty list rather than a missing key.
    EXPECT_EQ(steps[1]["events"], json::array());
    // The indentation of the continuation lines is dropped; the session's text had four spaces
    // before Canvas.
    EXPECT_EQ(steps[1]["message"], "no object is named 'X'\nCanvas/XButton");
    EXPECT_EQ(steps[2]["events"], json({3}));
    EXPECT_EQ(steps[2]["message"], "expected scene MainMenu\nfound: active scene Entry");
    EXPECT_EQ(steps[2]["shot"], "pictures/script-0001/step-0002.png");
    EXPECT_EQ(steps[3]["launch"], 2);
    EXPECT_EQ(steps[3]["events"], json({4}));
    // The relaunch's failure came after its step was sent: the step fails with it.
    EXPECT_EQ(steps[3]["result"], "failed");
    EXPECT_EQ(steps[3]["message"], "expected x\nfound: y");

    const json& failures = data["failures"];
    // Stops the test on a wrong size, because indexing a const json array past its end is
    // undefined.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0]["kind"], "expectation");
    EXPECT_EQ(failures[0]["step"], 2);
    EXPECT_EQ(failures[0]["expected"], "scene MainMenu");
    EXPECT_EQ(failures[0]["found"], "active scene Entry");
    EXPECT_EQ(failures[0]["state"], json({{"scene", "Entry"}}));
    EXPECT_EQ(failures[0]["trace_end"], 4) << "the session's event 3 is the report's 4, after the remark";
    EXPECT_EQ(failures[0]["shot"], "pictures/script-0001/failure-0003.png");
    // The heading takes its file from the result (a.session), not from the session's longer name.
    // Just the beginning is compared, leaving the rest of the layout free.
    EXPECT_TRUE(failures[0]["report"].get<std::string>().starts_with("FAILED a.session:3: expect scene MainMenu\n  "));
    EXPECT_EQ(failures[1]["kind"], "command");
    EXPECT_FALSE(failures[1].contains("expected"));
    EXPECT_EQ(failures[1]["found"], "no object is named 'X'\nCanvas/XButton");

    ASSERT_EQ(data["ads"].size(), 2u);
    EXPECT_EQ(data["ads"][0]["step"], 1);
    // The dump came after the session's events 0 and 1, and the remark now stands with them, so 2
    // becomes 3.
    EXPECT_EQ(data["ads"][0]["trace_end"], 3);
    EXPECT_FALSE(data["ads"][1].contains("step"));
    // The session's 5 was the end of its trace; 6 is the end of the report's, which is one event
    // longer.
    EXPECT_EQ(data["ads"][1]["trace_end"], 6);
    EXPECT_EQ(data["film"][0]["file"], "pictures/script-0001/film-1-00000.png");

    // The report's own checks take it, and agree with where each event went.
    const json complete = runner::complete_script(data, 1);
    // The remark at place 2 is given back to step 0, while place 5, the event outside all step
    // ranges, gets a null step.
    EXPECT_EQ(complete["trace"][2]["step"], 0);
    EXPECT_TRUE(complete["trace"][5]["step"].is_null());
    EXPECT_EQ(complete["film"][0]["step"], 0);
}

TEST(RunReportData, EachStatusIsOneTheReportTakes) {
    runner::SessionReport passed;
    passed.name = "p.session";
    passed.result.launches = 1;
    passed.result.trace = {event(engine::TraceKind::Launch, "channel", 0)};
    passed.result.steps = {step(0, 0, "launch", 0, 1)};
    passed.result.expectations = {result(2, "expect timescale 1", true, true, 1, 1)};
    // Copied from the passing session, so its expectation still holds: the crash alone has to
    // decide the status.
    runner::SessionReport crashed = passed;
    crashed.result.crashed = true;
    crashed.result.crash_report = "launch 1 died on signal 11 (Segmentation fault)";
    // Has no launches, steps or trace, and complete_script must accept such data too.
    runner::SessionReport script_error;
    script_error.name = "e.session";
    script_error.script_error = "e.session:3: unknown command 'pres'";
    // Holds pointers to the reports above, which have to outlive the loop.
    const std::vector<std::pair<const runner::SessionReport*, const char*>> cases = {
        {&passed, "passed"}, {&crashed, "crashed"}, {&script_error, "script_error"}};
    for (const auto& [report, status] : cases) {
        SCOPED_TRACE(status);
        const json data = runner::script_report_data(*report);
        EXPECT_EQ(data["status"], status);
        EXPECT_NO_THROW(runner::complete_script(data, 1));
    }
    EXPECT_EQ(runner::script_report_data(crashed)["crash"], crashed.result.crash_report);
    EXPECT_EQ(runner::script_report_data(script_error)["script_error"], script_error.script_error);
    EXPECT_EQ(runner::script_report_data(passed)["steps"][0]["line"], 0) << "the implied launch";
}

TEST(RunReportData, TheRunsFacts) {
    runner::RunFacts facts;
    facts.command = "check";
    facts.arguments = {"wreckfield", "check", "a.session", "--report", "r"};
    facts.seed = 7;
    facts.flavor = "channel";
    facts.platform = "android";
    facts.started = std::chrono::system_clock::from_time_t(1769860800);  // 2026-01-31 12:00 UTC
    facts.duration = 1.23456;
    runner::SessionOptions session;
    session.report_shots = runner::ReportShots::Off;
    // The options pass through the same conversion from SessionOptions that the checks below read
    // back: ReportShots::Off comes out as the text off.
    facts.options = runner::session_report_options(session);
    json run = runner::run_report_data(facts);
    EXPECT_EQ(run["started"], "2026-01-31T12:00:00Z");
    // A number rounded to three decimals, from 1.23456.
    EXPECT_EQ(run["duration"], 1.235);
    // The facts name no commit, and the key is still there, holding null.
    EXPECT_TRUE(run["build_commit"].is_null());
    EXPECT_EQ(run["options"]["report_shots"], "off");
    EXPECT_EQ(run["options"]["screen"], "1920x1080");
    // A run without any scripts is complete as well.
    EXPECT_NO_THROW(runner::complete_run(run, json::array()));

    // The commit baked into this build: git's short name, or nothing when it was not known.
    if (const std::optional<std::string> commit = runner::build_commit()) {
        EXPECT_TRUE(std::regex_match(*commit, std::regex("[0-9a-f]{7,40}(-modified)?"))) << *commit;
    }
    // Each name goes to its value and back, so the two functions have to agree. The result is
    // dereferenced directly, which needs all three names to be known.
    for (const char* name : {"full", "small", "off"})
        EXPECT_STREQ(runner::report_shots_name(*runner::report_shots_named(name)), name);
    // An unknown name gives an empty optional rather than some default size.
    EXPECT_FALSE(runner::report_shots_named("tiny"));
}

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which makes a later search for text fail instead of throwing.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes through the writer's order of calls: construct, prepare before a script runs, add after it,
// finish at the end. The number given to prepare picks the picture folder; add numbers the data
// files in the order they come.
TEST(RunReportWriting, ScriptsAreWrittenAsTheyComeAndRefusedDataStillHasItsLine) {
    wf_test::TemporaryFolder dir;
    runner::RunFacts facts;
    facts.command = "check";
    facts.flavor = "channel";
    facts.platform = "android";
    facts.started = std::chrono::system_clock::now();
    runner::RunReport report(dir.path() / "report", facts);
    std::ostringstream err;

    // Pictures an earlier report left in a script's folder go before it runs again.
    fs::create_directories(dir.path() / "report" / "pictures" / "script-0002");
    // The stream is a temporary, closed at the end of this statement, so the old picture is on
    // disk before prepare looks for it.
    std::ofstream(dir.path() / "report" / "pictures" / "script-0002" / "step-0001.png") << "old";
    runner::SessionOptions options;
    report.prepare(options, 2);
    EXPECT_EQ(options.report_folder, dir.path() / "report");
    EXPECT_EQ(options.report_pictures, "pictures/script-0002");
    EXPECT_FALSE(fs::exists(dir.path() / "report" / "pictures" / "script-0002" / "step-0001.png"));

    // The first add writes script-0001.js at once, without waiting for finish.
    ASSERT_TRUE(report.add(session(), err)) << err.str();
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "report" / "data" / "script-0001.js"));
    EXPECT_FALSE(fs::exists(dir.path() / "report" / "index.html")) << "the page comes last";
    runner::SessionReport odd = session();
    odd.result.steps[2].shot = "pictures/a picture.png";  // no name the report's folder takes
    ASSERT_TRUE(report.add(odd, err)) << err.str();
    ASSERT_TRUE(report.finish(err)) << err.str();
    // The refusal is told in the report itself, so nothing reaches the error stream.
    EXPECT_EQ(err.str(), "");
    const std::string second = read(dir.path() / "report" / "data" / "script-0002.js");
    EXPECT_NE(second.find("\"status\":\"crashed\""), std::string::npos);
    EXPECT_NE(second.find("the report of this script could not be kept: report data of script 2 "
                          "(tests/sessions/a.session): steps[2].shot: 'pictures/a picture.png' holds a character"),
              std::string::npos)
        << second.substr(0, 400);
    EXPECT_NE(read(dir.path() / "report" / "index.html").find("wreckfield report"), std::string::npos);
    // The script whose data was refused counts as well, which gives two.
    EXPECT_NE(read(dir.path() / "report" / "data" / "run.js").find("\"scripts\":2"), std::string::npos);
}

// The constructor makes this check, so a wrong folder is known before a session has spent any
// time.
TEST(RunReportWriting, AFolderHoldingAnotherPageIsRefusedBeforeAnythingRuns) {
    wf_test::TemporaryFolder dir;
    std::ofstream(dir.path() / "index.html") << "<html>my own page</html>";
    EXPECT_THROW(runner::RunReport(dir.path(), runner::RunFacts{}), std::runtime_error);
    // Reads the page back to show that the refusal came before any write to it.
    EXPECT_EQ(read(dir.path() / "index.html"), "<html>my own page</html>");
}

}  // namespace
