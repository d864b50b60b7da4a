// `wreckfield check SCRIPT...`: every script is read and checked before anything runs, those of
// other shards too; then this shard's scripts run and are reported.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>

#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/report/junit.h"
#include "runner/report/run_report.h"
#include "runner/session/check_runner.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The report's facts of this check run: its options beside the session's.
RunFacts check_facts(const CheckCommandOptions& options, const PhoneOptions& phone) {
    RunFacts facts;
    facts.command = "check";
    facts.arguments = options.report.arguments;
    facts.seed = phone.session.seed;
    facts.flavor = game::flavor_name(phone.session.flavor);
    facts.platform = engine::platform_kind_name(phone.session.platform);
    facts.build_commit = build_commit();
    facts.started = std::chrono::system_clock::now();
    facts.options = session_report_options(phone.session);
    facts.options["jobs"] = phone.data_folder.empty() ? std::max(1u, options.jobs) : 1u;
    const auto path = [](const fs::path& p) {
        return p.empty() ? nlohmann::json(nullptr) : nlohmann::json(p.string());
    };
    facts.options["data"] = path(phone.data_folder);
    facts.options["fresh"] = phone.fresh;
    facts.options["junit"] = path(options.junit_file);
    facts.options["shots"] = path(phone.shots_folder);
    facts.options["film"] = path(phone.session.film_file);
    facts.options["shard"] =
        options.shard
            ? nlohmann::json(std::to_string(options.shard->index) + "/" + std::to_string(options.shard->count))
            : nlohmann::json(nullptr);
    return facts;
}

}  // namespace

int check(const CheckCommandOptions& options, const Environment& getenv, std::ostream& out, std::ostream& err) {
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
        phone.session.report_folder = report->dir();
    }
    // Where the report is, once written.
    const auto finish_report = [&]() {
        if (!report) return true;
        if (!report->finish(err)) return false;
        out << "report: " << (report->dir() / "index.html").string() << '\n';
        return true;
    };
    const std::string junit_file = options.junit_file.string();
    // A report that cannot be written, and a run that cannot be shared out, are found before
    // anything runs.
    if (!junit_file.empty() && !std::ofstream(junit_file, std::ios::binary | std::ios::app)) {
        err << "cannot write the JUnit report " << junit_file << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    if (!phone.data_folder.empty() && options.jobs_given && options.jobs > 1) {
        err << "-j runs each script on a new phone of its own, and --data gives them all one phone, one after the "
               "other; give one of the two\n";
        return 2;
    }
    std::optional<Shard> shard = options.shard;
    if (!shard) {
        std::string shard_error;
        shard = shard_from_environment(getenv, shard_error);
        if (!shard_error.empty()) {
            err << shard_error << '\n';
            return 2;
        }
    }
    std::vector<Script> scripts;
    for (const std::string& file : options.scripts) {
        std::string error;
        std::optional<Script> script =
            checked_script([&file] { return load_script(file); }, phone.session, err, &error);
        if (!script) {
            SessionReport r;
            r.name = file;
            r.script_error = error;
            if (!junit_file.empty()) write_junit(junit_file, {r}, err);
            if (report && report->add(r, err)) finish_report();
            return 2;
        }
        scripts.push_back(std::move(*script));
    }
    if (shard) {
        if (const char* status_file = getenv("TEST_SHARD_STATUS_FILE"); status_file && *status_file)
            std::ofstream(status_file, std::ios::app);  // tells the test runner that sharding is understood
        std::vector<Script> mine;
        for (std::size_t i : shard_scripts(options.scripts, *shard)) mine.push_back(std::move(scripts[i]));
        out << "shard " << shard->index << " of " << shard->count << " (" << shard->source << "): " << mine.size()
            << " of " << scripts.size() << " scripts\n";
        scripts = std::move(mine);
    }
    if (phone.session.failure_shots_folder.empty() && !junit_file.empty())
        phone.session.failure_shots_folder = fs::absolute(junit_file).parent_path();
    CheckOptions check_options;
    check_options.session = phone.session;
    check_options.data_folder = phone.data_folder;
    check_options.fresh = phone.fresh;
    check_options.jobs = phone.data_folder.empty() ? std::max(1u, options.jobs) : 1;
    if (report)
        check_options.each_report = [&report, &err](SessionReport& r) {
            report->add(r, err);
            forget_report_data(r, kReportTraceTail);
        };
    const CheckRun run = run_checks(scripts, check_options, out, err);
    const bool reported = finish_report();
    if (run.stopped) return run.status;
    if (!junit_file.empty() && !write_junit(junit_file, run.reports, err)) return 2;
    if (!reported) return 2;
    return run.status;
}

}  // namespace runner
