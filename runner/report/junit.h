#pragma once
// JUnit XML for `wreckfield check --junit FILE`: one test suite, one test case per session script.
// A failed expectation is a <failure> with its report (expected, found, the last trace events and
// the screen); a crash or a script error is an <error>. A script that did not pass carries the
// tail of its session's trace (the events the result kept) as <system-out>.

#include <string>
#include <vector>

#include "runner/session/session.h"

namespace runner {

struct SessionReport {
    std::string name;
    SessionResult result;
    std::string script_error;  // set when the script did not parse
    double wall_seconds = 0;
};

std::string junit_xml(const std::vector<SessionReport>& sessions);

}  // namespace runner
