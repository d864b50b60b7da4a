// The session's loopback HTTP server: a folder served on 127.0.0.1 for the whole session, the
// launches' promotion images fetched from it, scripted faults per path, and the requests it got.
//
// While a launch runs on a session with a server, each frame first lets the requests in flight
// reach their answer (up to a few seconds of wall time), unless the server holds them on purpose
// (a silent path, a delay), so a download takes the same frames whatever the machine's load, and
// a session replays as the script reads. A delay counts the session's clock, not the wall's: the
// launch gives a delayed request its due time in the frame the server took it, and releases it in
// the first frame at or past that time.

#include "runner/script/commands/serve.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/world.h"
#include "engine/io/web_request.h"
#include "game/promotion/promotion_server.h"
#include "runner/script/command_registry.h"
#include "runner/serve/loopback_server.h"
#include "runner/session/launch_context.h"

namespace runner::commands {
namespace {

// The session's server as the runner's process started it; a launch process, forked from that
// thread, finds the same pointer and the shared table behind it (the server runs in a process of
// its own). Thread-local, so sessions run on threads of one process each have their own.
struct LoopbackSession {
    std::shared_ptr<LoopbackTable> table;
    std::unique_ptr<LoopbackServerProcess> server;
    std::string url;
};
thread_local LoopbackSession* t_session = nullptr;

LoopbackSession& session_for(const std::string& what) {
    if (!t_session) throw CommandFailure{what + ": the session has no loopback server (serve folder DIR comes first)"};
    return *t_session;
}

// A request path: "/" and then anything but blanks.
std::string request_path_word(ScriptReader& r) {
    const std::string path = r.word("request path");
    if (path.empty() || path.front() != '/') r.fail("expected a request path starting with '/', found '" + path + "'");
    if (path.size() >= LoopbackTable::kPathMax)
        r.fail("expected a request path of at most 511 bytes, found one of " + std::to_string(path.size()));
    return path;
}

void settle_transfers(engine::World& world, LoopbackTable& table) {
    engine::WebClient* web = world.services().find_made<engine::WebClient>();
    if (!web) return;
    const double now = world.time().realtime_since_startup();
    // Delays that are due now are released first, so their answers arrive in this frame.
    table.delays_tick(now);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (web->active_count() > std::size_t(std::max(table.held(), 0)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        web->pump();
    }
    // Requests that the server now holds for a delay get their due time from this frame on (a
    // delay of 0 is due at once, and answers here).
    table.delays_tick(now);
    while (web->active_count() > std::size_t(std::max(table.held(), 0)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        web->pump();
    }
}

const CommandRegistration<ServeFolder> serve_folder_command{{
    .name = "serve folder",
    .synopsis = "serve folder DIR",
    .summary = "serve DIR (beside the script) on a loopback HTTP server for the whole session; the launches' "
               "promotion images come from it",
    .parse =
        [](ScriptReader& r) {
            const std::filesystem::path dir = r.word("folder");
            return ServeFolder{(std::filesystem::path(r.file()).parent_path() / dir).lexically_normal()};
        },
    .setup =
        [](LaunchSetup& s, const ServeFolder&) {
            LoopbackSession& session = session_for("serve folder");
            s.world.services().add(
                std::make_unique<promotion::PromotionServerOverride>(promotion::PromotionServerOverride{session.url}));
            engine::World* world = &s.world;
            LoopbackTable* table = session.table.get();
            // After the web client's own pump, before the routines that wait on it.
            s.world.services().call_before_routines([world, table] { settle_transfers(*world, *table); });
        },
    .session_wide = true,
    .prepare =
        [](SessionResources& resources, const ServeFolder& serve) {
            if (t_session) throw std::runtime_error("a session serves one folder, and this is a second");
            const std::filesystem::path& folder = serve.folder;
            std::error_code error;
            if (!std::filesystem::is_directory(folder, error))
                throw std::runtime_error(folder.string() + " is not a folder");
            auto session = std::shared_ptr<LoopbackSession>(new LoopbackSession, [](LoopbackSession* s) {
                if (t_session == s) t_session = nullptr;
                delete s;
            });
            session->table = LoopbackTable::create_shared();
            session->server = std::make_unique<LoopbackServerProcess>(folder, session->table);
            session->url = session->server->url();
            t_session = session.get();
            resources.held.push_back(session);
        },
    // A mistyped folder is the script's fault: said with its line before anything runs.
    .validate =
        [](const ServeFolder& serve, const LaunchSettings&) {
            std::error_code error;
            if (std::filesystem::is_directory(serve.folder, error)) return std::string();
            return "serve folder takes a folder beside the script, and " + serve.folder.string() + " is not a folder";
        },
    .once_per_session = true,
}};

const CommandRegistration<ServeFault> serve_fault_command{{
    .name = "serve fault",
    .synopsis = "serve fault PATH status CODE|reset|delay S|truncate BYTES|silent|none",
    .summary = "how the loopback server answers PATH from now on: that HTTP status, a reset connection, a delay, "
               "a body cut after BYTES, no answer at all, or the file again",
    .parse =
        [](ScriptReader& r) {
            ServeFault serve;
            serve.path = request_path_word(r);
            PathFault& fault = serve.fault;
            const std::string kind = r.word("status, reset, delay, truncate, silent or none");
            if (kind == "status") {
                const int code = r.integer("HTTP status");
                if (code < 100 || code > 599)
                    r.fail("expected an HTTP status from 100 to 599, found '" + std::to_string(code) + "'");
                fault = {FaultKind::Status, code};
            } else if (kind == "reset") {
                fault = {FaultKind::Reset, 0};
            } else if (kind == "delay") {
                const std::string written = r.at_end() ? std::string() : r.peek().text;
                const double seconds = r.seconds("seconds of delay");
                if (seconds > 600) r.fail("expected a delay of at most 600 seconds, found '" + written + "'");
                fault = {FaultKind::Delay, int(seconds * 1000 + 0.5)};
            } else if (kind == "truncate") {
                const int bytes = r.integer("bytes");
                if (bytes < 0)
                    r.fail("expected a number of bytes of at least 0 after truncate, found '" + std::to_string(bytes) +
                           "'");
                fault = {FaultKind::Truncate, bytes};
            } else if (kind == "silent") {
                fault = {FaultKind::Silent, 0};
            } else if (kind == "none") {
                fault = {FaultKind::None, 0};
            } else {
                r.fail("expected status, reset, delay, truncate, silent or none, found '" + kind + "'");
            }
            return serve;
        },
    .execute = [](LaunchContext&,
                  const ServeFault& serve) { session_for("serve fault").table->set_fault(serve.path, serve.fault); },
}};

}  // namespace
}  // namespace runner::commands

namespace runner::expectations {
namespace {

const ExpectationRegistration<Served> served_expectation{{
    .name = "served",
    .synopsis = "served PATH == N",
    .summary = "the loopback server got N requests for PATH in the whole session",
    .parse =
        [](ScriptReader& r) {
            Served served;
            served.path = commands::request_path_word(r);
            r.expect_word("==");
            served.count = r.integer("request count");
            return served;
        },
    .check =
        [](LaunchContext&, const Served& e, std::string& found) {
            const int n = commands::session_for("expect served").table->requests(e.path);
            found = e.path + " was requested " + std::to_string(n) + (n == 1 ? " time" : " times");
            return n == e.count;
        },
}};

}  // namespace
}  // namespace runner::expectations
