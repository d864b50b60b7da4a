#pragma once
// The records a launch process sends its parent, one per line: a tag letter and a JSON payload.
//   T  a trace event           O  a runner note to print      R  an expectation result
//   C  the script asked for a crash, the process kills itself next
//   F  the launch could not start (the payload says why)
// Each record is written with one write(2) of the whole line, so what was sent before a kill
// arrives whole.

#include <string>
#include <string_view>

#include "engine/core/trace.h"

namespace runner {

void send_record(int fd, char tag, std::string_view payload);
// Reads a trace event back from its JSON form; false on a malformed line (not JSON, an unknown
// kind, a field of the wrong type, a frame that is not a whole number), leaving `out` alone.
bool parse_trace_event(std::string_view json, engine::TraceEvent& out);

}  // namespace runner
