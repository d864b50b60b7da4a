/*
 * Runs a LiveSession in a forked child and carries requests and answers over a Unix socket pair.
 * The child loops in serve_session, which cuts the byte stream into requests, has answer_request
 * act on each and writes the answer back. On the parent's side SessionClient sends one request and
 * reads until its answer is complete, so answers need no ids. Closing the parent's end makes the
 * child's read return 0, which ends the loop, stops the session and exits the child.
 */
#include "runner/inspect/session_process.h"

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include "runner/session/child_process.h"

namespace runner::inspector {

namespace {

// Written by the SIGUSR1 handler and read by the session through LiveOptions::interrupts, so it
// has the type the language lets a handler write.
volatile std::sig_atomic_t g_interrupts = 0;

extern "C" void count_session_interrupt(int) { g_interrupts = g_interrupts + 1; }

// A field that is absent, negative or not an integer reads as 0.
std::size_t from(const nlohmann::json& request, const char* name) {
    const auto it = request.find(name);
    return it != request.end() && it->is_number_unsigned() ? it->get<std::size_t>() : 0;
}

}  // namespace

LaunchAnswer answer_request(LiveSession& session, const nlohmann::json& request) {
    const std::string op = request.value("op", "");
    const std::size_t trace_from = from(request, "trace_from"), console_from = from(request, "console_from");
    LaunchAnswer answer;
    // The step runs while the argument is evaluated, before this body, so the state sent back is
    // the one after the step.
    const auto with_outcome = [&](const LineOutcome& outcome) {
        answer.data = {{"outcome", outcome.to_json()}, {"state", session.state(trace_from, console_from)}};
    };
    if (op == "state") {
        answer.data = {{"state", session.state(trace_from, console_from)}};
    } else if (op == "run") {
        with_outcome(session.run(request.value("line", "")));
    } else if (op == "click") {
        with_outcome(session.click(request.value("x", -1.0), request.value("y", -1.0)));
    } else if (op == "expect-event") {
        with_outcome(session.expect_event(from(request, "index")));
    } else if (op == "screen") {
        answer.screen = session.screen();
    } else if (op == "view") {
        answer.screen = session.view();
    } else if (op == "script") {
        answer.data = {{"script", session.script()}};
    } else if (op == "trace") {
        answer.data = {{"trace", session.trace_lines()}};
    } else if (op == "stop") {
        // Stopping comes first, so the state and the trace below are read after the launch has
        // ended.
        session.stop();
        answer.data = {
            {"stopped", true}, {"state", session.state(trace_from, console_from)}, {"trace", session.trace_lines()}};
    } else {
        answer.data = {{"error", "no such request: " + op}};
    }
    // The picture requests fill only the screen, so their data becomes an object that carries the
    // op alone.
    if (answer.data.is_null()) answer.data = nlohmann::json::object();
    answer.data["op"] = op;
    return answer;
}

void serve_session(LiveSession& session, int channel) {
    RequestReader reader;
    char chunk[4096];
    while (true) {
        const ssize_t n = ::read(channel, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reader.feed(std::string_view(chunk, std::size_t(n)));
        // One read may bring part of a request or several, so each complete one is answered before
        // the next read.
        while (std::optional<nlohmann::json> request = reader.next())
            if (!write_all(channel, encode_answer(answer_request(session, *request)))) return;
        if (!reader.error().empty()) return;
    }
}

pid_t start_session_process(const LiveOptions& options, int& channel) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
    const pid_t pid = fork_child(4);
    if (pid == 0) {
        // A process group of its own, so a Ctrl-C in the terminal reaches the inspector alone,
        // which passes each interrupt on as SIGUSR1.
        ::setpgid(0, 0);
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGPIPE, SIG_IGN);  // a launch that died leaves its pipe without a reader
        // The flags stay 0, without SA_RESTART, so SIGUSR1 makes a blocked read return EINTR,
        // which serve_session retries.
        struct sigaction count {};
        count.sa_handler = count_session_interrupt;
        sigemptyset(&count.sa_mask);
        ::sigaction(SIGUSR1, &count, nullptr);
        ::close(ends[0]);
        // Nothing of the inspector's but the channel: not its listening socket, nor its output.
        ::close_range(3, unsigned(ends[1]) - 1, 0);
        ::close_range(unsigned(ends[1]) + 1, ~0U, 0);
        LiveOptions own = options;
        own.interrupts = &g_interrupts;
        {
            // The inner block destroys the session before _exit, which would run no destructors.
            LiveSession session(own);
            session.start();  // a launch that could not start says why in the state
            serve_session(session, ends[1]);
            session.stop();
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return -1;
    }
    // Set only on success; after a failure the caller's value is unchanged.
    channel = ends[0];
    return pid;
}

std::optional<LaunchAnswer> SessionClient::call(const nlohmann::json& request) {
    // Held from the write to the end of the answer, so another thread cannot read this request's
    // answer; open() and close() wait for it too.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_channel < 0 || !write_all(m_channel, encode_request(request))) return std::nullopt;
    char chunk[65536];
    while (true) {
        if (std::optional<LaunchFrame> frame = m_stream.next()) {
            if (LaunchAnswer* answer = std::get_if<LaunchAnswer>(&*frame)) return std::move(*answer);
            return std::nullopt;  // the session's process sends answers only
        }
        if (!m_stream.error().empty()) return std::nullopt;
        const ssize_t n = ::read(m_channel, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        m_stream.feed(std::string_view(chunk, std::size_t(n)));
    }
}

void SessionClient::open(int channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_channel >= 0) ::close(m_channel);
    m_channel = channel;
    // A fresh stream drops any half-read frame of the former channel, which would otherwise run
    // into the new session's first answer.
    m_stream = LaunchStream(std::size_t(1) << 30);
}

void SessionClient::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_channel >= 0) ::close(m_channel);
    // With -1 later calls give nullopt, and a second close, such as the destructor's, does
    // nothing.
    m_channel = -1;
}

}  // namespace runner::inspector
