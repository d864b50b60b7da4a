#pragma once
// What `check` and `play` print of a script's result: its verdict line (PASS or FAIL with the
// count of expectations that held, and the commands that failed counted apart), each failure in
// a few lines, and the count of scripts that passed and failed.
//
// A failure shows what was expected and what was found, the state of the level or of the panels
// on the screen, the last events of the kinds that matter, and where its screenshot and the
// run's reports are; verbose output adds the last trace events of any kind and the whole screen.
// Quiet output is the verdict lines alone.

#include <string>
#include <vector>

#include "runner/report/session_report.h"

namespace runner {

struct OutputOptions {
    Verbosity verbosity = Verbosity::Normal;
    std::vector<std::string> report_files;  // the run's reports (the JUnit file), named by each failure
};

// "PASS a.session (5 of 5 expectations held)", "FAIL a.session (4 of 5 expectations held, 1
// command failed)", with the newline.
std::string verdict_line(const SessionReport& report);
// A failed step, or a notice, as its lines below the verdict ("  FAILED file:line: source" and
// what follows); "" for a step that held, and for every step in quiet output.
std::string step_text(const ExpectationResult& step, const OutputOptions& options);
// The verdict line, then each failure and notice and a crash.
std::string script_block(const SessionReport& report, const OutputOptions& options = {});
// "N passed, M failed".
std::string check_summary(int passed, int failed);

}  // namespace runner
