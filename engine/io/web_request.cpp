/*
 * Fetches http and https addresses through a libcurl multi handle and reads local files from
 * allowed folders, both behind one kind of request object. WebClient::get only sets a request up;
 * pump moves the work forward, and a request becomes done through finish, called by pump or the
 * client's destructor. Requests reach the client's state through a weak pointer while the state
 * holds bare pointers back, so each side detaches before it goes. Refusals and failed transfers
 * arrive as error text on the finished request. The shared lists have no lock, so a client and its
 * requests belong on one thread.
 */
#include "engine/io/web_request.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace engine {

// State shared between a client and its requests. The client holds it by shared pointer and
// requests only lock it for a moment, so a request that outlives its client finds nothing to lock
// and leaves libcurl alone. The two lists do not own the requests; the caller's shared pointer
// does.
struct WebClientState {
    explicit WebClientState(WebRequestSettings s) : settings(s) {}

    WebRequestSettings settings;
    CURLM* multi = nullptr;
    // File reads and refused addresses, finished at the next pump.
    std::vector<WebRequest*> queued;
    // Transfers handed to the multi handle.
    std::vector<WebRequest*> in_flight;

    // Compares pointers without following them, and does nothing for a request that is in neither
    // list, so finish and the destructor need not know which one holds it.
    void forget(WebRequest* request) {
        std::erase(queued, request);
        std::erase(in_flight, request);
    }

    // Has to run while the multi handle still exists. The null check makes a second call harmless,
    // and covers file and refused requests, which never get a transfer.
    void release_transfer(WebRequest* request) {
        if (request->m_easy == nullptr) {
            return;
        }
        auto* easy = static_cast<CURL*>(request->m_easy);
        // libcurl wants an easy handle taken out of its multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        request->m_easy = nullptr;
    }
};

namespace {

void init_curl_once() {
    static std::once_flag once;
    // If the initialisation throws, call_once leaves the flag unset, so the next client
    // constructed tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

std::string to_lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, hence the unsigned char parameter for bytes above
    // 127.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The scheme of an address ("http", "file", ...), lower case, or "" for a plain path. A single
// letter before the colon is not taken for a scheme, so drive-letter paths stay paths.
std::string scheme_of(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return {};
    }
    std::size_t i = 1;
    while (i < url.size()) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c) || c == '+' || c == '-' || c == '.') {
            ++i;
        } else {
            break;
        }
    }
    if (i < 2 || i >= url.size() || url[i] != ':') {
        return {};
    }
    return to_lower(std::string_view(url).substr(0, i));
}

// "file:///abs/path" and "file:////abs/path" (a "file:///" glued in front of an absolute path)
// both name /abs/path; "file://localhost/abs" too. Percent escapes are not decoded, because the
// addresses the game builds are plain concatenations of a folder and a file name.
std::string path_of_file_url(const std::string& url) {
    std::string rest = url.substr(std::strlen("file://"));
    // The ten characters compared include the slash, but only nine are erased, so "localhost/abs"
    // becomes "/abs" and stays absolute. Any other host name is left in place and is then treated
    // as the start of a relative path.
    if (to_lower(rest.substr(0, 10)) == "localhost/") {
        rest.erase(0, 9);
    }
    return rest;
}

// An empty result means the status has no phrase here; http_error_text tests for that so as not to
// append a bare space.
const char* reason_phrase(long status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

// Trailing spaces go as well as the line ending, because "HTTP/2 404 " would otherwise look to
// http_error_text as if a reason followed the second space.
std::string trim_line(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    return std::string(line);
}

// "HTTP/1.1 404 Not Found" as the server sent it; HTTP/2 carries no reason phrase, so one is
// added from the status code.
std::string http_error_text(const std::string& status_line, long status) {
    std::string text = status_line.empty() ? "HTTP " + std::to_string(status) : status_line;
    const std::string code = std::to_string(status);
    const auto code_at = text.find(' ');
    // A reason is present when a second space follows the code. "HTTP/2 404" has one space, so it
    // becomes "HTTP/2 404 Not Found"; "HTTP/1.1 404 Gone Away" has more and keeps the server's
    // words.
    const bool has_reason = code_at != std::string::npos && text.find(' ', code_at + 1) != std::string::npos;
    if (!has_reason && *reason_phrase(status) != '\0') {
        text += ' ';
        text += reason_phrase(status);
    }
    return text;
}

std::string too_large_text(std::size_t limit) {
    return "response body is larger than the limit of " + std::to_string(limit) + " bytes";
}

// Whether `path` is `folder` or lies below it, both without links or "..".
bool is_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    // Compares whole components rather than characters: "/database/x" is not within "/data",
    // because "database" differs from "data", while "/data/x" is. A path that runs out before the
    // folder does is outside it.
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) {
            break;  // a trailing separator
        }
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return true;
}

