#pragma once
// Who may talk to the inspector: the page it served, in a browser on this machine, and nothing
// else. The server listens on 127.0.0.1 alone, and every request must
//   - come from 127.0.0.1;
//   - name the server by the address it listens on in its Host header (127.0.0.1:PORT or
//     localhost:PORT), so a page of another site whose name was made to point at 127.0.0.1
//     (DNS rebinding) is refused;
//   - carry no Origin header but the server's own, and no Sec-Fetch-Site saying it comes from
//     another site, so another site's page cannot make the browser send it a request (cross-site
//     forgery);
//   - begin its path with the session's token, a random word printed on the inspector's first
//     line of output, compared in constant time.

#include <optional>
#include <string>

namespace runner::inspector {

struct RequestFacts {
    std::string remote_address;
    int host_headers = 0;  // how many Host headers the request has
    std::string host;
    int origin_headers = 0;
    std::string origin;
    std::string fetch_site;  // Sec-Fetch-Site, "" when absent
    std::string path;        // the request's path, without its query
};

struct GuardVerdict {
    bool allowed = false;
    std::string refusal;  // why not, for the 403 answer
    std::string rest;     // the path after the token ("/api/state"; "" for the bare token)
};

GuardVerdict guard_request(const RequestFacts& request, const std::string& token, int port);

// A new token: 16 bytes of the kernel's random source (getrandom), as 32 lowercase hex digits.
// Throws std::runtime_error when the source cannot give them.
std::string new_token();

}  // namespace runner::inspector
