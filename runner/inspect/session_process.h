#pragma once
// The inspector's session in a process of its own. The inspector's process serves HTTP on
// threads; a process with threads cannot fork soundly (a lock another thread holds at the fork,
// the memory allocator's among them, stays locked in the child for ever), and the launches are
// forked. So the session lives in a process forked before any thread exists: it holds the
// LiveSession (runner/inspect/live_session.h) on its one thread and forks each launch from it, as
// the session runner's process does. The server's threads ask it one request at a time on a
// socket (SessionClient), and it answers each.
//
// A request is a frame of runner/inspect/launch_stream.h, a JSON object with its "op":
//   state {trace_from, console_from}      the page's state (LiveSession::state)
//   run {line}, click {x, y}, expect-event {index}, each also with trace_from and console_from:
//                                         {outcome, state}
//   screen, view                          the picture, as the answer's screen
//   script, trace                         {script}, {trace}: the recorded script, the JSON lines
//   stop {trace_from, console_from}       ends the launch normally: {stopped, state, trace}
// and the answer is a frame of an answer (kAnswerTag). Interrupts reach the session as SIGUSR1,
// which the inspector sends for each SIGINT or SIGTERM it gets: at the second, a step that runs
// is not waited for (LiveOptions::interrupts).

#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>
#include <sys/types.h>

#include "runner/inspect/launch_stream.h"
#include "runner/inspect/live_session.h"

namespace runner::inspector {

// Forks the session's process, which starts the first launch and serves requests until the
// other end of the channel closes; then it ends the launch normally and exits. The inspector's
// end of the channel goes to `channel`. -1 when no process could be started.
pid_t start_session_process(const LiveOptions& options, int& channel);

// Serves the requests of `channel` with `session` until the channel ends. The session's process
// runs this; a test may too.
void serve_session(LiveSession& session, int channel);

// The answer to one request, as serve_session gives it.
LaunchAnswer answer_request(LiveSession& session, const nlohmann::json& request);

// The inspector's side of the channel, for any of its threads: one request at a time.
class SessionClient {
public:
    // A client of no session yet: its calls fail until open().
    SessionClient() = default;
    explicit SessionClient(int channel) : m_channel(channel) {}
    ~SessionClient() { close(); }
    SessionClient(const SessionClient&) = delete;
    SessionClient& operator=(const SessionClient&) = delete;

    // The answer to `request`; nullopt when the session's process is gone (or sent what cannot
    // be read).
    std::optional<LaunchAnswer> call(const nlohmann::json& request);
    // Takes the channel of a session's process.
    void open(int channel);
    // Closes the channel: the session's process ends the launch and exits.
    void close();

private:
    std::mutex m_mutex;
    int m_channel = -1;
    // An answer holds the whole trace at most, which a day-long session makes large.
    LaunchStream m_stream{std::size_t(1) << 30};
};

}  // namespace runner::inspector
