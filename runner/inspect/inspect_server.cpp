#include "runner/inspect/inspect_server.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "runner/inspect/inspector_assets.h"
#include "runner/inspect/request_guard.h"

namespace runner::inspector {

// ---- the job queue ------------------------------------------------------------------------------

bool JobQueue::run(std::function<void()> job) {
    std::future<void> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed) return false;
        m_jobs.emplace_back(std::move(job));
        done = m_jobs.back().get_future();
    }
    m_wake.notify_all();
    try {
        done.get();
        return true;
    } catch (const std::future_error&) {
        return false;  // the queue closed with the job still waiting
    }
}

void JobQueue::serve(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_jobs.empty()) m_wake.wait_for(lock, wait, [this] { return !m_jobs.empty() || m_closed; });
    while (!m_jobs.empty() && !m_closed) {
        std::packaged_task<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

void JobQueue::close() {
    std::deque<std::packaged_task<void()>> refused;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        refused.swap(m_jobs);
    }
    m_wake.notify_all();
    // Destroyed unrun, each job's waiter hears a broken promise.
}

// ---- the server ---------------------------------------------------------------------------------

namespace {

const char* content_type(const std::string& name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".json")) return "application/json";
    return "application/octet-stream";
}

// The page's files: its own, and the report's style and parts it reuses.
const ReportAsset* page_file(const std::string& name) {
    for (const ReportAsset& a : inspector_assets())
        if (a.name == name) return &a;
    if (name == "report.css" || name == "report-parts.js")
        for (const ReportAsset& a : report_assets())
            if (a.name == name) return &a;
    return nullptr;
}

std::size_t number_param(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return 0;
    const std::string v = req.get_param_value(name);
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    return end && *end == '\0' ? std::size_t(n) : 0;
}

std::size_t number_field(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_number_unsigned() ? it->get<std::size_t>() : 0;
}

}  // namespace

struct InspectServer::Impl {
    LiveSession& session;
    JobQueue& jobs;
    std::string token;
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stop_asked{false};
    int port = 0;

    Impl(LiveSession& s, JobQueue& j, std::string t) : session(s), jobs(j), token(std::move(t)) {}

    void json(httplib::Response& res, const nlohmann::json& value) {
        res.set_content(json_text(value), "application/json");
    }

    void refuse(httplib::Response& res, int status, const std::string& why) {
        res.status = status;
        res.set_content("refused: " + why + "\n", "text/plain; charset=utf-8");
    }

    // Runs `work` on the main thread; a 503 when the inspector is stopping.
    bool on_main(httplib::Response& res, const std::function<void()>& work) {
        if (jobs.run(work)) return true;
        refuse(res, 503, "the inspector is stopping");
        return false;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        RequestFacts facts;
        facts.remote_address = req.remote_addr;
        facts.host_headers = int(req.get_header_value_count("Host"));
        facts.host = req.get_header_value("Host");
        facts.origin_headers = int(req.get_header_value_count("Origin"));
        facts.origin = req.get_header_value("Origin");
        facts.fetch_site = req.get_header_value("Sec-Fetch-Site");
        facts.path = req.path;
        const GuardVerdict verdict = guard_request(facts, token, port);
        if (!verdict.allowed) return refuse(res, 403, verdict.refusal);
        if (req.method == "GET") return get(verdict.rest, req, res);
        if (req.method == "POST") return post(verdict.rest, req, res);
        refuse(res, 405, "the inspector takes GET and POST only");
    }

    void get(const std::string& rest, const httplib::Request& req, httplib::Response& res) {
        if (rest.empty()) return res.set_redirect("/" + token + "/", 303);
        if (rest == "/")
            rest_file("inspect.html", res);
        else if (rest == "/api/state") {
            const std::size_t trace_from = number_param(req, "trace_from"),
                              console_from = number_param(req, "console_from");
            nlohmann::json state;
            if (on_main(res, [&] { state = session.state(trace_from, console_from); })) json(res, state);
        } else if (rest == "/api/screen.png" || rest == "/api/view.png") {
            std::string png;
            if (!on_main(res, [&] { png = rest == "/api/screen.png" ? session.screen() : session.view(); })) return;
            if (png.empty()) return refuse(res, 404, "there is no such picture now");
            res.set_content(png, "image/png");
        } else if (rest == "/api/script.session") {
            std::string script;
            if (!on_main(res, [&] { script = session.script(); })) return;
            res.set_header("Content-Disposition", "attachment; filename=\"recorded.session\"");
            res.set_content(script, "text/plain; charset=utf-8");
        } else if (rest == "/api/trace.jsonl") {
            std::string lines;
            if (!on_main(res, [&] { lines = session.trace_lines(); })) return;
            res.set_header("Content-Disposition", "attachment; filename=\"trace.jsonl\"");
            res.set_content(lines, "application/x-ndjson; charset=utf-8");
        } else if (rest.size() > 1 && rest.find('/', 1) == std::string::npos) {
            rest_file(rest.substr(1), res);
        } else {
            refuse(res, 404, "no such page");
        }
    }

