#pragma once
// Trace events of one kind as the text trace writes them, without the clocks in front: the lines a
// test compares whole, as "tip shown \"提示\"" or "checkpoint 2 of 5".

#include <string>
#include <vector>

#include "engine/core/trace.h"

namespace wf_test {

inline std::vector<std::string> trace_lines(const std::vector<engine::TraceEvent>& events, engine::TraceKind kind) {
    // After the clocks and the kind's tag: "[    12     0.200     0.250] ui    tip shown".
    std::vector<std::string> out;
    for (const engine::TraceEvent& e : events) {
        if (e.kind != kind) continue;
        const std::string line = engine::format_trace_text(e);
        const std::size_t tag = line.find("] ") + 2;
        const std::size_t text = line.find_first_not_of(' ', line.find(' ', tag));
        out.push_back(text == std::string::npos ? std::string() : line.substr(text));
    }
    return out;
}

}  // namespace wf_test
