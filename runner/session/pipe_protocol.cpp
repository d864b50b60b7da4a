#include "runner/session/pipe_protocol.h"

#include <nlohmann/json.hpp>

#include "runner/session/child_process.h"

namespace runner {

void send_record(int fd, char tag, std::string_view payload) {
    std::string line;
    line.reserve(payload.size() + 2);
    line += tag;
    line += payload;
    line += '\n';
    write_all(fd, line);  // when the parent is gone there is nothing to report to
}

namespace {

// Reads the optional field `key` of `j` into `out` when it has the type `Accept` checks; false
// when it is there with another type. An absent field leaves `out` alone.
template <typename T, typename Accept>
bool field(const nlohmann::json& j, const char* key, T& out, Accept accept) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!accept(*it)) return false;
    out = it->template get<T>();
    return true;
}

bool is_string(const nlohmann::json& v) { return v.is_string(); }
bool is_number(const nlohmann::json& v) { return v.is_number(); }
bool is_boolean(const nlohmann::json& v) { return v.is_boolean(); }
// A frame number is a whole number the writer wrote as one: no fraction, no sign, in range.
bool is_frame(const nlohmann::json& v) {
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

}  // namespace

bool parse_trace_event(std::string_view json, engine::TraceEvent& out) {
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    engine::TraceEvent e;
    std::string kind;
    if (!field(j, "frame", e.frame, is_frame) || !field(j, "game_time", e.game_time, is_number) ||
        !field(j, "real_time", e.real_time, is_number) || !field(j, "kind", kind, is_string) ||
        !field(j, "name", e.name, is_string) || !field(j, "detail", e.detail, is_string) ||
        !field(j, "ok", e.ok, is_boolean))
        return false;
    if (!engine::parse_trace_kind(kind, e.kind)) return false;
    if (const auto a = j.find("args"); a != j.end()) {
        if (!a->is_array()) return false;
        for (const auto& s : *a) {
            if (!s.is_string()) return false;
            e.args.push_back(s.get<std::string>());
        }
    }
    out = std::move(e);
    return true;
}

}  // namespace runner
