// `check --report DIR` and `play --report DIR` from the command line: the folder a browser opens,
// every picture its data names there, the same data from one job or several, a script error
// written as one, a folder holding another page refused before anything runs, and the options
// that only go with a report. The page itself is tested in a browser on such a run
// (tests/runner/report/real_run.test.mjs).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_command.h"
#include "test_world.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Outcome = wf_test::CommandOutcome;

// The args start at the subcommand; the program's name is put before them, as the arguments
// recorded in the report show.
Outcome run(std::vector<std::string> args) { return wf_test::run_wreckfield(std::move(args)); }

// Reads bytes as they are. A file that cannot be opened gives an empty string, so a missing page
// fails in the caller's comparison.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JSON of one of the report's data files: `wfReport.<function>(<json>);`.
json data_of(const fs::path& file) {
    const std::string text = read(file);
    // The first parenthesis is the call's own, since only the function's name comes before it;
    // later ones may belong to strings inside the JSON.
    const std::size_t open = text.find('(');
    EXPECT_NE(open, std::string::npos) << file;
    // The 4 is the opening parenthesis and the three closing characters, `);` and a line end. For
    // `wfReport.f({});` the parenthesis is at 10 and the size 16, so 2 characters from 11 on are
    // taken: `{}`.
    return json::parse(text.substr(open + 1, text.size() - open - 4));
}

// Every picture a script's data names.
std::vector<std::string> pictures_of(const json& script) {
    std::vector<std::string> names;
    // The script is const, so indexing it by a key it lacks is not allowed: steps, failures and
    // film have to be present even when empty. A shot is optional and therefore asked for first.
    for (const json& s : script["steps"])
        if (s.contains("shot")) names.push_back(s["shot"]);
    for (const json& f : script["failures"])
        if (f.contains("shot")) names.push_back(f["shot"]);
    for (const json& p : script["film"]) names.push_back(p["file"]);
    return names;
}

// A script's data without what a wall clock measured.
json without_wall_time(json script) {
    // The script is taken by value, so the caller's data keeps its duration.
    script.erase("duration");
    return script;
}

class ReportOption : public ::testing::Test {
protected:
    // The body runs after the members below are initialised, so the folder exists and both paths
    // are set when the scripts are written.
    ReportOption() {
        // Step by step from 0: the press at 2 reaches nothing and becomes a note, the expectation
        // at 3 fails because the scene is still Entry, and the dump at 4 still runs after that
        // failure.
        std::ofstream(failing) << "launch\nframes 1\npress PauseCloseButton\nexpect scene MainMenu\ndump ads\n";
        std::ofstream(passing)
            << "launch seed=7\nset int Level 0\nframes 1\ncall Zelk_Canvas closeallPanel\nload GamePlay\nframes "
               "2\nwait-for inactive "
               "AdLoadingPanel within 3\npress MissionStartButton\nwait-game 0.5\nexpect timescale 1\n";
    }
    // Has to stay above the two paths, which are built from it.
    wf_test::TemporaryFolder folder;
    const std::string failing = (folder.path() / "failing.session").string();
    const std::string passing = (folder.path() / "passing.session").string();
};

