/*
 * Turns the facts of one request into a verdict, and makes the token that requests must carry. The
 * checks run in a fixed order and the first that fails gives the refusal. The token is looked at
 * last, and only a request that passes them all gets the rest of its path handed on.
 */
#include "runner/inspect/request_guard.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/random.h>

namespace runner::inspector {

namespace {

// Equal texts of equal length, looking at every byte whatever the first difference is.
bool same_token(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences gather in one byte with no early exit, so the time taken does not tell how many
    // leading characters matched.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

GuardVerdict refuse(std::string why) {
    GuardVerdict v;
    v.refusal = std::move(why);
    return v;
}

}  // namespace

GuardVerdict guard_request(const RequestFacts& r, const std::string& token, int port) {
    const std::string at = std::to_string(port);
    if (r.remote_address != "127.0.0.1") return refuse("requests come from 127.0.0.1 only");
    if (r.host_headers != 1 || (r.host != "127.0.0.1:" + at && r.host != "localhost:" + at))
        return refuse("the Host header names another server than 127.0.0.1:" + at);
    if (r.origin_headers > 1 ||
        (r.origin_headers == 1 && r.origin != "http://127.0.0.1:" + at && r.origin != "http://localhost:" + at))
        return refuse("the request comes from a page of another origin");
    if (!r.fetch_site.empty() && r.fetch_site != "same-origin" && r.fetch_site != "none")
        return refuse("the request comes from a page of another site");
    // "/TOKEN" or "/TOKEN/...": the segment is compared whole, in constant time.
    const std::size_t end = r.path.find('/', 1);
    // For "/ab12/api/state" the segment is "ab12" and the rest "/api/state"; for "/ab12" there is
    // no second slash and the rest is empty.
    const std::string segment = r.path.size() > 1 && r.path[0] == '/'
                                    ? r.path.substr(1, end == std::string::npos ? std::string::npos : end - 1)
                                    : "";
    // Without the empty check, an empty token would equal the empty segment of the path "/".
    if (token.empty() || !same_token(segment, token)) return refuse("the address lacks the session's token");
    GuardVerdict v;
    v.allowed = true;
    v.rest = end == std::string::npos ? "" : r.path.substr(end);
    return v;
}

std::string new_token() {
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        // A call may be interrupted or give fewer bytes than asked, so the loop goes on from what
        // it has.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(std::string("no random bytes for the token: ") + std::strerror(errno));
        got += std::size_t(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char b : bytes) {
        // High half first: the byte 0x3f becomes "3f".
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

}  // namespace runner::inspector
