// The runner's loopback server and the commands around it: the server's files, faults and counts
// (shared with forked launches), the lines of `serve`, `dialog`, `expect served` and `expect file`
// and their errors, and a session against the server with a relaunch.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "runner/script/command_registry.h"
#include "runner/script/commands/serve.h"
#include "runner/script/script.h"
#include "runner/serve/loopback_server.h"
#include "runner/session/check_runner.h"
#include "runner/session/session.h"
#include "test_world.h"

namespace {

using runner::FaultKind;
using runner::LoopbackServer;
using runner::LoopbackTable;

// A server hands out the files of a folder and looks in a table for the faults to apply and the
// counts to keep; the tests steer and observe it through that table. The first group asks the
// server directly with a web client, also across a fork and with the server in its own process.
// The parser tests then check the script lines, and the last group runs whole scripts in which
// `serve folder` brings up the server and relaunches or parallel checks put its lifetime and
// separation to the test.
class LoopbackServerTest : public ::testing::Test {
protected:
    LoopbackServerTest() : table(LoopbackTable::create_shared()), server(folder.path(), table) {
        engine::files::create_folders(folder.path() / "icons");
        engine::files::write_all_text(folder.path() / "icons/a.png", "0123456789");
        // This file lies beside the served folder, not in it, and gives the requests that climb
        // out with `..` something real to reach. Its name is built from the folder's own.
        engine::files::write_all_text(folder.path().parent_path() / (folder.path().filename().string() + "_secret"),
                                      "no");
    }
    // The extra file is outside the temporary folder, so it is removed by hand. The body runs
    // before the members are destroyed, so `folder` still has its path, and the error_code
    // overload reports a failed removal without throwing from a destructor.
    ~LoopbackServerTest() override {
        std::error_code ec;
        std::filesystem::remove(folder.path().parent_path() / (folder.path().filename().string() + "_secret"), ec);
    }

    struct Answer {
        std::string error;
        std::string body;
        long status = 0;
    };
    // Each call uses a client of its own and blocks until the request is done or the time is up.
    Answer get(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        engine::WebRequestSettings settings;
        settings.low_speed_time = std::chrono::seconds(1);
        engine::WebClient client(settings);
        auto request = client.get(server.url() + path);
        client.pump_until_done(*request, timeout);
        // The error is asked for only once the request is done; otherwise `not done` takes its
        // place. Body and status are read in either case, which lets a cut-off answer show both
        // its error and the bytes that arrived.
        return {request->is_done() ? request->error() : "not done", request->text(), request->http_status()};
    }

