#pragma once
// The subcommands of `wreckfield`, each a function of its options (parsed and checked by the
// command line, runner/cli/command_line.h) and the streams it prints to; each returns the
// program's exit status:
//   0 every expectation held, 1 one failed (or a command), 2 a usage, script or content error
//   (nothing ran), 3 a launch crashed, other statuses for a data folder that cannot be used.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "runner/cli/shard.h"
#include "runner/report/trace_output.h"
#include "runner/session/session.h"

namespace runner {

// What the subcommands that launch the game share: the phone and the session's options.
struct PhoneOptions {
    std::filesystem::path data_folder;   // empty: the default phone (play, dump) or a new one per script (check)
    bool fresh = false;                  // empty the data folder first
    SessionOptions session;              // flavour, platform, seed, frame rate, screen, film, passphrase file
    std::filesystem::path shots_folder;  // --shots: made before anything runs; empty: none
    // --privacy-passphrase-file: read once, before anything runs, into the session's options.
    std::filesystem::path privacy_passphrase_file;
};

// The HTML report of a run (runner/report/run_report.h), when asked for.
struct ReportOptions {
    std::filesystem::path folder;        // --report DIR; empty: none, and nothing of it is kept
    std::vector<std::string> arguments;  // the command line, for the report's run
};

struct PlayOptions {
    PhoneOptions phone;
    std::filesystem::path script;  // empty: the flavour's built-in session
    TraceFormat trace = TraceFormat::Text;
    Verbosity verbosity = Verbosity::Normal;  // -q: the verdict lines alone; -v: failures in full
    ReportOptions report;
};

struct CheckCommandOptions {
    PhoneOptions phone;
    std::vector<std::string> scripts;
    std::filesystem::path junit_file;  // empty: no JUnit report
    ReportOptions report;
    unsigned jobs = 1;
    bool jobs_given = false;     // -j was on the command line
    std::optional<Shard> shard;  // --shard; without it the environment may give one
    Verbosity verbosity = Verbosity::Normal;
    std::string keyword;       // -k EXPR: the scripts whose paths it selects (runner/cli/selection.h)
    bool exit_first = false;   // -x: stop at the first script that does not pass
    bool last_failed = false;  // --last-failed: the scripts that failed in the last run in this folder
};

struct DumpOptions {
    PhoneOptions phone;
    bool ads = false;  // the ad layer's state in place of the screen
};

struct LintOptions {
    std::filesystem::path assets_folder;  // the build's when empty
};

struct BalanceOptions {
    std::filesystem::path assets_folder;  // the build's when empty
    std::string levels;                   // a number list ("1-3,5"); empty: every level
    std::string vehicles;                 // empty: every vehicle of the content
    int runs = 20;                        // seeds 1..runs
    unsigned jobs = 1;
    std::optional<Shard> shard;              // --shard; without it the environment may give one
    std::string goal = "both";               // the autopilot's: checkpoints, ram or both
    std::filesystem::path csv_file;          // the rows of the plays; empty: none
    std::filesystem::path report_folder;     // the HTML report with its charts; empty: none
    std::vector<std::string> merge;          // CSV files of shards to make one run of, in place of playing
    std::vector<std::string> sweep_options;  // the sweep's options given, which a merge refuses
    std::vector<std::string> arguments;      // the command line, word by word, for the report
};

struct InspectCommandOptions {
    PhoneOptions phone;
    int port = 0;  // 0: any free port
};

// `play [SCRIPT]`: runs the script (the built-in first session when none is named), prints its
// trace, and with the text trace the summary; with --report writes the HTML report of it.
int play(const PlayOptions& options, std::ostream& out, std::ostream& err);
// `check SCRIPT...`: runs the scripts, each on a new phone unless --data names one, prints a block
// for each and a summary, and writes the JUnit and HTML reports. `getenv` gives the CI's shard
// variables.
int check(const CheckCommandOptions& options, const Environment& getenv, std::ostream& out, std::ostream& err);
// `dump [ads]`: launches, runs a frame (two for the ad layer) and prints the screen or the ad layer.
int dump(const DumpOptions& options, std::ostream& out, std::ostream& err);
// `inspect`: the live inspector and recorder (runner/inspect/): serves its page on 127.0.0.1 until
// Ctrl-C or the page stops it, then ends the launch normally.
int inspect(const InspectCommandOptions& options, std::ostream& out, std::ostream& err);
// `commands`: the script language, each command and expectation with its synopsis.
int list_language(std::ostream& out);
// `lint`: the strict check of the content alone: every problem on `out`; 0 when there is none, 2
// otherwise.
int lint(const LintOptions& options, std::ostream& out, std::ostream& err);
// `balance`: plays the sweep by the autopilot (or merges the CSV files of its shards) and prints
// the tables; 0 done, 2 a usage or content error, 3 a play crashed.
int run_balance(const BalanceOptions& options, const Environment& getenv, std::ostream& out, std::ostream& err);

}  // namespace runner