    void rest_file(const std::string& name, httplib::Response& res) {
        const ReportAsset* file = page_file(name);
        if (!file) return refuse(res, 404, "no such file");
        res.set_content(std::string(file->bytes), content_type(name));
    }

    void post(const std::string& rest, const httplib::Request& req, httplib::Response& res) {
        const std::string type = req.get_header_value("Content-Type");
        if (type.rfind("application/json", 0) != 0) return refuse(res, 415, "a request's body is JSON");
        const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object()) return refuse(res, 400, "the body is not a JSON object");
        const std::size_t trace_from = number_field(body, "trace_from"),
                          console_from = number_field(body, "console_from");
        if (rest == "/api/stop") {
            // The launch ends here, on the main thread, so the answer holds the whole trace, the
            // teardown's events last; the main thread then stops the rest.
            nlohmann::json answer;
            if (on_main(res, [&] {
                    session.stop();
                    answer = {{"stopped", true},
                              {"state", session.state(trace_from, console_from)},
                              {"trace", session.trace_lines()}};
                })) {
                stop_asked = true;
                json(res, answer);
            }
            return;
        }
        std::function<LineOutcome()> act;
        if (rest == "/api/run") {
            if (!body.contains("line") || !body["line"].is_string()) return refuse(res, 400, "run takes a line");
            const std::string line = body["line"].get<std::string>();
            act = [this, line] { return session.run(line); };
        } else if (rest == "/api/click") {
            if (!body.contains("x") || !body["x"].is_number() || !body.contains("y") || !body["y"].is_number())
                return refuse(res, 400, "a click takes x and y");
            const double x = body["x"].get<double>(), y = body["y"].get<double>();
            act = [this, x, y] { return session.click(x, y); };
        } else if (rest == "/api/expect-event") {
            if (!body.contains("index") || !body["index"].is_number_unsigned())
                return refuse(res, 400, "expect-event takes the event's index");
            const std::size_t index = body["index"].get<std::size_t>();
            act = [this, index] { return session.expect_event(index); };
        } else {
            return refuse(res, 404, "no such action");
        }
        nlohmann::json answer;
        if (on_main(res, [&] {
                const LineOutcome outcome = act();
                answer = {{"outcome", outcome.to_json()}, {"state", session.state(trace_from, console_from)}};
            }))
            json(res, answer);
    }
};

InspectServer::InspectServer(LiveSession& session, JobQueue& jobs, std::string token)
    : m_impl(std::make_unique<Impl>(session, jobs, std::move(token))) {
    httplib::Server& s = m_impl->server;
    // Reuse of the address after the last run's connections, but never a port another process
    // listens on as well (the library's own default, SO_REUSEPORT, would share it).
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.set_default_headers({{"Cache-Control", "no-store"},
                           {"X-Content-Type-Options", "nosniff"},
                           {"Referrer-Policy", "no-referrer"},
                           {"X-Frame-Options", "DENY"},
                           {"Content-Security-Policy",
                            "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
                            "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"}});
    s.set_payload_max_length(std::size_t(1) << 20);
    Impl* impl = m_impl.get();
    const auto handler = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Delete(".*", handler);
    s.Options(".*", handler);
}

InspectServer::~InspectServer() { stop(); }

bool InspectServer::bind(int port, std::string& error) {
    httplib::Server& s = m_impl->server;
    if (port == 0) {
        m_port = s.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            error = "no free port on 127.0.0.1";
            return false;
        }
    } else {
        if (!s.bind_to_port("127.0.0.1", port)) {
            error = "127.0.0.1:" + std::to_string(port) + " cannot be listened on (is another program on it?)";
            return false;
        }
        m_port = port;
    }
    m_impl->port = m_port;
    return true;
}

std::string InspectServer::url() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + m_impl->token + "/";
}

void InspectServer::start() {
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->server.listen_after_bind(); });
}

void InspectServer::stop() {
    if (!m_impl) return;
    m_impl->server.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

bool InspectServer::stop_requested() const { return m_impl->stop_asked; }

}  // namespace runner::inspector
