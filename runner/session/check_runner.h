#pragma once
// `wreckfield check`: runs session scripts, each on a new phone (or all on the --data phone, one
// after the other), and reports each script and a summary. With more than one job, scripts run in
// parallel processes of their own; each script's lines are kept together and printed in the order
// the scripts were given, as soon as that script and all before it are done, so the output and
// the summary are those of a serial run, only sooner.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "runner/report/check_report.h"
#include "runner/report/session_report.h"
#include "runner/script/script.h"
#include "runner/session/child_messages.h"
#include "runner/session/session.h"

namespace runner {

struct CheckOptions {
    SessionOptions session;             // its data folder and format are set per script
    std::filesystem::path data_folder;  // empty: a new phone for each script
    bool fresh = false;                 // with data_folder: empty it first (each time)
    unsigned jobs = 1;                  // scripts at once; 1 with a data folder
    OutputOptions output;               // how much each script's block says
    bool exit_first = false;            // stop at the first script that does not pass
    // Called with each script's report in script order, before the run keeps it (the HTML report
    // writes it then, and may leave only what the run's summary and JUnit report need).
    std::function<void(SessionReport&)> each_report;
};

struct CheckRun {
    // In script order, every script (those not run too); each result's trace is its tail, or all
    // of it with an HTML report.
    std::vector<SessionReport> reports;
    int passed = 0;
    int failed = 0;
    int not_run = 0;  // after a script that did not pass, with exit_first
    bool crashed = false;
    bool stopped = false;  // the data folder could not be prepared: the run stopped there
    int status = 0;        // the exit status: 0 all passed, 1 a failure, 3 a crash, or the data folder's
};

// The trace events a report keeps of a session: the last ones, for the JUnit report.
constexpr std::size_t kReportTraceTail = 40;

// A script's report as its process sends it to the check that started it: the messages of the
// launches' pipe (runner/session/child_messages.h), the tail of its trace (all of it with an HTML
// report) first, then what the HTML report keeps, its results, and its end last.
std::string encode_report(const SessionReport& report);

// Gathers a script's report from the bytes its process sent, as they arrive. A malformed frame, a
// message after the end, or one that only a launch sends is an error, and nothing more is read.
class ScriptReportReader {
public:
    void feed(std::string_view bytes);
    // The end has come and no frame is left half read.
    bool complete() const { return m_ended && m_error.empty() && m_reader.pending() == 0; }
    const std::string& error() const { return m_error; }
    SessionReport take() { return std::move(m_report); }

private:
    MessageReader m_reader;
    SessionReport m_report;
    bool m_ended = false;
    std::string m_error;
};

// Runs the scripts; each script's block goes to `out` in script order, then the summary line.
// A data folder that cannot be prepared stops the run (its message on `err`, its status in the
// result).
CheckRun run_checks(const std::vector<Script>& scripts, const CheckOptions& options, std::ostream& out,
                    std::ostream& err);

// The number of processors, for the default number of jobs.
unsigned processor_count();

}  // namespace runner
