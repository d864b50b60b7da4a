#include "runner/report/check_report.h"

#include <sstream>

#include "runner/report/report_text.h"

namespace runner {

std::string script_block(const SessionReport& report) {
    std::ostringstream out;
    int ok = 0, bad = 0;
    for (const auto& e : report.result.expectations) (e.passed ? ok : bad)++;
    out << (report.result.passed() ? "PASS " : "FAIL ") << report.name << " (" << ok << " of " << ok + bad
        << " expectations held)\n";
    for (const auto& e : report.result.expectations)
        if (!e.passed)
            out << "  FAILED " << valid_utf8(e.file) << ":" << e.line << ": " << valid_utf8(e.source) << "\n  "
                << valid_utf8(e.report) << '\n';
    if (report.result.crashed) out << "  CRASH " << valid_utf8(report.result.crash_report) << '\n';
    return out.str();
}

std::string check_summary(int passed, int failed) {
    return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed\n";
}

}  // namespace runner
