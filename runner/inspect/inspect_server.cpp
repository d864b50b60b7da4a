#include "runner/inspect/inspect_server.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "runner/inspect/inspector_assets.h"
#include "runner/inspect/request_guard.h"

namespace runner::inspector {

namespace {

// The type has to be right, as the nosniff header set below keeps browsers from running a script
// or applying a style sheet sent under another type.
const char* content_type(const std::string& name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".json")) return "application/json";
    return "application/octet-stream";
}

// The page's files: its own, and the report's style and parts it reuses.
const ReportAsset* page_file(const std::string& name) {
    // The name is compared with the listed assets and never becomes a path on disk. Of the
    // report's assets, just two names can be reached.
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
    // strtoull must have reached the end of the text, so `12x` counts as 0, the same as a missing
    // parameter.
    return end && *end == '\0' ? std::size_t(n) : 0;
}

std::size_t number_field(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_number_unsigned() ? it->get<std::size_t>() : 0;
}

}  // namespace

// Handlers and the listening thread hold this object's address, so it has to stay in place while
// they run. The session is only referred to and must outlive the server.
struct InspectServer::Impl {
    SessionClient& session;
    std::string token;
    httplib::Server server;
    std::thread thread;
    // Set on one of the library's worker threads and read from outside them, hence atomic.
    std::atomic<bool> stop_asked{false};
    int port = 0;

    Impl(SessionClient& s, std::string t) : session(s), token(std::move(t)) {}

    void json(httplib::Response& res, const nlohmann::json& value) {
        res.set_content(json_text(value), "application/json");
    }

    void refuse(httplib::Response& res, int status, const std::string& why) {
        res.status = status;
        res.set_content("refused: " + why + "\n", "text/plain; charset=utf-8");
    }

    // The session's answer to `request`; a 503 when the session's process is gone.
    std::optional<LaunchAnswer> ask(httplib::Response& res, const nlohmann::json& request) {
        std::optional<LaunchAnswer> answer = session.call(request);
        // The response is already filled in when this yields nothing, so callers just return.
        if (!answer) refuse(res, 503, "the inspector's session has ended");
        return answer;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        RequestFacts facts;
        facts.remote_address = req.remote_addr;
        // get_header_value gives one value even when a header is repeated, so the counts go along
        // to show the guard a second Host or Origin.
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
        // Without the final slash, relative links in the page would resolve against the root and
        // lose the token.
        if (rest.empty()) return res.set_redirect("/" + token + "/", 303);
        if (rest == "/") return serve_file("inspect.html", res);
        if (rest == "/api/state") {
            const auto answer = ask(res, {{"op", "state"},
                                          {"trace_from", number_param(req, "trace_from")},
                                          {"console_from", number_param(req, "console_from")}});
            if (answer) json(res, answer->data["state"]);
        } else if (rest == "/api/screen.png" || rest == "/api/view.png") {
            const auto answer = ask(res, {{"op", rest == "/api/screen.png" ? "screen" : "view"}});
            if (!answer) return;
            if (answer->screen.empty()) return refuse(res, 404, "there is no such picture now");
            res.set_content(answer->screen, "image/png");
        } else if (rest == "/api/script.session") {
            const auto answer = ask(res, {{"op", "script"}});
            if (!answer) return;
            res.set_header("Content-Disposition", "attachment; filename=\"recorded.session\"");
            res.set_content(answer->data.value("script", ""), "text/plain; charset=utf-8");
        } else if (rest == "/api/trace.jsonl") {
            const auto answer = ask(res, {{"op", "trace"}});
            if (!answer) return;
            res.set_header("Content-Disposition", "attachment; filename=\"trace.jsonl\"");
            res.set_content(answer->data.value("trace", ""), "application/x-ndjson; charset=utf-8");
        } else if (rest.size() > 1 && rest.find('/', 1) == std::string::npos) {
            // Only a single name gets here: `/inspect.js` becomes `inspect.js`, while a path with
            // a second slash falls to the 404 below.
            serve_file(rest.substr(1), res);
        } else {
            refuse(res, 404, "no such page");
        }
    }

    void serve_file(const std::string& name, httplib::Response& res) {
        const ReportAsset* file = page_file(name);
        if (!file) return refuse(res, 404, "no such file");
        res.set_content(std::string(file->bytes), content_type(name));
    }

    void post(const std::string& rest, const httplib::Request& req, httplib::Response& res) {
        const std::string type = req.get_header_value("Content-Type");
        if (type.rfind("application/json", 0) != 0) return refuse(res, 415, "a request's body is JSON");
        // With exceptions off, a malformed text gives a discarded value, which is not an object,
        // so the next test covers it as well as arrays and bare numbers.
        const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object()) return refuse(res, 400, "the body is not a JSON object");
        // The request is built afresh from checked fields, so other members of the body, an `op`
        // among them, do not reach the session.
        nlohmann::json request = {{"trace_from", number_field(body, "trace_from")},
                                  {"console_from", number_field(body, "console_from")}};
        if (rest == "/api/stop") {
            request["op"] = "stop";
        } else if (rest == "/api/run") {
            if (!body.contains("line") || !body["line"].is_string()) return refuse(res, 400, "run takes a line");
            request["op"] = "run";
            request["line"] = body["line"];
        } else if (rest == "/api/click") {
            if (!body.contains("x") || !body["x"].is_number() || !body.contains("y") || !body["y"].is_number())
                return refuse(res, 400, "a click takes x and y");
            request["op"] = "click";
            request["x"] = body["x"];
            request["y"] = body["y"];
        } else if (rest == "/api/expect-event") {
            if (!body.contains("index") || !body["index"].is_number_unsigned())
                return refuse(res, 400, "expect-event takes the event's index");
            request["op"] = "expect-event";
            request["index"] = body["index"];
        } else {
            return refuse(res, 404, "no such action");
        }
        std::optional<LaunchAnswer> answer = ask(res, request);
        if (!answer) return;
        answer->data.erase("op");
        json(res, answer->data);
        // Set after the session has answered, so a 503 leaves it unset. The server is not stopped
        // from here: stop() waits for the listening thread, which in turn waits for the running
        // handlers.
        if (request["op"] == "stop") stop_asked = true;
    }
};

InspectServer::InspectServer(SessionClient& session, std::string token)
    : m_impl(std::make_unique<Impl>(session, std::move(token))) {
    httplib::Server& s = m_impl->server;
    // Reuse of the address after the last run's connections, but never a port another process
    // listens on as well (the library's own default, SO_REUSEPORT, would share it).
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Under this policy scripts and styles load from the page's own origin alone and inline ones
    // are blocked, which limits how the page can be written.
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
    // The methods that are not served are routed as well, so they pass the guard and get the 405
    // of handle instead of the library's own answer.
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Delete(".*", handler);
    s.Options(".*", handler);
}

// The thread uses m_impl and must have ended before that is freed; destroying a joinable
// std::thread would also end the program.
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
    // guard_request is given this copy, so it must be written before start() lets requests in.
    m_impl->port = m_port;
    return true;
}

std::string InspectServer::url() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + m_impl->token + "/";
}

void InspectServer::start() {
    // listen_after_bind blocks until the server is stopped. Call start() once: assigning over a
    // thread that is still joinable ends the program.
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->server.listen_after_bind(); });
}

void InspectServer::stop() {
    if (!m_impl) return;
    m_impl->server.stop();
    // A second call, as when the destructor follows an explicit stop, finds the thread already
    // joined and skips this.
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

bool InspectServer::stop_requested() const { return m_impl->stop_asked; }

}  // namespace runner::inspector
