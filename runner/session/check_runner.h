#pragma once
// `wreckfield check`: runs session scripts, each on a new phone (or all on the --data phone, one
// after the other), and reports each script and a summary. With more than one job, scripts run in
// parallel processes of their own; each script's lines are kept together and printed in the order
// the scripts were given, as soon as that script and all before it are done, so the output and
// the summary are those of a serial run, only sooner.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "runner/report/junit.h"
#include "runner/script/script.h"
#include "runner/session/session.h"

namespace runner {

struct CheckOptions {
    SessionOptions session;             // its data folder and format are set per script
    std::filesystem::path data_folder;  // empty: a new phone for each script
    bool fresh = false;                 // with data_folder: empty it first (each time)
    unsigned jobs = 1;                  // scripts at once; 1 with a data folder
};

struct CheckRun {
    std::vector<SessionReport> reports;  // in script order; each result's trace is its tail
    int passed = 0;
    int failed = 0;
    bool crashed = false;
    bool stopped = false;  // the data folder could not be prepared: the run stopped there
    int status = 0;        // the exit status: 0 all passed, 1 a failure, 3 a crash, or the data folder's
};

// The trace events a report keeps of a session: the last ones, for the JUnit report.
constexpr std::size_t kReportTraceTail = 40;

// The lines `check` prints for one script: PASS or FAIL with the count of expectations that held,
// then each failure and a crash.
std::string script_block(const SessionReport& report);

// Runs the scripts; each script's block goes to `out` in script order, then the summary line.
// A data folder that cannot be prepared stops the run (its message on `err`, its status in the
// result).
CheckRun run_checks(const std::vector<Script>& scripts, const CheckOptions& options, std::ostream& out,
                    std::ostream& err);

// The number of processors, for the default number of jobs.
unsigned processor_count();

}  // namespace runner
