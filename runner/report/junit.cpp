/*
 * Writes the sessions of a run as a JUnit XML test suite. junit_xml goes over the sessions twice,
 * first for the totals that the opening tag needs, then for a test case each. Both passes test for
 * not run, script error and crash in that order, and must keep doing so for the totals to match
 * the elements. The text of failed steps comes from step_text of the check report. junit_writable
 * tries the path without touching an existing report's content, and write_junit replaces that
 * content.
 */
#include "runner/report/junit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "runner/report/check_report.h"
#include "runner/report/report_text.h"

namespace runner {

namespace {
std::string seconds_text(double seconds) {
    char text[32];
    // Three decimals, rounded: 1.23456 gives "1.235".
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// ISO 8601 in UTC, to the second, as JUnit readers take it: 2026-01-01T12:00:00.
std::string timestamp(double since_epoch) {
    // The cast drops the fraction of a second. gmtime_r then fills the local tm in UTC, with no
    // shared buffer.
    const std::time_t t = std::time_t(since_epoch);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

// The failed steps of a session, each in full, for a <failure> or <error> text.
std::string failed_steps(const SessionReport& s, std::size_t& count, const ExpectationResult*& first) {
    // report_files stays empty here, so the steps carry no "report:" lines; Verbose adds the last
    // trace events and the screen.
    OutputOptions full;
    full.verbosity = Verbosity::Verbose;
    std::string text;
    count = 0;
    first = nullptr;
    for (const ExpectationResult& step : s.result.expectations) {
        if (step.passed) continue;
        // Points into the session's own expectations, so it is valid only as long as the session
        // is; null means that no step failed.
        if (!first) first = &step;
        ++count;
        text += step_text(step, full);
    }
    return text;
}

std::string where(const ExpectationResult& step) {
    return step.file + ":" + std::to_string(step.line) + ": " + step.source;
}

}  // namespace

std::string junit_xml(const std::vector<SessionReport>& sessions, const JunitRun& run) {
    int failures = 0, errors = 0, skipped = 0;
    for (const auto& s : sessions) {
        // A session counts once, under the first case that fits: one that crashed after two failed
        // expectations is one error and no failure.
        if (!s.not_run.empty())
            ++skipped;
        else if (!s.script_error.empty() || s.result.crashed)
            ++errors;
        else if (!s.result.passed())
            ++failures;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuite name=\"wreckfield sessions\" tests=\"" + std::to_string(sessions.size()) + "\" failures=\"" +
           std::to_string(failures) + "\" errors=\"" + std::to_string(errors) + "\" skipped=\"" +
           std::to_string(skipped) + "\" time=\"" + seconds_text(run.seconds) + "\" timestamp=\"" +
           timestamp(run.started) + "\">\n";
    for (const auto& s : sessions) {
        xml += "  <testcase classname=\"sessions\" name=\"" + markup_text(s.name) + "\" time=\"" +
               seconds_text(s.wall_seconds) + "\">\n";
        std::size_t count = 0;
        const ExpectationResult* first = nullptr;
        const std::string steps = failed_steps(s, count, first);
        // The first failed step is named by the message itself, so this counts the others: two
        // failures give " (and 1 more failed step)", three give " (and 2 more failed steps)".
        const std::string more =
            count > 1 ? " (and " + std::to_string(count - 1) + " more failed step" + (count > 2 ? "s" : "") + ")" : "";
        if (!s.not_run.empty()) {
            xml += "    <skipped message=\"" + markup_text(s.not_run) + "\"/>\n";
        } else if (!s.script_error.empty()) {
            xml += "    <error message=\"script error: " + markup_text(s.script_error) + "\">" +
                   markup_text(s.script_error) + "</error>\n";
        } else if (s.result.crashed) {
            // The crash report comes first in the body and the steps that had failed by then
            // follow; the message attribute holds only the report and the count.
            std::string text = s.result.crash_report;
            if (!steps.empty()) text += "\n\nfailed before the crash:\n" + steps;
            xml += "    <error message=\"launch crashed: " + markup_text(s.result.crash_report) + more + "\">" +
                   markup_text(text) + "</error>\n";
        } else if (first) {
            xml += "    <failure message=\"" + markup_text(where(*first) + more) + "\">" + markup_text(steps) +
                   "</failure>\n";
        }
        // A crashed session gets its trace too if passed() is false; skipped sessions and those
        // with a script error do not.
        if (s.not_run.empty() && s.script_error.empty() && !s.result.passed() && !s.result.trace.empty()) {
            std::string tail = "the last " + std::to_string(s.result.trace.size()) + " trace events of the session:\n";
            for (const auto& e : s.result.trace) tail += engine::format_trace_text(e) + "\n";
            xml += "    <system-out>" + markup_text(tail) + "</system-out>\n";
        }
        xml += "  </testcase>\n";
    }
    xml += "</testsuite>\n";
    return xml;
}

bool junit_writable(const std::string& file, std::ostream& err) {
    // A bare name such as "out.xml" has an empty parent path; made absolute, its parent is the
    // working directory.
    const std::filesystem::path parent = std::filesystem::absolute(file).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
        err << "cannot write the JUnit report " << file << ": cannot make " << parent.string() << ": " << ec.message()
            << '\n';
        return false;
    }
    // Append mode opens the file for writing without cutting it, so an earlier report survives the
    // test. A missing file is created empty.
    if (!std::ofstream(file, std::ios::binary | std::ios::app)) {
        err << "cannot write the JUnit report " << file << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

bool write_junit(const std::string& file, const std::vector<SessionReport>& sessions, std::ostream& err,
                 const JunitRun& run) {
    std::error_code ec;
    // The error is not looked at here: without the folder the open below fails, and the test after
    // close reports it.
    std::filesystem::create_directories(std::filesystem::absolute(file).parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << junit_xml(sessions, run);
    // Closed before the test so that a failure while flushing counts as well.
    out.close();
    if (!out) {
        err << "cannot write the JUnit report " << file << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

}  // namespace runner
