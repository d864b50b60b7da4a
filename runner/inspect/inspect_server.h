#pragma once
// The inspector's HTTP server (cpp-httplib, from Debian): the page and its API, on 127.0.0.1 only,
// behind the request guard (runner/inspect/request_guard.h). The server's threads never touch the
// session: each request that reads or drives it becomes a job that the inspector's main thread
// runs (JobQueue), so the launches are forked, and talked to, from that one thread.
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
//   POST api/stop                stop the inspector
// A POST takes a JSON body (Content-Type application/json) only.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "runner/inspect/live_session.h"

namespace runner::inspector {

// Jobs that server threads hand to the main thread, each waited for by the thread that gave it.
class JobQueue {
public:
    // Runs `job` on the thread that serves the queue and waits until it has run; false when the
    // queue is closed (the inspector is stopping) before it could run.
    bool run(std::function<void()> job);
    // On the serving thread: runs every job waiting, or waits up to `wait` for one.
    void serve(std::chrono::milliseconds wait);
    // Refuses new jobs and those still waiting.
    void close();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<void()>> m_jobs;
    bool m_closed = false;
};

class InspectServer {
public:
    InspectServer(LiveSession& session, JobQueue& jobs, std::string token);
    ~InspectServer();
    InspectServer(const InspectServer&) = delete;
    InspectServer& operator=(const InspectServer&) = delete;

    // Listens on 127.0.0.1:port, or any free port for 0; false, with `error`, when it cannot.
    bool bind(int port, std::string& error);
    int port() const { return m_port; }
    // http://127.0.0.1:PORT/TOKEN/
    std::string url() const;

    // Serves on a thread of its own until stop().
    void start();
    void stop();
    // The page asked the inspector to stop.
    bool stop_requested() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
};

}  // namespace runner::inspector
