#pragma once
// JUnit XML for `wreckfield check --junit FILE`: one test suite with its time and timestamp, one
// test case per script of the run. A script that did not pass has one <failure> (or, for a crash
// or a script error, one <error>) whose message names the first failed step and how many more
// there are, and whose text gives every failed step in full (expected, found, the state, the
// trace around it, the screen); a script that did not run is <skipped> with the reason. A script
// that did not pass carries the tail of its session's trace (the events the result kept) as
// <system-out>.

#include <iosfwd>
#include <string>
#include <vector>

#include "runner/report/session_report.h"

namespace runner {

// The run as a whole: when it started (seconds since the epoch, UTC) and its wall time.
struct JunitRun {
    double started = 0;
    double seconds = 0;
};

std::string junit_xml(const std::vector<SessionReport>& sessions, const JunitRun& run = {});

// Writes the report to `file`, making its folder when missing; the whole file or an error: false,
// with a line on `err` saying why, when it cannot be written.
bool write_junit(const std::string& file, const std::vector<SessionReport>& sessions, std::ostream& err,
                 const JunitRun& run = {});

// Makes the folder of `file` and checks that the file can be written, before anything runs; false
// with a line on `err` saying why when it cannot.
bool junit_writable(const std::string& file, std::ostream& err);

}  // namespace runner
