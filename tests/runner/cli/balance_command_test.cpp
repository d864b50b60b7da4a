// `wreckfield balance` in the program's own process: what a run that stops early leaves behind
// (nothing of its own), and the exit status of a failure that is neither a usage error nor a play's.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_command.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;

using Outcome = wf_test::CommandOutcome;

Outcome balance(std::vector<std::string> args, const runner::Environment& getenv) {
    args.insert(args.begin(), "balance");
    return wf_test::run_wreckfield(std::move(args), getenv);
}

const char* no_variables(const char*) { return nullptr; }

TEST(BalanceCommand, ContentThatIsNotRightLeavesNoCsvFileAndNoReportFolder) {
    wf_test::TemporaryFolder folder;
    const fs::path assets = folder.path() / "assets";
    fs::create_directories(assets);
    std::ofstream(assets / "game.json") << "{\n  \"frontend\": ,\n}\n";
    const fs::path csv = folder.path() / "plays.csv";
    const fs::path report = folder.path() / "report";
    const Outcome r =
        balance({"--assets", assets.string(), "--csv", csv.string(), "--report", report.string()}, no_variables);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("nothing ran"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(csv));
    EXPECT_FALSE(fs::exists(report));
    // Nor a probe of the CSV's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "only assets/";
}

TEST(BalanceCommand, ACsvFileInAFolderThatIsNotThereIsAUsageError) {
    wf_test::TemporaryFolder folder;
    const fs::path csv = folder.path() / "absent" / "plays.csv";
    const Outcome r = balance({"--levels", "1", "--vehicles", "1", "--runs", "1", "--csv", csv.string()}, no_variables);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the CSV file " + csv.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(folder.path() / "absent"));
}

// Any other failure of the run is said, and ends the command with status 3, not the process.
TEST(BalanceCommand, AnUnforeseenFailureIsSaidAndExitsWith3) {
    const Outcome r = balance({"--levels", "1", "--vehicles", "1", "--runs", "1"}, [](const char*) -> const char* {
        throw std::runtime_error("the environment cannot be read");
    });
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("the environment cannot be read"), std::string::npos) << r.err;
}

}  // namespace
