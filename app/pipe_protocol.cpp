/*
 * Sends tagged one-line records to a file descriptor and rebuilds a trace event from its JSON
 * text.
 */
#include "app/pipe_protocol.h"

#include <cerrno>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace app {

// A record is the tag, the payload and a newline: tag `T` with payload `{}` goes out as four
// bytes. The newline marks the end, so a payload must not contain one.
void send_record(int fd, char tag, std::string_view payload) {
    std::string line;
    line.reserve(payload.size() + 2);
    line += tag;
    line += payload;
    line += '\n';
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        // write may take only part of the line, so the loop goes on from the first byte not yet
        // sent.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the parent is gone; nothing to report to
        }
        p += n;
        left -= std::size_t(n);
    }
}

bool parse_trace_event(std::string_view json, engine::TraceEvent& out) {
    // The last argument turns exceptions off for malformed text, which then comes back as a
    // discarded value.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    out = {};
    out.frame = j.value("frame", std::uint64_t(0));
    out.game_time = j.value("game_time", 0.0);
    out.real_time = j.value("real_time", 0.0);
    const std::string kind = j.value("kind", "");
    bool known = false;
    // Launch has to remain the last TraceKind, since a kind placed after it would not be
    // recognised here.
    for (int k = 0; k <= int(engine::TraceKind::Launch); ++k) {
        if (kind == engine::trace_kind_name(engine::TraceKind(k))) {
            out.kind = engine::TraceKind(k);
            known = true;
            break;
        }
    }
    if (!known) return false;
    out.name = j.value("name", "");
    // An argument that is not a string is kept as its JSON text, so the number 5 becomes `5`.
    if (auto a = j.find("args"); a != j.end() && a->is_array())
        for (const auto& s : *a) out.args.push_back(s.is_string() ? s.get<std::string>() : s.dump());
    out.detail = j.value("detail", "");
    out.ok = j.value("ok", true);
    return true;
}

}  // namespace app
