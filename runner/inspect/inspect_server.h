#pragma once
// The inspector's HTTP server (cpp-httplib, from Debian): the page and its API, on 127.0.0.1 only,
// behind the request guard (runner/inspect/request_guard.h). The server's threads hold nothing of
// the session: each request that reads or drives it is passed to the session's process
// (runner/inspect/session_process.h), which answers it.
//
// Under http://127.0.0.1:PORT/TOKEN/:
//   GET  ./                      the page (runner/inspect/html/), with its script and styles
//   GET  api/state               the session as the page shows it (LiveSession::state); the
//                                query's trace_from and console_from leave out what the page has
//   GET  api/screen.png          the screen after the last step; api/view.png the level from above
//   GET  api/script.session      the recorded script, as a download
//   GET  api/trace.jsonl         the trace as `play --trace json` prints it
//   POST api/run {line}          run a script line; api/click {x, y}: a click on the screen's
//                                picture; api/expect-event {index}: "expect this" on a trace event.
//                                Each answers {outcome, state}; trace_from and console_from as above
//   POST api/stop                stop the inspector: the launch ends as a launch does, and the
//                                answer holds the last state and the whole trace as JSON lines
// A POST takes a JSON body (Content-Type application/json) only.

#include <memory>
#include <string>

#include "runner/inspect/session_process.h"

namespace runner::inspector {

class InspectServer {
public:
    InspectServer(SessionClient& session, std::string token);
    ~InspectServer();
    InspectServer(const InspectServer&) = delete;
    InspectServer& operator=(const InspectServer&) = delete;

    // Listens on 127.0.0.1:port, or any free port for 0; false, with `error`, when it cannot.
    bool bind(int port, std::string& error);
    int port() const { return m_port; }
    // http://127.0.0.1:PORT/TOKEN/
    std::string url() const;

    // Serves on threads of its own until stop().
    void start();
    void stop();
    // The page asked the inspector to stop, and the session has stopped.
    bool stop_requested() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
};

}  // namespace runner::inspector
