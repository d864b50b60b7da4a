// The inspector's session against the game: lines run in the launch's process as a script runs
// them, the recorded script replayed by the session runner gives the trace seen live, lines the
// inspector cannot take run nothing, and the ends of a session (relaunch, crash, stop, a second
// Ctrl-C) leave the phone as a script's would; and the session's process answering its requests.

#include "runner/inspect/live_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "runner/inspect/session_process.h"
#include "runner/script/script.h"
#include "runner/session/session.h"
#include "test_world.h"

namespace {

using runner::inspector::LineOutcome;
using runner::inspector::LiveSession;

// The seed is fixed because the recorded launch line contains it: the replay test looks for seed=7
// in the script.
runner::inspector::LiveOptions options_on(const std::filesystem::path& phone, unsigned long long seed = 7) {
    runner::inspector::LiveOptions o;
    o.session.data_folder = phone;
    o.session.seed = seed;
    o.fresh_phone = true;
    return o;
}

// Comparing the events as JSON text covers all that the formatter writes, and a failure shows
// readable lines.
std::string json_lines(const std::vector<engine::TraceEvent>& trace) {
    std::string out;
    for (const engine::TraceEvent& e : trace) out += engine::format_trace_json(e) + "\n";
    return out;
}

// The object of the state's tree with this name.
const nlohmann::json* find_node(const nlohmann::json& nodes, const std::string& name) {
    // Searches depth first and returns the first match. A node keeps what is below it under
    // "objects" or else "children"; one of them must be there, since operator[] on const JSON does
    // not add a missing key. The result points into the tree, so the state has to outlive it.
    for (const nlohmann::json& n : nodes) {
        if (n.value("name", "") == name) return &n;
        const nlohmann::json* found = find_node(n.contains("objects") ? n["objects"] : n["children"], name);
        if (found) return found;
    }
    return nullptr;
}

// The index of the last event of this kind.
std::size_t last_event(const LiveSession& s, engine::TraceKind kind) {
    const auto& trace = s.trace();
    // Testing before the decrement lets an unsigned index reach 0 without wrapping: a trace of 3
    // events is read at 2, 1, 0.
    for (std::size_t i = trace.size(); i-- > 0;)
        if (trace[i].kind == kind) return i;
    // ADD_FAILURE does not end the test, and the size returned is no valid index, so the caller
    // must check it before use.
    ADD_FAILURE() << "no event of kind " << engine::trace_kind_name(kind);
    return trace.size();
}

// A line that ran need not have held: a failed expectation passes here with its failures filled
// in, and the caller looks at those.
LineOutcome ran(LiveSession& s, const std::string& line) {
    LineOutcome o = s.run(line);
    EXPECT_TRUE(o.ran) << line << ": " << o.error;
    EXPECT_EQ(o.error, "") << line;
    return o;
}

TEST(LiveSession, ARecordedSessionReplaysToTheTraceSeenLive) {
    wf_test::TemporaryFolder phone, replay_phone;
    LiveSession s(options_on(phone.path()));
    ASSERT_TRUE(s.start());
    ran(s, "frames 1");
    // A click on the start button's middle, as the page's picture shows it.
    const nlohmann::json state = s.state(0, 0);
    const nlohmann::json* start = find_node(state["tree"], "StartButton");
    ASSERT_TRUE(start && start->contains("rect"));
    const nlohmann::json& r = (*start)["rect"];
    // The rect is x, y, width, height, so half the size added to the corner gives the middle. The
    // click is recorded as a press of the button by name, not as a point.
    const LineOutcome click =
        s.click(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2);
    EXPECT_EQ(click.line, "press StartButton");
    EXPECT_TRUE(click.recorded);
    ran(s, "wait-for scene MainMenu within 10");
    // "Expect this" on the last host call: the count of its method in this launch.
    const std::size_t host_call = last_event(s, engine::TraceKind::HostCall);
    ASSERT_LT(host_call, s.trace().size());
    const std::string method = s.trace()[host_call].name;
    int calls = 0;
    // The whole trace can be counted because this is still the session's first launch; after a
    // relaunch, the earlier events would have to be left out.
    for (const engine::TraceEvent& e : s.trace()) calls += e.kind == engine::TraceKind::HostCall && e.name == method;
    const std::string expect_line = "expect calls count " + method + " == " + std::to_string(calls);
    // expect_event writes the line and runs it as well, so it is already in the recording when it
    // returns.
    const LineOutcome expect_call = s.expect_event(host_call);
    EXPECT_EQ(expect_call.line, expect_line);
    EXPECT_TRUE(expect_call.failures.empty());
    EXPECT_TRUE(expect_call.recorded);
    // What failed here goes in as a comment, and a failed wait as the frames it ran.
    const LineOutcome wrong = ran(s, "expect scene GamePlay");
    EXPECT_FALSE(wrong.recorded);
    EXPECT_EQ(wrong.failures.size(), 1u);
    const LineOutcome nothing = ran(s, "press NoSuchButton");
    EXPECT_FALSE(nothing.recorded);
    const LineOutcome wait = ran(s, "wait-for scene GamePlay within 0.5");
    EXPECT_EQ(wait.frames, 30);  // half a second at 60 frames a second
    EXPECT_TRUE(wait.recorded);
    // These two join the frames left by the failed wait: 30 + 1 + 2 gives the "frames 33" expected
    // below.
    ran(s, "frames 1");
    ran(s, "frames 2");
    ran(s, "set int TotalEarning 1500");
    ran(s, "relaunch");
    ran(s, "frames 1");
    ran(s, "expect prefs TotalEarning == 1500");
    // Given in the second launch and used in the third: the video shown after the crash completes
    // and runs action(Paid), which the last expectation reads from the prefs.
    ran(s, "host video complete");
    ran(s, "crash");
    ran(s, "frames 1");
    ran(s, "call Zelk_ADManager ShowVideo action(Paid)");
    ran(s, "wait 1.5");
    ran(s, "expect prefs Paid == 1");  // the host set-up of the launch before holds in this one
    s.stop();

    const std::string script = s.script();
    // Lines that did not hold are kept as comments, which a replay passes over. The failed wait
    // still leaves its frames behind, or everything after it would happen 30 frames too early.
    EXPECT_NE(script.find("launch flavor=channel platform=android seed=7\nframes 1\npress StartButton\n"
                          "wait-for scene MainMenu within 10\n" +
                          expect_line +
                          "\n"
                          "# did not hold here: expect scene GamePlay\n"
                          "# failed here before it did anything, left out: press NoSuchButton\n"
                          "# did not hold within its time here: wait-for scene GamePlay within 0.5 (the frames it "
                          "ran:)\nframes 33\nset int TotalEarning 1500\nrelaunch\n"),
              std::string::npos)
        << script;

    // The replay gets its own phone folder, so nothing the live session stored can help it, and no
    // seed is set here because the launch line names it.
    std::ostringstream out;
    runner::SessionOptions replay;
    replay.data_folder = replay_phone.path();
    replay.format = runner::TraceFormat::None;
    const runner::SessionResult result =
        runner::run_session(runner::parse_script(script, "recorded.session"), replay, out);
    EXPECT_TRUE(result.passed()) << out.str();
    // The start, the relaunch and the crash each lead to a launch.
    EXPECT_EQ(result.launches, 3);
    for (const auto& e : result.expectations) EXPECT_TRUE(e.passed) << e.source << "\n" << e.report;
    // The strictest check of the test: the two traces agree event for event across all three
    // launches.
    EXPECT_EQ(json_lines(result.trace), json_lines(s.trace()));
}

TEST(LiveSession, LinesItCannotTakeRunNothingAndSayWhy) {
    wf_test::TemporaryFolder phone;
    LiveSession s(options_on(phone.path()));
    ASSERT_TRUE(s.start());
    ran(s, "frames 1");
    struct Case {
        const char* line;
        const char* error;
    };
    // The number in inspect:5 is the line's place in the recording. It is 5 in both of the first
    // rows because a refused line is not recorded and does not use up its number.
    const std::vector<Case> cases = {
        {"presss StartButton", "inspect:5: unknown command 'presss'; did you mean 'press'?"},
        {"frames -1", "inspect:5: frame count is not negative"},
        {"launch seed=3", "a session launches once, at its start"},
        {"serve folder .", "serve folder sets the session up before its first launch"},
        {"key A tap", "an Android phone has no keyboard"},
        {"   # only a comment", "an empty line runs nothing"},
    };
    for (const Case& c : cases) {
        const LineOutcome o = s.run(c.line);
        EXPECT_FALSE(o.ran) << c.line;
        EXPECT_NE(o.error.find(c.error), std::string::npos) << c.line << ": " << o.error;
    }
    // Still at frame 1 with two commands, so none of the lines above reached the game or the
    // recording.
    EXPECT_EQ(s.state(0, 0)["clock"]["frame"], 1);
    EXPECT_EQ(s.state(0, 0)["recording"]["commands"], 2);  // the launch and the frame
    // A point off the screen is no error: nothing runs, and the outcome says so in a note.
    const LineOutcome click = s.click(-5, -5);
    EXPECT_FALSE(click.ran);
    EXPECT_EQ(click.notes, std::vector<std::string>{"nothing on the screen there catches a finger"});
    EXPECT_EQ(s.expect_event(0).error, "no expectation reads events of this kind");
}

TEST(LiveSession, StoppingEndsTheLaunchNormallyAndTheNextSessionFindsWhatItWrote) {
    wf_test::TemporaryFolder phone;
    {
        // The scope destroys the session before the runner opens the same phone folder below.
        LiveSession s(options_on(phone.path()));
        ASSERT_TRUE(s.start());
        // One set line writes two values, one of them a text with a space, to show that both are
        // stored.
        ran(s, "set int Coins 42, string Name \"b c\"");
        // Taken before the stop, so that a scene unloaded earlier cannot pass for part of the
        // teardown.
        const std::size_t before = s.trace().size();
        s.stop();
        // The teardown's events are the session's last: scenes unloaded, objects destroyed.
        bool unloaded = false;
        for (std::size_t i = before; i < s.trace().size(); ++i)
            unloaded |= s.trace()[i].kind == engine::TraceKind::SceneUnload;
        EXPECT_TRUE(unloaded);
        EXPECT_TRUE(s.stopped());
        // A stopped session can still be called; it answers with an error.
        EXPECT_EQ(s.run("frames 1").error, "the inspector has stopped");
    }
    std::ostringstream out;
    runner::SessionOptions next;
    next.data_folder = phone.path();
    next.format = runner::TraceFormat::None;
    const auto result = runner::run_session(
        runner::parse_script("expect prefs Coins == 42\nexpect prefs Name == \"b c\"\n", "next.session"), next, out);
    EXPECT_TRUE(result.passed()) << out.str();
}

TEST(LiveSession, ASecondInterruptKillsALongStepAndTheNextLineRunsInANewLaunch) {
    wf_test::TemporaryFolder phone;
    // The type that a signal handler may write. It is declared before the session, which is given
    // its address, so it also outlives it.
    volatile std::sig_atomic_t interrupts = 0;
    runner::inspector::LiveOptions o = options_on(phone.path());
    o.interrupts = &interrupts;
    LiveSession s(o);
    ASSERT_TRUE(s.start());
    // Written before the kill, so the end of the test can show that the value survived it.
    ran(s, "set int Coins 1");
    interrupts = 2;  // as two Ctrl-C would: the step is not waited for
    // The count is already 2 when this day-long wait begins, so it is killed early. The line still
    // counts as run, with the kill as its one failure.
    const LineOutcome o1 = ran(s, "wait 86400");
    ASSERT_EQ(o1.failures.size(), 1u);
    EXPECT_NE(o1.failures[0].find("was killed: the inspector was asked twice to stop"), std::string::npos)
        << o1.failures[0];
    EXPECT_NE(s.script().find("wait 86400\n# (the launch died on the line above:"), std::string::npos) << s.script();
    // Left at 2, the count would have the next step killed as well.
    interrupts = 0;
    ran(s, "expect prefs Coins == 1");  // a new launch, on the same phone
    EXPECT_EQ(s.state(0, 0)["session"]["launch"], 2);
}

}  // namespace