TEST_F(ReportOption, CheckWritesAReportOfEveryScriptWithThePicturesItNames) {
    const fs::path dir = folder.path() / "report";
    // The scripts are numbered in the order given, whichever of the two jobs finishes first:
    // failing is script-0001 and passing script-0002.
    Outcome r = run({"check", "-j", "2", "--seed", "7", "--report", dir.string(), failing, passing});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("report: " + (dir / "index.html").string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(read(dir / "index.html").find("wreckfield report"), std::string::npos);

    const json run_data = data_of(dir / "data" / "run.js");
    EXPECT_EQ(run_data["command"], "check");
    EXPECT_EQ(run_data["seed"], 7);
    EXPECT_EQ(run_data["totals"]["failed"], 1);
    EXPECT_EQ(run_data["totals"]["passed"], 1);
    EXPECT_EQ(run_data["options"]["jobs"], 2);
    // The whole command line is recorded, from the program's name to the last script.
    EXPECT_EQ(run_data["arguments"][0], "wreckfield");
    EXPECT_EQ(run_data["arguments"].back(), passing);

    std::vector<json> scripts;
    for (const char* file : {"script-0001.js", "script-0002.js"}) {
        scripts.push_back(data_of(dir / "data" / file));
        // The names in the data are relative to the report's folder, so the folder can be moved
        // and still find its pictures.
        for (const std::string& picture : pictures_of(scripts.back()))
            EXPECT_TRUE(fs::is_regular_file(dir / picture)) << picture;
    }
    EXPECT_EQ(scripts[0]["status"], "failed");
    EXPECT_EQ(scripts[0]["steps"][2]["result"], "note");
    EXPECT_EQ(scripts[0]["failures"][0]["found"], "active scene Entry");
    EXPECT_EQ(scripts[0]["ads"].size(), 2u) << "the dump and the end of the script";
    EXPECT_EQ(scripts[1]["status"], "passed");
    EXPECT_GT(scripts[1]["film"].size(), 2u);

    // One job at a time gives the same data, and a second report in the folder replaces the first.
    r = run({"check", "-j", "1", "--seed", "7", "--report", dir.string(), failing, passing});
    EXPECT_EQ(r.status, 1) << r.err;
    // Equal data depends on the same seed being given to both runs; only the duration may differ
    // between them.
    EXPECT_EQ(without_wall_time(data_of(dir / "data" / "script-0001.js")), without_wall_time(scripts[0]));
    EXPECT_EQ(without_wall_time(data_of(dir / "data" / "script-0002.js")), without_wall_time(scripts[1]));

    // A report of fewer scripts leaves none of the earlier one's data or pictures behind.
    r = run({"check", "--report-shots", "off", "--report", dir.string(), passing});
    EXPECT_EQ(r.status, 0) << r.err;
    // The passing script is now the only one and takes number 1, so everything under number 2 has
    // to be gone.
    EXPECT_FALSE(fs::exists(dir / "data" / "script-0002.js"));
    EXPECT_FALSE(fs::exists(dir / "pictures" / "script-0002"));
    const json alone = data_of(dir / "data" / "script-0001.js");
    // Number 1 belonged to the failing script before, so this shows that the data file was written
    // anew.
    EXPECT_EQ(alone["file"], passing);
    for (const json& s : alone["steps"]) EXPECT_FALSE(s.contains("shot"));
    // The number is in use again, so the folder's absence cannot be the test here; the old step
    // picture itself must be gone.
    EXPECT_FALSE(fs::exists(dir / "pictures" / "script-0001" / "step-0000.png"));
}

TEST_F(ReportOption, AScriptErrorIsWrittenAndAFolderOfAnotherPageIsRefused) {
    const std::string typo = (folder.path() / "typo.session").string();
    std::ofstream(typo) << "launch\npres StartButton\n";
    const fs::path dir = folder.path() / "report";
    Outcome r = run({"check", "--report", dir.string(), passing, typo});
    EXPECT_EQ(r.status, 2);
    // The broken script was given second but is number 1 in the data: the passing one before it
    // was not run.
    const json script = data_of(dir / "data" / "script-0001.js");
    EXPECT_EQ(script["status"], "script_error");
    EXPECT_NE(script["script_error"].get<std::string>().find("typo.session:2: unknown command 'pres'"),
              std::string::npos)
        << script;

    const fs::path other = folder.path() / "site";
    fs::create_directories(other);
    // An index.html without the mark of a wreckfield report stands for a page of the user's own,
    // which must survive unchanged.
    std::ofstream(other / "index.html") << "<html>my own page</html>";
    r = run({"check", "--report", other.string(), passing});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("it holds an index.html that is not a wreckfield report"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing ran";
    EXPECT_EQ(read(other / "index.html"), "<html>my own page</html>");

    // A file where the folder should be.
    const fs::path file = folder.path() / "a-file";
    std::ofstream(file) << "x";
    r = run({"play", "--report", file.string(), passing});
    EXPECT_EQ(r.status, 2);
    // The text after the last colon is left uncompared; only the folder's name and the part before
    // it are fixed here.
    EXPECT_NE(r.err.find("cannot make the report's folder " + file.string() + ": "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(ReportOption, PlayWritesTheReportOfItsSessionAndItsTraceStaysJson) {
    const fs::path dir = folder.path() / "report";
    const Outcome r = run({"play", "--fresh", "--data", (folder.path() / "phone").string(), "--trace", "json",
                           "--report", dir.string(), "--report-shots", "full", failing});
    EXPECT_EQ(r.status, 1) << r.err;
    std::istringstream lines(r.out);
    std::string line, last;
    // Each line has to parse by itself, so the report's path cannot be printed as plain text; it
    // comes as the last JSON line, kept for the check after the loop.
    while (std::getline(lines, line)) {
        EXPECT_TRUE(json::accept(line)) << line;
        last = line;
    }
    EXPECT_EQ(json::parse(last)["text"], "report: " + (dir / "index.html").string());
    EXPECT_EQ(data_of(dir / "data" / "run.js")["command"], "play");
    const json script = data_of(dir / "data" / "script-0001.js");
    EXPECT_EQ(script["file"], failing);
    EXPECT_EQ(script["status"], "failed");
    // Step 1 is `frames 1`, the first step after the launch.
    EXPECT_TRUE(fs::is_regular_file(dir / script["steps"][1]["shot"].get<std::string>()));
}

TEST_F(ReportOption, TheReportsOptionsGoWithAReport) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"check", "--report-shots", "small", passing}, "--report-shots requires --report"},
        {{"play", "--report", "r", "--report-shots", "tiny", passing}, "--report-shots is full, small or off"},
    };
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(error);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
    }
    // The second case names the folder "r" relative to the current one. The bad value has to be
    // refused before that folder is made.
    EXPECT_FALSE(fs::exists("r"));
}

}  // namespace
