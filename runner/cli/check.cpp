// `wreckfield check SCRIPT...`: every script is read and checked before anything runs, those of
// other shards and those -k or --last-failed leave out too; then the selected scripts of this
// shard run and are reported.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "runner/cli/phone.h"
#include "runner/cli/selection.h"
#include "runner/cli/subcommands.h"
#include "runner/report/junit.h"
#include "runner/report/run_report.h"
#include "runner/session/check_runner.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The report's facts of this check run: its options beside the session's.
RunFacts check_facts(const CheckCommandOptions& options, const PhoneOptions& phone) {
    // Built before any script is read, so the facts describe what was asked for and hold nothing
    // of how the run went. The caller passes them straight to the RunReport constructor.
    RunFacts facts;
    facts.command = "check";
    facts.arguments = options.report.arguments;
    facts.seed = phone.session.seed;
    facts.flavor = game::flavor_name(phone.session.flavor);
    facts.platform = engine::platform_kind_name(phone.session.platform);
    facts.build_commit = build_commit();
    facts.started = std::chrono::system_clock::now();
    facts.options = session_report_options(phone.session);
    // With a data folder the scripts share one phone and run one after the other, so the count is
    // 1 whatever -j says; without one, a count of 0 is raised to 1. check sets check_options.jobs
    // by the same rule, and the two must stay alike for the report to give the count the run used.
    facts.options["jobs"] = phone.data_folder.empty() ? std::max(1u, options.jobs) : 1u;
    // A path that was not given becomes JSON null, not an empty string. Both branches name the
    // json type because the conditional needs one common type.
    const auto path = [](const fs::path& p) {
        return p.empty() ? nlohmann::json(nullptr) : nlohmann::json(p.string());
    };
    facts.options["data"] = path(phone.data_folder);
    facts.options["fresh"] = phone.fresh;
    facts.options["junit"] = path(options.junit_file);
    facts.options["shots"] = path(phone.shots_folder);
    facts.options["film"] = path(phone.session.film_file);
    // Written as it is typed: index 2 of count 5 gives "2/5".
    facts.options["shard"] =
        options.shard
            ? nlohmann::json(std::to_string(options.shard->index) + "/" + std::to_string(options.shard->count))
            : nlohmann::json(nullptr);
    return facts;
}

// Fractional seconds on the system clock. check takes one value at its start and a second when it
// writes JUnit, and their difference is the run's duration.
double now_since_epoch() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The indices of `files` that --last-failed keeps: those the state file lists, or all when it
// lists none of them.
std::vector<std::size_t> last_failed_of(const std::vector<std::string>& files, bool& none_listed) {
    const std::vector<std::string> listed = read_last_failed(last_failed_file());
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < files.size(); ++i)
        for (const std::string& l : listed)
            if (same_script(files[i], l)) {
                // Stops at the first listed name that matches, so a file matched by two entries is
                // kept once. The outer loop keeps the indices rising, in the order of `files`.
                kept.push_back(i);
                break;
            }
    // With files a, b, c and only b listed, the result is {1} and the flag is false; with none of
    // them listed it is {0, 1, 2} and the flag is true, which the caller uses to word its message.
    none_listed = kept.empty();
    if (none_listed)
        for (std::size_t i = 0; i < files.size(); ++i) kept.push_back(i);
    return kept;
}

// Sorts the reports into scripts that ran and scripts that failed, and hands both lists to
// write_last_failed. Failing to write them is only a warning and does not change the exit status.
void remember_failures(const std::vector<SessionReport>& reports, std::ostream& err) {
    std::vector<std::string> ran, failed;
    for (const SessionReport& r : reports) {
        // A script that did not run has neither passed nor failed, so it goes into neither list.
        if (!r.not_run.empty()) continue;
        ran.push_back(r.name);
        if (!r.script_error.empty() || !r.result.passed()) failed.push_back(r.name);
    }
    std::string error;
    if (!write_last_failed(last_failed_file(), ran, failed, error))
        err << "warning: the failures of this run are not kept for --last-failed: " << error << '\n';
}

}  // namespace