namespace {

TEST(SessionProcess, AnswersEachRequestAndEndsTheLaunchWhenItsChannelCloses) {
    wf_test::TemporaryFolder phone;
    int channel = -1;
    // The child process is this test's to reap, which waitpid does below; the channel comes back
    // through the second argument.
    const pid_t pid = runner::inspector::start_session_process(options_on(phone.path()), channel);
    ASSERT_GT(pid, 0);
    runner::inspector::SessionClient session(channel);

    const auto state = session.call({{"op", "state"}});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->data["op"], "state");
    EXPECT_EQ(state->data["state"]["session"]["launch"], 1);
    // trace_from chooses where the trace in the answer begins; 0 asks for all of it.
    const auto run = session.call({{"op", "run"}, {"line", "set int Coins 7"}, {"trace_from", 0}});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->data["outcome"]["recorded"], true);
    EXPECT_EQ(run->data["state"]["trace"]["from"], 0);
    const auto screen = session.call({{"op", "screen"}});
    ASSERT_TRUE(screen);
    // A PNG starts with the byte 0x89 and then the letters PNG, so the comparison starts at byte
    // 1.
    EXPECT_EQ(screen->screen.substr(1, 3), "PNG");
    const auto view = session.call({{"op", "view"}});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->screen, "");  // no level runs
    const auto script = session.call({{"op", "script"}});
    ASSERT_TRUE(script);
    // The line breaks on both sides make this match a whole line, not a part of one.
    EXPECT_NE(script->data["script"].get<std::string>().find("\nset int Coins 7\n"), std::string::npos);
    // An unknown request gets an answer of its own and the channel stays usable, as the stop after
    // it shows.
    const auto unknown = session.call({{"op", "dance"}});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->data["error"], "no such request: dance");
    // This ends the launch but not the process, which goes on until its channel closes.
    const auto stopped = session.call({{"op", "stop"}});
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->data["stopped"], true);
    EXPECT_NE(stopped->data["trace"].get<std::string>().find("\"kind\":\"scene_unload\""), std::string::npos);

    // Has to come before waitpid: with the channel open the process would wait for another
    // request, and the test would wait for the process.
    session.close();
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(session.call({{"op", "state"}}).has_value());  // the channel is closed

    std::ostringstream out;
    runner::SessionOptions next;
    next.data_folder = phone.path();
    next.format = runner::TraceFormat::None;
    // Runs after the process has been reaped, so the phone folder is no longer in use and holds
    // all it wrote.
    EXPECT_TRUE(
        runner::run_session(runner::parse_script("expect prefs Coins == 7\n", "next.session"), next, out).passed())
        << out.str();
}

}  // namespace
