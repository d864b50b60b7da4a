#include "runner/report/junit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>

#include "runner/report/report_text.h"

namespace runner {

std::string junit_xml(const std::vector<SessionReport>& sessions) {
    int failures = 0, errors = 0;
    for (const auto& s : sessions) {
        if (!s.script_error.empty() || s.result.crashed)
            ++errors;
        else if (!s.result.passed())
            ++failures;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuite name=\"wreckfield sessions\" tests=\"" + std::to_string(sessions.size()) + "\" failures=\"" +
           std::to_string(failures) + "\" errors=\"" + std::to_string(errors) + "\">\n";
    for (const auto& s : sessions) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", s.wall_seconds);
        xml += "  <testcase classname=\"sessions\" name=\"" + markup_text(s.name) + "\" time=\"" + time + "\">\n";
        if (!s.script_error.empty()) {
            xml += "    <error message=\"script error\">" + markup_text(s.script_error) + "</error>\n";
        } else if (s.result.crashed) {
            xml += "    <error message=\"launch crashed\">" + markup_text(s.result.crash_report) + "</error>\n";
        } else {
            for (const auto& e : s.result.expectations)
                if (!e.passed)
                    xml += "    <failure message=\"" +
                           markup_text(e.file + ":" + std::to_string(e.line) + ": " + e.source) + "\">" +
                           markup_text(e.report) + "</failure>\n";
        }
        if (s.script_error.empty() && !s.result.passed() && !s.result.trace.empty()) {
            std::string tail = "the last " + std::to_string(s.result.trace.size()) + " trace events of the session:\n";
            for (const auto& e : s.result.trace) tail += engine::format_trace_text(e) + "\n";
            xml += "    <system-out>" + markup_text(tail) + "</system-out>\n";
        }
        xml += "  </testcase>\n";
    }
    xml += "</testsuite>\n";
    return xml;
}

bool write_junit(const std::string& file, const std::vector<SessionReport>& sessions, std::ostream& err) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << junit_xml(sessions);
    out.close();
    if (!out) {
        err << "cannot write the JUnit report " << file << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

}  // namespace runner