// The file a local address names, with links and ".." resolved, if it lies in one of the allowed
// folders; otherwise an empty path and the reason in `error`.
std::filesystem::path allowed_file(const std::string& path, const std::vector<std::filesystem::path>& folders,
                                   std::string& error) {
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist, so a missing file in an allowed
    // folder gets past this check and is reported by open() with the system's reason.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (!ec && resolved.is_absolute()) {
        for (const std::filesystem::path& folder : folders) {
            // The folder is resolved like the path; otherwise a folder reached through a link
            // would never match the resolved file. A folder that cannot be resolved is skipped,
            // and an empty list refuses every path.
            const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
            if (!ec && is_within(resolved, root)) {
                return resolved;
            }
        }
    }
    error = "file '" + path + "' is outside the folders local addresses may read";
    return {};
}

// Returns an empty string on success and the reason on failure, in which case `body` is left
// empty. An empty file is a success with an empty body.
std::string read_file_into(const std::string& path, const std::vector<std::filesystem::path>& folders,
                           std::size_t limit, std::vector<std::uint8_t>& body) {
    if (path.empty()) {
        return "file address names no path";
    }
    std::string refusal;
    const std::filesystem::path file = allowed_file(path, folders, refusal);
    if (file.empty()) {
        return refusal;
    }
    // Non-blocking, so that a FIFO or a device cannot hold the frame in open(); the type is
    // checked next, and only a regular file is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot open file '" + path + "': " + std::strerror(errno);
    }
    std::string error;
    struct stat info {};
    // Asks about the open descriptor rather than the path, so type and size belong to the very
    // file that will be read.
    if (::fstat(fd, &info) != 0) {
        error = "cannot read file '" + path + "': " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "cannot read file '" + path + "': not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
        // Checked before the resize, so an oversized file costs no memory. A file of exactly
        // `limit` bytes is accepted.
        error = "file '" + path + "' is larger than the limit of " + std::to_string(limit) + " bytes";
    } else {
        body.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < body.size()) {
            // read() may deliver less than asked, so the loop goes on from `done`. Bytes added to
            // the file after the fstat are not read, which keeps the body within the checked size.
            const ssize_t n = ::read(fd, body.data() + done, body.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error = "cannot read file '" + path + "': " + std::strerror(errno);
                break;
            }
            if (n == 0) {
                body.resize(done);  // the file shrank while being read
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!error.empty()) {
        body.clear();
    }
    return error;
}

}  // namespace

// Transfer callbacks, with C linkage-compatible signatures for libcurl.
struct WebRequestCallbacks {
    // Called by libcurl from within pump, possibly many times per response. With a limit of 10 and
    // 8 bytes held, a piece of 3 makes 11 and is refused, while a piece of 2 just fits.
    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const std::size_t n = size * count;
        if (request->m_body.size() + n > request->m_max_body) {
            // Returning short aborts the transfer before the body can grow past the limit.
            request->m_body_too_large = true;
            return 0;
        }
        request->m_body.insert(request->m_body.end(), data, data + n);
        return n;
    }

    // libcurl passes one header line per call without a terminating zero, so the length must come
    // from size * count. Returning any other number would abort the transfer.
    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const std::size_t n = size * count;
        const std::string_view line(data, n);
        // Each response of a redirect chain starts with its status line; keep the last.
        if (line.starts_with("HTTP/")) {
            request->m_status_line = trim_line(line);
        }
        return n;
    }
};

// Only classifies the address; no file or network is touched. An unsupported scheme does not throw
// but is kept as a refusal, which pump later hands to finish.
WebRequest::WebRequest(Token, std::string url, std::shared_ptr<WebClientState> client)
    : m_url(std::move(url)), m_client(client) {
    const std::string scheme = scheme_of(m_url);
    if (scheme == "http" || scheme == "https") {
        m_kind = Kind::http;
    } else if (scheme == "file") {
        m_kind = Kind::file;
        m_file_path = path_of_file_url(m_url);
    } else if (scheme.empty()) {
        m_kind = Kind::file;
        m_file_path = m_url;
    } else {
        m_kind = Kind::refused;
        m_refusal = "unsupported URL scheme '" + scheme + "' (only http, https and file are allowed)";
    }
}

// Dropping the last pointer to an unfinished request cancels it: the transfer is removed and the
// state's bare pointers to it are erased. After finish the weak pointer is empty and nothing is
// left to do.
WebRequest::~WebRequest() {
    if (auto client = m_client.lock()) {
        client->release_transfer(this);
        client->forget(this);
    }
}

// An empty `error` means success. The easy handle is destroyed here, so callers must have copied
// what they need from libcurl beforehand.
void WebRequest::finish(std::string error) {
    if (auto client = m_client.lock()) {
        client->release_transfer(this);
        client->forget(this);
    }
    m_client.reset();
    m_error = std::move(error);
    m_done = true;
}

WebClient::WebClient(WebRequestSettings settings) : m_state(std::make_shared<WebClientState>(settings)) {
    init_curl_once();
    m_state->multi = curl_multi_init();
    if (m_state->multi == nullptr) {
        throw std::runtime_error("libcurl could not create a transfer handle");
    }
}