// Returns 2 when the run is refused before it starts or when a report cannot be written, and
// otherwise the status run_checks gives. The refusals come in order: content, session inputs,
// report folder, JUnit file, options that clash, keyword, shard, then the scripts themselves.
int check(const CheckCommandOptions& options, const Environment& getenv, std::ostream& out, std::ostream& err) {
    const double started = now_since_epoch();
    // A copy, because `options` is const and the steps below fill in the report folder and the
    // folder for failures' shots.
    PhoneOptions phone = options.phone;
    if (!content_ready(phone.session.assets_folder, err)) return 2;
    if (!prepare_session_inputs(phone, err)) return 2;
    // The report's folder is refused before anything runs when it is not a report's.
    std::optional<RunReport> report;
    if (!options.report.folder.empty()) {
        try {
            report.emplace(options.report.folder, check_facts(options, phone));
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return 2;
        }
        // Must be set before phone.session is copied into check_options below, or the run would
        // not know the report's folder.
        phone.session.report_folder = report->dir();
    }
    // Where the report is, once written.
    const auto finish_report = [&]() {
        // Having no report to write counts as success, so callers need not ask whether one was
        // wanted. The path is printed only after finish has succeeded.
        if (!report) return true;
        if (!report->finish(err)) return false;
        if (options.verbosity != Verbosity::Quiet) out << "report: " << (report->dir() / "index.html").string() << '\n';
        return true;
    };
    const std::string junit_file = options.junit_file.string();
    // A report that cannot be written, and a run that cannot be shared out, are found before
    // anything runs.
    if (!junit_file.empty() && !junit_writable(junit_file, err)) return 2;
    // jobs_given tells a typed -j from the default, which is the number of processors; without it,
    // --data alone would be refused on any machine with several. A typed -j 1 agrees with --data
    // and passes.
    if (!phone.data_folder.empty() && options.jobs_given && options.jobs > 1) {
        err << "-j runs each script on a new phone of its own, and --data gives them all one phone, one after the "
               "other; give one of the two\n";
        return 2;
    }
    std::optional<KeywordExpression> keyword;
    if (!options.keyword.empty()) {
        try {
            keyword.emplace(options.keyword);
        } catch (const std::invalid_argument& e) {
            err << e.what() << '\n';
            return 2;
        }
    }
    // A shard from the command line wins, and the environment is read only without one. The error
    // text is what marks a failure: an empty shard with no error means that all scripts are this
    // run's.
    std::optional<Shard> shard = options.shard;
    if (!shard) {
        std::string shard_error;
        shard = shard_from_environment(getenv, shard_error);
        if (!shard_error.empty()) {
            err << shard_error << '\n';
            return 2;
        }
    }
    // Every script is read; a script error in any of them stops the run before anything runs,
    // and the report lists every script.
    std::vector<Script> scripts;
    // One entry per script in the order given, used only if some script turns out broken.
    std::vector<SessionReport> errors;
    bool broken = false;
    for (const std::string& file : options.scripts) {
        std::string error;
        std::optional<Script> script =
            checked_script([&file] { return load_script(file); }, phone.session, err, &error);
        SessionReport r;
        r.name = file;
        if (script) {
            scripts.push_back(std::move(*script));
            // Written before it is known whether another script is broken. If none is, `errors` is
            // dropped and this text is never reported.
            r.not_run = "not run: another script of the run has a script error";
        } else {
            broken = true;
            scripts.emplace_back().file = file;
            r.script_error = error;
        }
        errors.push_back(std::move(r));
    }
    if (broken) {
        // The status is 2 already, so the result of writing JUnit is not looked at.
        if (!junit_file.empty()) write_junit(junit_file, errors, err, {started, now_since_epoch() - started});
        if (report) {
            // After the first add that fails no further one is tried, and the report is then not
            // finished.
            bool added = true;
            for (const SessionReport& r : errors)
                if (!r.script_error.empty()) added = added && report->add(r, err);
            if (added) finish_report();
        }
        remember_failures(errors, err);
        return 2;
    }

    // Which scripts run: the shard's share of all, then those -k and --last-failed select.
    std::vector<std::size_t> chosen;
    // Indices into `scripts` and options.scripts, which run parallel. Each filter below replaces
    // this list with a narrower one or, for --last-failed with nothing listed, the same one.
    for (std::size_t i = 0; i < scripts.size(); ++i) chosen.push_back(i);
    std::string said;
    if (shard) {
        // Opening for append creates the file if it is absent and keeps what it may hold; nothing
        // is written to it.
        if (const char* status_file = getenv("TEST_SHARD_STATUS_FILE"); status_file && *status_file)
            std::ofstream(status_file, std::ios::app);  // tells the test runner that sharding is understood
        // The share is taken from all scripts, before the other filters, so a different -k does
        // not move a script to another shard.
        chosen = shard_scripts(options.scripts, *shard);
        said += "shard " + std::to_string(shard->index) + " of " + std::to_string(shard->count) + " (" + shard->source +
                "): " + std::to_string(chosen.size()) + " of " + std::to_string(scripts.size()) + " scripts\n";
    }
    if (options.last_failed) {
        std::vector<std::string> files;
        for (std::size_t i : chosen) files.push_back(options.scripts[i]);
        bool none_listed = false;
        std::vector<std::size_t> kept;
        // last_failed_of answers with positions in `files`, not in `scripts`, so each is mapped
        // back through `chosen`: with chosen {1, 4, 7}, position 2 means script 7.
        for (std::size_t k : last_failed_of(files, none_listed)) kept.push_back(chosen[k]);
        said += none_listed ? "--last-failed: no script of these failed in the last run here; running all " +
                                  std::to_string(kept.size()) + "\n"
                            : "--last-failed: " + std::to_string(kept.size()) + " of " + std::to_string(chosen.size()) +
                                  " scripts failed in the last run here\n";
        chosen = std::move(kept);
    }
    if (keyword) {
        std::vector<std::size_t> kept;
        for (std::size_t i : chosen)
            if (keyword->matches(options.scripts[i])) kept.push_back(i);
        if (kept.empty()) {
            err << "-k '" << options.keyword << "' selects none of the " << chosen.size() << " scripts\n";
            return 2;
        }
        said += "-k '" + options.keyword + "': " + std::to_string(kept.size()) + " of " +
                std::to_string(chosen.size()) + " scripts selected\n";
        chosen = std::move(kept);
    }
    // Held back until here so that a -k that selects nothing prints its error alone.
    if (options.verbosity != Verbosity::Quiet) out << said;
    std::vector<Script> selected;
    // The scripts are moved out, so `scripts` must not be read after this, and an index must not
    // stand twice in `chosen`.
    for (std::size_t i : chosen) selected.push_back(std::move(scripts[i]));

    // Failures' shots go beside the JUnit report, named as that is given, as --shots names its folder.
    if (phone.session.failure_shots_folder.empty() && !junit_file.empty()) {
        // "out/results.xml" gives "out". A bare "results.xml" has an empty parent, which becomes
        // "." because an empty folder here means that none is set.
        phone.session.failure_shots_folder = fs::path(junit_file).parent_path();
        if (phone.session.failure_shots_folder.empty()) phone.session.failure_shots_folder = ".";
    }
    CheckOptions check_options;
    // Copied after the last change to phone.session; a setting changed below this line would not
    // reach the run.
    check_options.session = phone.session;
    check_options.data_folder = phone.data_folder;
    check_options.fresh = phone.fresh;
    check_options.jobs = phone.data_folder.empty() ? std::max(1u, options.jobs) : 1;
    check_options.output.verbosity = options.verbosity;
    if (!junit_file.empty()) check_options.output.report_files.push_back(junit_file);
    if (report) check_options.output.report_files.push_back((report->dir() / "index.html").string());
    check_options.exit_first = options.exit_first;
    if (report)
        check_options.each_report = [&report, &err](SessionReport& r) {
            // The report must take the script's data first, since forget_report_data then works on
            // the same r.
            report->add(r, err);
            forget_report_data(r, kReportTraceTail);
        };
    const CheckRun run = run_checks(selected, check_options, out, err);
    // Called before the early return so that a stopped run gets its report too. The result is kept
    // for later, so a failure here does not keep the failure list and JUnit from being written.
    const bool reported = finish_report();
    // A stopped run does not get as far as remember_failures, so the list for --last-failed stays
    // as it was.
    if (run.stopped) return run.status;
    remember_failures(run.reports, err);
    // A JUnit file that cannot be written makes the status 2 even when every script passed.
    if (!junit_file.empty() && !write_junit(junit_file, run.reports, err, {started, now_since_epoch() - started}))
        return 2;
    if (!reported) return 2;
    return run.status;
}

}  // namespace runner