    // The order of these members matters: the server is built from the folder's path and the
    // table, so it comes last, and it is destroyed first, while both are still there.
    wf_test::TemporaryFolder folder;
    std::shared_ptr<LoopbackTable> table;
    LoopbackServer server;
};

TEST_F(LoopbackServerTest, ServesTheFolderAndCountsEveryRequestByItsPath) {
    // The query is dropped both for finding the file and for counting: this request is counted
    // below under `/icons/a.png`.
    const Answer a = get("/icons/a.png?v=2");
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(a.body, "0123456789");
    EXPECT_EQ(get("/icons/missing.png").status, 404);
    // Nothing outside the folder.
    EXPECT_EQ(get("/../" + folder.path().filename().string() + "_secret").status, 404);
    // The same file again, this time climbing from a folder that exists. Since the constructor
    // wrote it, serving it would show as a status other than 404.
    EXPECT_EQ(get("/icons/../../" + folder.path().filename().string() + "_secret").status, 404);
    EXPECT_EQ(get("/").status, 404);
    EXPECT_EQ(table->requests("/icons/a.png"), 1);
    EXPECT_EQ(table->requests("/icons/missing.png"), 1);
    // One request for the picture, one for the missing file, two that climb out and one for the
    // root: refused requests count as well.
    EXPECT_EQ(table->total_requests(), 5);
}

TEST_F(LoopbackServerTest, EachFaultAnswersAsScripted) {
    // The meaning of the second value depends on the kind: a status here, bytes for Truncate,
    // milliseconds for Delay. Setting a fault replaces the one the path had, so each step below
    // starts from its own.
    table->set_fault("/icons/a.png", {FaultKind::Status, 503});
    EXPECT_EQ(get("/icons/a.png").status, 503);
    table->set_fault("/icons/a.png", {FaultKind::Reset, 0});
    EXPECT_NE(get("/icons/a.png").error, "");
    table->set_fault("/icons/a.png", {FaultKind::Truncate, 4});
    const Answer cut = get("/icons/a.png");
    // Four of the ten bytes arrive, and the request still ends with an error: a short body is not
    // taken for a complete one.
    EXPECT_NE(cut.error, "");
    EXPECT_EQ(cut.body, "0123");
    // A delayed answer waits for the session's clock, which the launch moves, however long the
    // wall clock runs meanwhile: due 0.3 s after the frame that saw it held.
    table->set_fault("/icons/a.png", {FaultKind::Delay, 300});
    // Written by the test's thread and read by the other, hence atomic.
    std::atomic<bool> answered{false};
    // The main thread is blocked in `get` until the answer comes, so the clock has to be moved
    // from a second thread. It first waits until the server reports an answer held; a tick before
    // that would not see it.
    std::thread launch([&] {
        while (table->held() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // This is the first tick to see the held answer, so it becomes due at 10.0 + 0.3 = 10.3.
        table->delays_tick(10.0);
        // Sleeping 400 ms outlasts the 300 ms delay, so an answer timed by the wall clock would
        // already have come.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_FALSE(answered) << "answered by the wall clock";
        table->delays_tick(10.29);
        // 10.29 is just short of 10.3; the pause gives an answer released too early time to arrive
        // and be noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(answered) << "answered before it was due";
        EXPECT_EQ(table->held(), 1);
        table->delays_tick(10.3);
        EXPECT_EQ(table->held(), 0) << "a released answer is no longer held";
    });
    EXPECT_EQ(get("/icons/a.png", std::chrono::seconds(10)).body, "0123456789");
    answered = true;
    // Joined before the fault is changed and before the locals it refers to go away; destroying a
    // std::thread that is still joinable ends the program.
    launch.join();
    table->set_fault("/icons/a.png", {FaultKind::Silent, 0});
    // A silent server never answers, so the short limit of 300 ms is what ends this call.
    EXPECT_EQ(get("/icons/a.png", std::chrono::milliseconds(300)).error, "not done");
    table->set_fault("/icons/a.png", {FaultKind::None, 0});
    EXPECT_EQ(get("/icons/a.png").body, "0123456789");
    // Status, Reset, Truncate, Delay, Silent and None make one request each, and each is counted
    // whatever became of it.
    EXPECT_EQ(table->requests("/icons/a.png"), 6);
}

// The runner forks its launches (and `check -j` its scripts); a fork taken while another thread
// holds a lock (the allocator's) leaves the child stuck on it. The server therefore runs in a
// process of its own and starts no thread in the runner's.
TEST(LoopbackServerProcessTest, ServesWithoutAThreadInTheRunnersProcess) {
    // Linux lists one entry per thread of the calling process in this folder, so counting entries
    // counts threads.
    const auto threads = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
        return n;
    };
    wf_test::TemporaryFolder folder;
    engine::files::write_all_text(folder.path() / "a.txt", "served");
    const std::size_t before = threads();
    auto table = LoopbackTable::create_shared();
    runner::LoopbackServerProcess server(folder.path(), table);
    // Checked while the server is up, so a thread started here to run it would show as one more.
    EXPECT_EQ(threads(), before);
    engine::WebClient client;
    auto request = client.get(server.url() + "/a.txt");
    client.pump_until_done(*request, std::chrono::seconds(5));
    EXPECT_EQ(request->text(), "served");
    // The request was counted in the server's process and is read in this one, which works only
    // because the table's memory is shared.
    EXPECT_EQ(table->requests("/a.txt"), 1);
}

TEST_F(LoopbackServerTest, AForkedLaunchSetsFaultsAndReadsCountsInTheSameTable) {
    get("/icons/a.png");
    const pid_t child = ::fork();
    // The child reports through its exit code, since a gtest failure recorded there would not
    // reach the parent. It leaves with `_exit`, which skips destructors and exit handlers; the
    // fixture's destructor would remove files the parent still needs.
    if (child == 0) {
        // A private copy of the table would show this count too, as the request came before the
        // fork. The proof of sharing is the fault set next, which the parent meets as a 404 for a
        // file that exists.
        const bool seen = table->requests("/icons/a.png") == 1;
        table->set_fault("/icons/a.png", {FaultKind::Status, 404});
        ::_exit(seen ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child makes sure the fault is in place before the parent asks again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(get("/icons/a.png").status, 404);
}

TEST(LoopbackTableTest, PathsBeyondTheTableAreServedButNotCounted) {
    auto table = LoopbackTable::create_shared();
    // The first kSlots paths take one slot each; the ten after them find the table full and go
    // into the total alone.
    for (std::size_t i = 0; i < LoopbackTable::kSlots + 10; ++i) table->count("/p" + std::to_string(i));
    EXPECT_EQ(table->requests("/p0"), 1);
    EXPECT_EQ(table->requests("/p" + std::to_string(LoopbackTable::kSlots - 1)), 1);
    // The first path without a slot reads as 0 although it was requested, so 0 can also mean that
    // the table had no room.
    EXPECT_EQ(table->requests("/p" + std::to_string(LoopbackTable::kSlots)), 0);
    EXPECT_EQ(table->total_requests(), int(LoopbackTable::kSlots + 10));
    EXPECT_EQ(runner::request_path("/a/b.png?x=1#f"), "/a/b.png");
}

// The script's name has a folder in it here, so that the tests can see paths being resolved
// against that folder and errors carrying the full name.
runner::Command parse_one(const std::string& line) {
    const runner::Script s = runner::parse_script("launch\n" + line + "\n", "dir/t.session");
    EXPECT_EQ(s.commands.size(), 2u) << line;
    return s.commands.size() >= 2 ? s.commands[1] : runner::Command{};
}

TEST(PromotionCommandsParser, LinesParseAndErrorsSayWhatIsExpected) {
    // A served folder lies beside the script.
    ASSERT_TRUE(parse_one("serve folder site").is<runner::commands::ServeFolder>());
    EXPECT_EQ(parse_one("serve folder site").get<runner::commands::ServeFolder>()->folder, "dir/site");
    // The `..` is resolved away: `dir/../assets` becomes `assets`.
    EXPECT_EQ(parse_one("serve folder ../assets").get<runner::commands::ServeFolder>()->folder, "assets");
    const runner::Command fault = parse_one("serve fault /a.png status 404");
    ASSERT_TRUE(fault.is<runner::commands::ServeFault>());
    EXPECT_EQ(fault.get<runner::commands::ServeFault>()->path, "/a.png");
    EXPECT_EQ(fault.get<runner::commands::ServeFault>()->fault.kind, runner::FaultKind::Status);
    EXPECT_EQ(fault.get<runner::commands::ServeFault>()->fault.value, 404);
    const runner::Command delay = parse_one("serve fault /a delay 1.5");
    EXPECT_EQ(delay.get<runner::commands::ServeFault>()->fault.kind, runner::FaultKind::Delay);
    EXPECT_EQ(delay.get<runner::commands::ServeFault>()->fault.value, 1500);  // milliseconds
    // Only acceptance is checked for these. `dialog OK` is taken in capitals although the error
    // text lists `ok`.
    for (const char* line :
         {"serve fault /a reset", "serve fault /a delay 1.5", "serve fault /a truncate 10", "serve fault /a silent",
          "serve fault /a none", "dialog 2", "dialog cancel", "dialog OK", "expect served /a.png == 3",
          "expect file com.a.png exists", "expect file x absent", "expect file x size == 10",
          "expect file x sha256 == 1F69693F80F0687D769CEADAC9365E6E262516F02A952241B897AD7EB219D633",
          "wait-for file x exists within 5"})
        EXPECT_NO_THROW(parse_one(line)) << line;

    struct ErrorCase {
        const char* line;
        const char* message;
    };
    // Each message is a fragment, not the full text. Several inputs are just past a limit: 601
    // seconds where 600 is the most, -1 bytes where 0 is the least, state 7 after 6. A file name
    // that climbs up or starts at the root is refused by the parser, before any file is looked at.
    for (const ErrorCase& c : std::vector<ErrorCase>{
             {"serve folder", "missing folder"},
             {"serve fault a.png status 404", "expected a request path starting with '/', found 'a.png'"},
             {"serve fault /a status 42", "expected an HTTP status from 100 to 599, found '42'"},
             {"serve fault /a status", "missing HTTP status"},
             {"serve fault /a broken", "expected status, reset, delay, truncate, silent or none, found 'broken'"},
             {"serve fault /a delay 601", "expected a delay of at most 600 seconds, found '601'"},
             {"serve fault /a truncate -1", "expected a number of bytes of at least 0 after truncate, found '-1'"},
             {"serve nothing", "nothing"},
             {"dialog 7",
              "expected a message state (0 to 6, or ok, yes, cancel, rated, remind, declined, closed), found '7'"},
             {"expect served /a.png = 3", "expected '==', found '='"},
             {"expect file ../settings.db exists",
              "expected a file name inside the persistent folder, found '../settings.db'"},
             {"expect file /etc/passwd exists",
              "expected a file name inside the persistent folder, found '/etc/passwd'"},
             {"expect file x sha256 == abc", "expected a SHA-256 of 64 hex digits, found 'abc'"},
             {"expect file x size = 3", "expected '==', found '='"},
             {"expect file x big", "expected exists, absent, size or sha256, found 'big'"},
         }) {
        try {
            parse_one(c.line);
            ADD_FAILURE() << c.line << " parsed";
        } catch (const runner::ScriptError& e) {
            // The fragment may stand anywhere in the message, but the check below wants the file
            // and line at its very start.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("dir/t.session:2: ", 0), 0u) << e.what();
        }
    }
}

class PromotionSession : public ::testing::Test {
protected:
    // The output is emptied first, so what a failure prints belongs to the latest run. The
    // script's name points into `m_scripts` although no such file is written: the text is passed
    // directly, and the name only gives relative folders a place to start from.
    runner::SessionResult run(const std::string& text) {
        m_out.str({});
        runner::SessionOptions options;
        options.data_folder = m_phone.path();
        options.format = runner::TraceFormat::None;
        return runner::run_session(runner::parse_script(text, (m_scripts.path() / "t.session").string()), options,
                                   m_out);
    }
    wf_test::TemporaryFolder m_phone;
    wf_test::TemporaryFolder m_scripts;
    std::ostringstream m_out;
};

TEST_F(PromotionSession, TheServerOutlivesTheLaunchesAndAFaultSetInOneHoldsInTheNext) {
    const std::string assets = std::filesystem::path(WF_SOURCE_DIR) / "assets/StreamingAssets";
    // The first launch meets the 500, so the count is 1 and no file is saved. The relaunch meets
    // the same fault, which makes 2. With the fault lifted, the third launch downloads the file
    // and makes 3. A server started anew for each launch would have lost both the fault and the
    // count.
    const runner::SessionResult result =
        run("launch platform=desktop\n"
            "serve folder " +
            assets +
            "\n"
            "serve fault /promotion/full/com.wreckfield.rally.png status 500\n"
            "wait-for log has \"Internet not connected-- couldnot find icon\" within 5\n"
            "expect file com.wreckfield.rally%fullinster.png absent\n"
            "relaunch\n"
            "wait 1\n"
            "expect served /promotion/full/com.wreckfield.rally.png == 2\n"
            "serve fault /promotion/full/com.wreckfield.rally.png none\n"
            "relaunch\n"
            "wait-for file com.wreckfield.rally%fullinster.png exists within 5\n"
            "expect served /promotion/full/com.wreckfield.rally.png == 3\n"
            "expect file com.wreckfield.rally%fullinster.png size == 0\n");
    ASSERT_FALSE(result.crashed) << result.crash_report << m_out.str();
    std::vector<bool> outcomes;
    for (const auto& e : result.expectations) outcomes.push_back(e.passed);
    // Six lines check something but four outcomes are listed: the two `wait-for` lines that were
    // met add none. The last is false on purpose, since the file that arrived is not empty.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true, false})) << m_out.str();
}

TEST_F(PromotionSession, AFolderThatIsNotThereEndsTheSessionBeforeAnyLaunch) {
    // `nowhere` is looked for beside the script, in a temporary folder that holds nothing.
    const runner::SessionResult result = run("launch\nserve folder nowhere\nframes 1\n");
    EXPECT_TRUE(result.crashed);
    EXPECT_NE(result.crash_report.find("is not a folder"), std::string::npos) << result.crash_report;
    // `launch` stands first in the script, yet the count is 0: the folder is checked before the
    // launch is made.
    EXPECT_EQ(result.launches, 0);
}

TEST_F(PromotionSession, FaultsAndCountsWithoutAServerAreFailedSteps) {
    const runner::SessionResult result = run("launch\nserve fault /a status 404\nexpect served /a == 0\n");
    EXPECT_FALSE(result.crashed) << result.crash_report;
    // Both lines are listed, so the `serve fault` step is recorded as a failure just as an
    // expectation is. `served /a == 0` fails too: without a server there is no count, not a count
    // of zero.
    ASSERT_EQ(result.expectations.size(), 2u);
    for (const auto& e : result.expectations) {
        EXPECT_FALSE(e.passed);
        EXPECT_NE(e.report.find("the session has no loopback server"), std::string::npos) << e.report;
    }
}

// `check -j` runs scripts in processes of their own, at the same time: each script's server is
// its own (its port, its counts, its faults), so a script sees only its own requests, and the
// output is that of a serial run.
TEST_F(PromotionSession, ScriptsCheckedInParallelEachHaveAServerOfTheirOwn) {
    const std::string assets = std::filesystem::path(WF_SOURCE_DIR) / "assets/StreamingAssets";
    const std::string full = "/promotion/full/com.wreckfield.rally.png";
    const std::string served = "launch platform=desktop\nserve folder " + assets + "\n";
    // The exact count of 1 is what shows the separation: requests from another script reaching the
    // same server would raise it.
    const std::string downloads = served +
                                  "wait-for file com.wreckfield.rally%fullinster.png exists within 5\n"
                                  "expect served " +
                                  full + " == 1\n";
    // The same path is refused here, so a fault shared between scripts would also break the ones
    // that expect the download.
    const std::string refused = served + "serve fault " + full +
                                " status 404\n"
                                "wait-for log has \"Internet not connected-- couldnot find icon\" within 5\n"
                                "expect file com.wreckfield.rally%fullinster.png absent\n"
                                "expect served " +
                                full + " == 1\n";
    std::vector<runner::Script> scripts;
    // Even numbers download and odd ones are refused, three of each, so with several jobs scripts
    // that want opposite answers for one path can run side by side.
    for (int i = 0; i < 6; ++i)
        scripts.push_back(runner::parse_script(i % 2 ? refused : downloads,
                                               (m_scripts.path() / ("s" + std::to_string(i) + ".session")).string()));
    std::string serial;
    // The serial run has to come first, as its output is what the run with three jobs is compared
    // with.
    for (unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        runner::CheckOptions options;
        options.jobs = jobs;
        std::ostringstream out, err;
        const runner::CheckRun run = runner::run_checks(scripts, options, out, err);
        EXPECT_EQ(run.status, 0) << out.str() << err.str();
        // All six passing, not only a status of 0, rules out a run that skipped some scripts.
        EXPECT_EQ(run.passed, 6) << out.str();
        if (jobs == 1)
            serial = out.str();
        else
            EXPECT_EQ(out.str(), serial);
    }
}

}  // namespace
