// `wreckfield balance`: the sweep played by the autopilot (or the CSV files of its shards merged),
// its tables printed, its plays written as CSV and its HTML report with charts.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "game/build/content.h"
#include "runner/balance/balance_report.h"
#include "runner/balance/balance_table.h"
#include "runner/balance/run_plays.h"
#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/report/html_report.h"

namespace runner {

namespace {

namespace fs = std::filesystem;
using namespace runner::balance;

std::string join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The rows of the CSV files of a merge.
std::vector<PlayRow> merged(const std::vector<std::string>& files) {
    // Parts are kept in the order of `files`, because merge_rows finds the name of part f at
    // names[f].
    std::vector<std::vector<PlayRow>> parts;
    for (const std::string& file : files) {
        // With an error code the test answers false instead of throwing, so an unreachable path
        // and a folder are both refused here as BalanceError, which run_balance turns into status
        // 2.
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) throw BalanceError(file + ": no such file");
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened has failed without reaching its end. An empty one passes
        // and is refused by read_csv for want of a header.
        if (!in && !in.eof()) throw BalanceError(file + ": cannot be read");
        parts.push_back(read_csv(text.str(), file));
    }
    return merge_rows(std::move(parts), files);
}

// The plays of the sweep the options ask for, a shard's when one is asked for (said on `out`).
struct ChosenPlays {
    std::vector<Play> plays;
    bool shard = false;
};

ChosenPlays chosen_plays(const BalanceOptions& options, const fs::path& assets, const Environment& getenv,
                         std::ostream& out) {
    const std::shared_ptr<const game::Content> content = game::load_content(assets);
    Sweep sweep;
    const int level_count = int(content->frontend.levels.size());
    const int vehicle_count = int(content->frontend.vehicles.size());
    // With no option given the list is the full range, such as "1-12". Content without levels
    // makes it "1-0", which parse_number_list refuses, so an empty sweep is never started.
    sweep.levels = parse_number_list(options.levels.empty() ? "1-" + std::to_string(level_count) : options.levels,
                                     level_count, "--levels");
    sweep.vehicles =
        parse_number_list(options.vehicles.empty() ? "1-" + std::to_string(vehicle_count) : options.vehicles,
                          vehicle_count, "--vehicles");
    sweep.runs = options.runs;
    ChosenPlays chosen{plays_of(sweep), false};
    std::optional<Shard> shard = options.shard;
    // A shard given as an option wins; the environment is asked only without one, and a message it
    // leaves in `error` stops the run before any play.
    if (!shard) {
        std::string error;
        shard = shard_from_environment(getenv, error);
        if (!error.empty()) throw BalanceError(error);
    }
    if (shard) {
        const std::size_t all = chosen.plays.size();
        // The cut is made on the full list, so the shards fit together only when each is run with
        // the same levels, vehicles and number of runs.
        chosen.plays = shard_plays(chosen.plays, shard->index, shard->count);
        chosen.shard = true;
        out << "shard " << shard->index << " of " << shard->count << " (" << shard->source
            << "): " << chosen.plays.size() << " of the " << all
            << " plays; balance --merge of every shard's --csv file gives the run's tables\n\n";
    }
    return chosen;
}

std::vector<PlayRow> played(const BalanceOptions& options, const fs::path& assets, const std::vector<Play>& plays,
                            std::ostream& err) {
    RunOptions run;
    run.assets_folder = assets;
    // The name must be one goal_named knows, as the optional is dereferenced unchecked.
    run.goal = *goal_named(options.goal);
    run.jobs = options.jobs;
    // Progress redraws one line with a carriage return, which only works on a terminal; elsewhere
    // the callback stays empty and just the timing line is written.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (terminal)
        run.progress = [&err](std::size_t done, std::size_t total) {
            err << "\rplayed " << done << " of " << total << std::flush;
        };
    const auto started = std::chrono::steady_clock::now();
    std::vector<PlayRow> rows = run_plays(plays, run);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char timing[96];
    // No more jobs than plays can be busy, so 8 jobs with 3 plays read "3 at a time"; the inner
    // max keeps it at 1 when there are no rows. On a terminal this text is longer than the
    // progress line and covers it.
    std::snprintf(timing, sizeof timing, "%zu plays in %.1f s, %u at a time", rows.size(), seconds,
                  std::min<unsigned>(options.jobs, unsigned(std::max<std::size_t>(1, rows.size()))));
    err << (terminal ? "\r" : "") << timing << '\n';
    return rows;
}

// Whether the CSV file can be written, asked before anything runs and leaving nothing behind: a
// file made and removed again in its folder. "" when it can, else why not.
std::string csv_problem(const fs::path& file) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a symbolic link at this path is refused
    // even when it leads to a regular file.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return "it is there and is not a file";
    // A bare name such as plays.csv has no parent path, and stands for the current folder.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " is not there";
    std::string probe = (folder / ".wreckfield-csv-XXXXXX").string();
    // mkstemp writes the name it chose over the six X's, so `probe` must be modifiable and
    // afterwards holds the path to unlink.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

}  // namespace

