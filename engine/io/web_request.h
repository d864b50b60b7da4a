#pragma once
// A web request is one GET of an address (http, https, file:// or a plain path on disk) whose
// result the game reads once `is_done()` turns true. Local addresses read only regular files
// inside the folders the client's settings allow (the game's data folders): an error text (empty on success), the body as
// bytes and as text, and the HTTP status. Transfers run on libcurl's multi interface and advance
// only inside `WebClient::pump()`, which the frame loop calls once per frame, so nothing here ever
// blocks a frame. Limit: GET only, the whole body is held in memory (bounded by the settings), and
// a request belongs to the thread that pumps its client. In a routine, `co_await wait_for(request)`
// resumes once the request is done.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

// Bounds for every transfer of one client. The defaults suit image downloads on a phone; tests
// shorten them.
struct WebRequestSettings {
    std::chrono::milliseconds connect_timeout{10'000};
    // A transfer slower than `low_speed_limit` bytes/s for `low_speed_time` is given up. libcurl
    // measures this in whole seconds, so `low_speed_time` is rounded up to seconds.
    long low_speed_limit = 1;
    std::chrono::seconds low_speed_time{30};
    // Whole transfer, redirects included; 0 means no limit.
    std::chrono::milliseconds total_timeout{60'000};
    // Largest body accepted, counted while it arrives (also for file reads).
    std::size_t max_body_bytes = 32u * 1024u * 1024u;
    long max_redirects = 5;
    // The folders whose files local addresses (file:// and plain paths) may read; an address whose
    // file, with every link and ".." resolved, lies outside all of them is refused. Empty: no
    // local reads at all.
    std::vector<std::filesystem::path> local_folders;
};

class WebClient;
struct WebClientState;

class WebRequest {
public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return m_url; }
    bool is_done() const { return m_done; }
    // Empty on success; otherwise says what went wrong, e.g. "HTTP/1.1 404 Not Found".
    const std::string& error() const { return m_error; }
    bool succeeded() const { return m_done && m_error.empty(); }
    // The body received; an HTTP error keeps the body the server sent with it.
    const std::vector<std::uint8_t>& bytes() const { return m_body; }
    std::string text() const { return std::string(m_body.begin(), m_body.end()); }
    // Status of the last HTTP response; 0 for file reads and for transfers that got no response.
    long http_status() const { return m_http_status; }

    // Only WebClient creates requests; the tag keeps the constructor out of reach.
    struct Token {
        explicit Token() = default;
    };
    WebRequest(Token, std::string url, std::shared_ptr<WebClientState> client);

private:
    friend struct WebClientState;
    friend struct WebRequestCallbacks;
    friend class WebClient;

    enum class Kind { http, file, refused };

    void finish(std::string error);

    std::string m_url;
    Kind m_kind = Kind::refused;
    std::string m_file_path;  // for Kind::file
    std::string m_refusal;    // for Kind::refused
    bool m_done = false;
    std::string m_error;
    std::vector<std::uint8_t> m_body;
    long m_http_status = 0;

    // Transfer state while in flight; released when the request finishes or is destroyed.
    std::weak_ptr<WebClientState> m_client;
    void* m_easy = nullptr;  // CURL*
    std::string m_status_line;
    std::size_t m_max_body = 0;
    bool m_body_too_large = false;
    char m_curl_error[256] = {};
};

// One per launch: owns the libcurl multi handle and every transfer in flight. Requests are shared
// with the caller; dropping the last reference to an unfinished request cancels its transfer.
// Destroying the client finishes every live request with an error.
class WebClient {
public:
    explicit WebClient(WebRequestSettings settings = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    const WebRequestSettings& settings() const;

    // Starts a GET. Nothing is read or sent before the next pump(); an address with a scheme
    // other than http, https or file finishes at the next pump() with an error.
    std::shared_ptr<WebRequest> get(std::string url);

    // Advances every transfer without waiting and finishes those that are complete; file reads
    // queued since the last pump are done here.
    void pump();

    // Requests started and neither finished nor released.
    std::size_t active_count() const;

    // Pumps, sleeping in curl_multi_poll between pumps, until `request` is done or `timeout`
    // passes. For tests and tools only: the game path must never block.
    bool pump_until_done(const WebRequest& request, std::chrono::milliseconds timeout);

private:
    std::shared_ptr<WebClientState> m_state;
};

// Awaitable in a routine: resumes at the routine point of the first frame in which the request is
// done (the frame loop pumps the client just before). The wait holds the request, so stopping the
// routine releases it and so cancels its transfer. An empty request waits one frame.
inline detail::WaitAwaiter wait_for(std::shared_ptr<WebRequest> request) {
    if (!request) {
        return next_frame();
    }
    return wait_until([request = std::move(request)] { return request->is_done(); });
}

}  // namespace engine
