#pragma once
// What `play` prints while a session runs: each trace event and each of the runner's own lines
// (the script's actions, a dump, a failed step, a crash), as readable text or as JSON lines, in
// the order they happen. Both are valid UTF-8 whatever bytes the texts hold.

#include <iosfwd>
#include <string>

#include "engine/core/trace.h"

namespace runner {

// Text: one line per event and the runner's lines as they are. Json: one object per line, the
// runner's as {"kind":"runner","text":...}. None: nothing is printed.
enum class TraceFormat { Text, Json, None };

// How much the output says of a failure: normal output shows it in a few lines, verbose output
// adds the whole screen and the last trace events of any kind, quiet output is the verdict lines
// alone (runner/report/check_report.h).
enum class Verbosity { Quiet, Normal, Verbose };

void print_event(std::ostream& out, TraceFormat format, const engine::TraceEvent& event);
// A line of the runner's own; a newline ends it when it has none.
void print_note(std::ostream& out, TraceFormat format, const std::string& text);

}  // namespace runner
