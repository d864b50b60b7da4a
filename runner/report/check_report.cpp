/*
 * Turns a script's result into the plain text printed for it. script_block starts with
 * verdict_line, appends what step_text gives for each expectation in order, and ends with a crash
 * line if there was one. step_text tests the verbosity itself, so a caller that uses it alone, as
 * the JUnit report does, gets the same filtering. Session text passes through valid_utf8 before it
 * is joined, so broken bytes in a name or a report do not reach the output.
 */
#include "runner/report/check_report.h"

#include <sstream>

#include "runner/report/report_text.h"

namespace runner {

namespace {

// The text with every line indented by `indent`; lines that carry an indent of their own (the
// continuation lines of a report) keep what they have beyond two blanks.
std::string indented(const std::string& text, const std::string& indent) {
    std::istringstream in(valid_utf8(text));
    std::string out, line;
    bool first = true;
    while (std::getline(in, line)) {
        // A second line "    x" under an indent of four blanks comes out with six: two of its own
        // are dropped. The first line keeps all it has.
        if (!first && line.starts_with("  ")) line.erase(0, 2);
        out += indent + line + '\n';
        first = false;
    }
    return out;
}

std::string event_lines(const std::vector<engine::TraceEvent>& events, const std::string& indent) {
    std::string out;
    for (const engine::TraceEvent& e : events) out += indent + valid_utf8(engine::format_trace_text(e)) + '\n';
    return out;
}

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string verdict_line(const SessionReport& report) {
    const SessionResult& r = report.result;
    std::string line = (r.passed() ? "PASS " : "FAIL ") + valid_utf8(report.name) + " (" +
                       std::to_string(r.expectations_held()) + " of " + std::to_string(r.expectations_total()) +
                       " expectations held";
    if (const int failed = r.failed_commands()) line += ", " + counted(failed, "command failed", "commands failed");
    return line + ")\n";
}

std::string step_text(const ExpectationResult& step, const OutputOptions& options) {
    // A notice gets past this test even when its passed flag is set. The empty string for a step
    // that held lets callers append the result unchecked.
    if (options.verbosity == Verbosity::Quiet || (step.passed && step.kind != StepKind::Notice)) return "";
    const std::string where = valid_utf8(step.file) + ":" + std::to_string(step.line) + ": " + valid_utf8(step.source);
    if (step.kind == StepKind::Notice) return "  NOTE " + where + ": " + valid_utf8(step.report) + '\n';
    // indented ends each line with a newline itself, so none is added after it, and an empty
    // report adds no line.
    std::string out = "  FAILED " + where + '\n' + indented(step.report, "    ");
    if (!step.state.empty()) out += "    state:\n" + indented(step.state, "      ");
    if (!step.recent.empty()) out += "    recent events:\n" + event_lines(step.recent, "      ");
    if (!step.shot.empty()) out += "    screenshot: " + valid_utf8(step.shot) + '\n';
    for (const std::string& file : options.report_files) out += "    report: " + valid_utf8(file) + '\n';
    if (options.verbosity == Verbosity::Verbose) {
        if (!step.tail.empty()) out += "    last trace events:\n" + event_lines(step.tail, "      ");
        if (!step.screen.empty()) {
            out += "    screen:\n";
            std::istringstream in(valid_utf8(step.screen));
            for (std::string line; std::getline(in, line);) out += "      " + line + '\n';
        }
    }
    return out;
}

std::string script_block(const SessionReport& report, const OutputOptions& options) {
    std::string out = verdict_line(report);
    // Quiet returns before the crash line too, so only the verdict line is left to tell of a
    // crash.
    if (options.verbosity == Verbosity::Quiet) return out;
    for (const ExpectationResult& step : report.result.expectations) out += step_text(step, options);
    if (report.result.crashed) out += "  CRASH " + valid_utf8(report.result.crash_report) + '\n';
    return out;
}

std::string check_summary(int passed, int failed) {
    return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed\n";
}

}  // namespace runner