// Requests may outlive the client, so each unfinished one is completed with an error instead of
// staying pending for good.
WebClient::~WebClient() {
    // A copy is needed because finish erases the request from the lists being walked.
    std::vector<WebRequest*> live = m_state->in_flight;
    live.insert(live.end(), m_state->queued.begin(), m_state->queued.end());
    for (WebRequest* request : live) {
        request->finish("web client closed before the request finished");
    }
    // Comes last, since finish still uses the multi handle to remove each transfer.
    curl_multi_cleanup(m_state->multi);
}

const WebRequestSettings& WebClient::settings() const { return m_state->settings; }

std::size_t WebClient::active_count() const { return m_state->queued.size() + m_state->in_flight.size(); }

// The caller must keep the returned pointer, because the client does not own the request. Even a
// refused address comes back unfinished, so callers have a single path: pump, then look at the
// result.
std::shared_ptr<WebRequest> WebClient::get(std::string url) {
    auto request = std::make_shared<WebRequest>(WebRequest::Token{}, std::move(url), m_state);
    if (request->m_kind != WebRequest::Kind::http) {
        m_state->queued.push_back(request.get());
        return request;
    }

    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        request->m_kind = WebRequest::Kind::refused;
        request->m_refusal = "libcurl could not create a transfer";
        m_state->queued.push_back(request.get());
        return request;
    }
    const WebRequestSettings& s = m_state->settings;
    WebRequest* raw = request.get();
    static_assert(sizeof(raw->m_curl_error) >= CURL_ERROR_SIZE);
    raw->m_max_body = s.max_body_bytes;
    // libcurl copies the address string, but keeps the bare pointers to the request and to its
    // error buffer set below. They stay valid because the request's destructor releases the
    // transfer first.
    curl_easy_setopt(easy, CURLOPT_URL, raw->m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Applies to the targets of redirects, so a server cannot send the client on to a file address
    // and around the folder check.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, s.max_redirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connect_timeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, s.low_speed_limit);
    // Zero would switch the low-speed check off in libcurl, so a time under one second is raised
    // to one.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(s.low_speed_time.count())));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(s.total_timeout.count()));
    // Stops a response early when its announced length is too large. A body without an announced
    // length is caught while it arrives, by on_body.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.max_body_bytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestCallbacks::on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestCallbacks::on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->m_curl_error);

    if (curl_multi_add_handle(m_state->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->m_kind = WebRequest::Kind::refused;
        request->m_refusal = "libcurl could not start the transfer";
        m_state->queued.push_back(raw);
        return request;
    }
    // Set only after the multi handle has accepted the transfer, so release_transfer never removes
    // one that was not added.
    raw->m_easy = easy;
    m_state->in_flight.push_back(raw);
    return request;
}

void WebClient::pump() {
    // Works on a copy, because finish erases each request from the original list.
    const std::vector<WebRequest*> queued = m_state->queued;
    for (WebRequest* request : queued) {
        if (request->m_kind == WebRequest::Kind::refused) {
            request->finish(request->m_refusal);
        } else {
            std::string error = read_file_into(request->m_file_path, m_state->settings.local_folders,
                                               m_state->settings.max_body_bytes, request->m_body);
            request->finish(std::move(error));
        }
    }

    // Every transfer leaves the multi handle when it finishes, so with none in flight there is
    // nothing for it to do (and it would read the clock for its timers each frame).
    if (m_state->in_flight.empty()) return;
    int running = 0;
    // Does not wait for the network: it moves each transfer as far as it can go now, running the
    // body and header callbacks on the way.
    curl_multi_perform(m_state->multi, &running);

    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_state->multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        WebRequest* request = nullptr;
        // Gets back the request pointer stored by get under CURLOPT_PRIVATE.
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request->m_http_status = status;

        std::string error;
        // Tested first, because an abort from on_body reaches here as a general write error whose
        // text would not mention the limit.
        if (request->m_body_too_large || result == CURLE_FILESIZE_EXCEEDED) {
            error = too_large_text(m_state->settings.max_body_bytes);
            request->m_body.clear();
        } else if (result != CURLE_OK) {
            // The buffer holds the more detailed message when libcurl wrote one; otherwise the
            // general text for the code is used.
            error = request->m_curl_error[0] != '\0' ? request->m_curl_error : curl_easy_strerror(result);
        } else if (status >= 400) {
            // libcurl counts a 404 as a successful transfer, so the status is checked separately.
            // The body is kept, and a caller can still read the server's error page.
            error = http_error_text(request->m_status_line, status);
        }
        // Destroys the easy handle and with it the validity of `message`, which is why the result
        // and status were copied out above.
        request->finish(std::move(error));
    }
}

// Pumps at least once, so a queued file finishes even with a zero timeout. Returning false does
// not cancel the request; later pumps carry it on. Other requests of this client advance and may
// finish here too.
bool WebClient::pump_until_done(const WebRequest& request, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (request.is_done()) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // Sleeps until there is network activity or the time is up, at most 20 ms a turn: with 50
        // ms left it waits up to 20, with 7 left up to 7.
        curl_multi_poll(m_state->multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 20)), nullptr);
    }
}

}  // namespace engine
