#pragma once
// What `check` prints: a block for each script, then the count of scripts that passed and failed.

#include <string>

#include "runner/report/session_report.h"

namespace runner {

// PASS or FAIL with the count of expectations that held, then each failure and a crash.
std::string script_block(const SessionReport& report);
// "N passed, M failed".
std::string check_summary(int passed, int failed);

}  // namespace runner
