// The trace pipe between a launch process and its runner: any line is either refused (false) or
// read into an event, and an event read back writes the same line it reads from.

#include <cstdint>
#include <string>

#include "engine/core/trace.h"
#include "runner/session/pipe_protocol.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    engine::TraceEvent event;
    event.name = "untouched";
    if (!runner::parse_trace_event(line, event)) {
        wf_fuzz::check(event.name == "untouched", "a refused line leaves the event alone");
        return 0;
    }
    const std::string written = engine::format_trace_json(event);
    engine::TraceEvent again;
    wf_fuzz::check(runner::parse_trace_event(written, again), "a written event reads back", written);
    wf_fuzz::check(engine::format_trace_json(again) == written, "reading and writing an event is stable", written);
    return 0;
}