// Returns 0 when all was written, 2 for bad options or input and for output that cannot be
// written, and 3 when a play fails or the run stops on another error.
int run_balance(const BalanceOptions& options, const Environment& getenv, std::ostream& out, std::ostream& err) {
    if (!options.merge.empty() && !options.sweep_options.empty()) {
        err << "--merge reports the plays of its files, and " << join(options.sweep_options)
            << " says what to play: give one of the two\n";
        return 2;
    }
    // What cannot be written is found before anything runs; nothing is made until the run starts.
    if (!options.csv_file.empty()) {
        if (const std::string why = csv_problem(options.csv_file); !why.empty()) {
            err << "cannot write the CSV file " << options.csv_file.string() << ": " << why << '\n';
            return 2;
        }
    }
    std::vector<PlayRow> rows;
    bool shard = false;
    try {
        ChosenPlays chosen;
        fs::path assets;
        if (!options.merge.empty()) {
            rows = merged(options.merge);
        } else {
            assets = assets_folder_or_default(options.assets_folder);
            if (!content_ready(assets, err)) return 2;
            chosen = chosen_plays(options, assets, getenv, out);
            shard = chosen.shard;
        }
        if (!options.report_folder.empty()) {
            // Caught here so that a report folder that cannot be prepared gives 2; the outer
            // handler would call it a stopped run and give 3. It comes before the plays, so a bad
            // folder costs no playing time.
            try {
                prepare_balance_report(options.report_folder);
            } catch (const std::exception& e) {
                err << e.what() << '\n';
                return 2;
            }
        }
        // Last in the block, after the options, the content and the output places have been
        // checked. A merge already has its rows.
        if (options.merge.empty()) rows = played(options, assets, chosen.plays, err);
    } catch (const PlayFailure& e) {
        err << e.what() << '\n';
        return 3;
    } catch (const BalanceError& e) {
        err << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        err << "balance stopped: " << e.what() << '\n';
        return 3;
    }
    // The plays first, so that nothing after them can lose them.
    int status = 0;
    if (!options.csv_file.empty()) {
        try {
            std::string csv = csv_header();
            for (const PlayRow& row : rows) csv += csv_line(row);
            write_report_file(options.csv_file, csv);
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            // Noted rather than returned, so the tables and the report still come out and the
            // plays' results are not lost with the file.
            status = 2;
        }
    }
    try {
        const BalanceTables tables = balance_tables(rows, shard);
        // Printed before the HTML report is written, so a failure there leaves the tables on the
        // output.
        out << text_report(rows, tables);
        if (!options.report_folder.empty())
            write_balance_report(options.report_folder, rows, tables, "wreckfield " + join(options.arguments));
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 2;
    }
    return status;
}

}  // namespace runner
