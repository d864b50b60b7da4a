/*
 * Writes trace events and the runner's own lines to a stream as text or JSON; TraceFormat::None
 * matches no branch, so nothing is printed.
 */
#include "runner/report/trace_output.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "runner/report/report_text.h"

namespace runner {

void print_event(std::ostream& out, TraceFormat format, const engine::TraceEvent& event) {
    if (format == TraceFormat::Text) out << valid_utf8(engine::format_trace_text(event)) << '\n';
    if (format == TraceFormat::Json) out << engine::format_trace_json(event) << '\n';
}

void print_note(std::ostream& out, TraceFormat format, const std::string& text) {
    if (format == TraceFormat::Json) {
        nlohmann::ordered_json j;
        j["kind"] = "runner";
        j["text"] = text;
        // The replace handler puts U+FFFD for invalid bytes, where the default one would throw; an
        // indent of -1 keeps the object on one line.
        out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else if (format == TraceFormat::Text) {
        out << valid_utf8(text);
        // The empty test must come first, as back() on an empty string is undefined.
        if (text.empty() || text.back() != '\n') out << '\n';
    }
}

}  // namespace runner
