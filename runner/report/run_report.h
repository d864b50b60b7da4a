#pragma once
// The HTML report of a `check` or `play` run (`--report DIR`, docs/reports.md), filled from the
// runner's own results: each script's session as it kept it for the report (its steps, trace,
// results with their facts, film pictures and ad layer dumps, runner/session/step_records.h), and
// the run's options, seed, flavour, platform, build commit, start and wall time. The writer
// (html_report.h) is made before anything runs, so a folder it refuses stops the run first; each
// script is written when it is done; the page last.

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/report/html_report.h"
#include "runner/report/session_report.h"
#include "runner/session/session.h"

namespace runner {

// One script's data as the report's format has it (what HtmlReportWriter::add_script takes).
nlohmann::json script_report_data(const SessionReport& report);

// What a report says of the run besides its scripts.
struct RunFacts {
    std::string command;                 // "check" or "play"
    std::vector<std::string> arguments;  // the command line, word by word
    unsigned long long seed = 0;
    std::string flavor;
    std::string platform;
    std::optional<std::string> build_commit;
    std::chrono::system_clock::time_point started;
    double duration = 0;  // seconds of wall time
    nlohmann::json options = nlohmann::json::object();
};

nlohmann::json run_report_data(const RunFacts& run);

// A time as ISO 8601 in UTC, to the second: "2026-01-31T12:00:00Z".
std::string iso8601(std::chrono::system_clock::time_point t);

// The commit the program was built from (build_commit/build_commit.h); nullopt when not known.
std::optional<std::string> build_commit();

// The options a report lists of a session: frame rate, screen, film interval, report shots.
nlohmann::json session_report_options(const SessionOptions& session);

// "full", "small" or "off"; ReportShots of such a name, nullopt for any other.
const char* report_shots_name(ReportShots shots);
std::optional<ReportShots> report_shots_named(const std::string& name);

// A run's report as it goes: the writer made on DIR (throws std::runtime_error naming DIR when it
// cannot be made or holds another program's page), each script added when it is done, the run
// last. A script whose data the format refuses is written as crashed, saying why, so the report
// stays whole; a file that cannot be written is an error on `err`, and the report is then lost.
class RunReport {
public:
    RunReport(const std::filesystem::path& dir, RunFacts facts);

    const std::filesystem::path& dir() const { return m_writer.dir(); }
    // Where a session of the index-th script (from 1) keeps its pictures: `session`'s report
    // folder and pictures, the pictures an earlier report left there removed.
    void prepare(SessionOptions& session, std::size_t index) const;

    // False, with a line on `err`, when the script's file cannot be written.
    bool add(const SessionReport& report, std::ostream& err);
    // Writes the run and the page, with the run's wall time since the writer was made. False,
    // with a line on `err`, when they cannot be written.
    bool finish(std::ostream& err);

    bool failed() const { return m_failed; }

private:
    HtmlReportWriter m_writer;
    RunFacts m_facts;
    std::chrono::steady_clock::time_point m_clock;
    bool m_failed = false;
};

// What a run's SessionReport keeps once its script is in the report: its results and the tail
// of its trace, as without a report (the summary and the JUnit report need no more).
void forget_report_data(SessionReport& report, std::size_t trace_tail);

}  // namespace runner
