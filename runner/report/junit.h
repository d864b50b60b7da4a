#pragma once
// JUnit XML for `wreckfield check --junit FILE`: one test suite, one test case per session script.
// A failed expectation is a <failure> with its report (expected, found, the last trace events and
// the screen); a crash or a script error is an <error>. A script that did not pass carries the
// tail of its session's trace (the events the result kept) as <system-out>.

#include <iosfwd>
#include <string>
#include <vector>

#include "runner/report/session_report.h"

namespace runner {

std::string junit_xml(const std::vector<SessionReport>& sessions);

// Writes the report to `file`, the whole file or an error: false, with a line on `err` saying
// why, when it cannot be written.
bool write_junit(const std::string& file, const std::vector<SessionReport>& sessions, std::ostream& err);

}  // namespace runner
