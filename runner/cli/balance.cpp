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
    std::vector<std::vector<PlayRow>> parts;
    for (const std::string& file : files) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) throw BalanceError(file + ": no such file");
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) throw BalanceError(file + ": cannot be read");
        parts.push_back(read_csv(text.str(), file));
    }
    return merge_rows(std::move(parts), files);
}

std::vector<PlayRow> played(const BalanceOptions& options, const fs::path& assets, const Environment& getenv,
                            std::ostream& out, std::ostream& err) {
    const std::shared_ptr<const game::Content> content = game::load_content(assets);
    Sweep sweep;
    const int level_count = int(content->frontend.levels.size());
    const int vehicle_count = int(content->frontend.vehicles.size());
    sweep.levels = parse_number_list(options.levels.empty() ? "1-" + std::to_string(level_count) : options.levels,
                                     level_count, "--levels");
    sweep.vehicles =
        parse_number_list(options.vehicles.empty() ? "1-" + std::to_string(vehicle_count) : options.vehicles,
                          vehicle_count, "--vehicles");
    sweep.runs = options.runs;
    std::vector<Play> plays = plays_of(sweep);
    std::optional<Shard> shard = options.shard;
    if (!shard) {
        std::string error;
        shard = shard_from_environment(getenv, error);
        if (!error.empty()) throw BalanceError(error);
    }
    if (shard) {
        const std::size_t all = plays.size();
        plays = shard_plays(plays, shard->index, shard->count);
        out << "shard " << shard->index << " of " << shard->count << " (" << shard->source << "): " << plays.size()
            << " of the " << all << " plays; balance --merge of every shard's --csv file gives the run's tables\n\n";
    }
    RunOptions run;
    run.assets_folder = assets;
    run.goal = *goal_named(options.goal);
    run.jobs = options.jobs;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (terminal)
        run.progress = [&err](std::size_t done, std::size_t total) {
            err << "\rplayed " << done << " of " << total << std::flush;
        };
    const auto started = std::chrono::steady_clock::now();
    std::vector<PlayRow> rows = run_plays(plays, run);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char timing[96];
    std::snprintf(timing, sizeof timing, "%zu plays in %.1f s, %u at a time", rows.size(), seconds,
                  std::min<unsigned>(options.jobs, unsigned(std::max<std::size_t>(1, rows.size()))));
    err << (terminal ? "\r" : "") << timing << '\n';
    return rows;
}

}  // namespace

int run_balance(const BalanceOptions& options, const Environment& getenv, std::ostream& out, std::ostream& err) {
    if (!options.merge.empty() && !options.sweep_options.empty()) {
        err << "--merge reports the plays of its files, and " << join(options.sweep_options)
            << " says what to play: give one of the two\n";
        return 2;
    }
    // What cannot be written is found before anything runs.
    if (!options.csv_file.empty()) {
        std::error_code ec;
        if (fs::is_directory(options.csv_file, ec) ||
            !std::ofstream(options.csv_file, std::ios::binary | std::ios::app)) {
            err << "cannot write the CSV file " << options.csv_file.string() << '\n';
            return 2;
        }
    }
    if (!options.report_folder.empty()) {
        try {
            prepare_balance_report(options.report_folder);
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return 2;
        }
    }
    std::vector<PlayRow> rows;
    try {
        if (!options.merge.empty()) {
            rows = merged(options.merge);
        } else {
            const fs::path assets = assets_folder_or_default(options.assets_folder);
            if (!content_ready(assets, err)) return 2;
            rows = played(options, assets, getenv, out, err);
        }
    } catch (const PlayFailure& e) {
        err << e.what() << '\n';
        return 3;
    } catch (const BalanceError& e) {
        err << e.what() << '\n';
        return 2;
    }
    out << text_report(rows);
    try {
        if (!options.csv_file.empty()) {
            std::string csv = csv_header();
            for (const PlayRow& row : rows) csv += csv_line(row);
            write_report_file(options.csv_file, csv);
        }
        if (!options.report_folder.empty()) {
            write_balance_report(options.report_folder, rows, "wreckfield " + join(options.arguments));
        }
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace runner
