// `wreckfield play [SCRIPT]` and `wreckfield dump [ads]`: one session on one phone, its trace
// printed as it happens, and for `play` the verdict of `check` at the end.

#include <chrono>
#include <ostream>
#include <system_error>

#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/report/check_report.h"
#include "runner/report/run_report.h"
#include "runner/report/summary.h"
#include "runner/report/trace_output.h"
#include "runner/script/builtin_session.h"
#include "runner/session/phone_folder.h"

namespace runner {

namespace {

RunFacts play_facts(const ReportOptions& options, const PhoneOptions& phone) {
    RunFacts facts;
    facts.command = "play";
    facts.arguments = options.arguments;
    facts.seed = phone.session.seed;
    facts.flavor = game::flavor_name(phone.session.flavor);
    facts.platform = engine::platform_kind_name(phone.session.platform);
    facts.build_commit = build_commit();
    facts.started = std::chrono::system_clock::now();
    facts.options = session_report_options(phone.session);
    facts.options["data"] =
        phone.data_folder.empty() ? nlohmann::json(nullptr) : nlohmann::json(phone.data_folder.string());
    facts.options["fresh"] = phone.fresh;
    return facts;
}

// How the session ran, for its verdict.
struct PhoneRun {
    int status = 0;
    std::optional<SessionReport> played{};  // when it ran
    std::string report_page{};              // the HTML report's page, when one was written
};

// Reads the script `read` gives (`name`: its file, or what stands for it) and runs it on the
// options' phone, writing the HTML report when `report_options` names a folder.
PhoneRun run_on_phone(const std::function<Script()>& read, const std::string& name, PhoneOptions phone,
                      TraceFormat trace, Verbosity verbosity, bool summary, const ReportOptions& report_options,
                      std::ostream& out, std::ostream& err) {
    if (!content_ready(phone.session.assets_folder, err)) return {2};
    if (!prepare_session_inputs(phone, err)) return {2};
    std::optional<RunReport> report;
    if (!report_options.folder.empty()) {
        try {
            report.emplace(report_options.folder, play_facts(report_options, phone));
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return {2};
        }
        report->prepare(phone.session, 1);
    }
    // The script is read before the phone is touched: a script error leaves the data folder as it was.
    std::string error;
    const std::optional<Script> script = checked_script(read, phone.session, err, &error);
    if (!script) {
        if (report) {
            SessionReport r;
            r.name = name;
            r.script_error = error;
            if (report->add(r, err)) report->finish(err);
        }
        return {2};
    }
    if (const int status = ready_phone(phone, err)) return {status};
    phone.session.format = verbosity == Verbosity::Quiet ? TraceFormat::None : trace;
    phone.session.verbosity = verbosity;
    const auto started = std::chrono::steady_clock::now();
    PhoneRun run;
    SessionReport& played = run.played.emplace();
    played.name = script->file;
    played.result = run_session(*script, phone.session, out);
    played.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const SessionResult& result = played.result;
    const bool text = trace == TraceFormat::Text && verbosity != Verbosity::Quiet;
    if (summary && text && !result.crashed) print_summary(result, phone.session.data_folder, out);
    run.status = result.crashed ? 3 : result.passed() ? 0 : 1;
    if (report) {
        if (!report->add(played, err) || !report->finish(err)) return {2};
        run.report_page = (report->dir() / "index.html").string();
        if (verbosity != Verbosity::Quiet) print_note(out, trace, "report: " + run.report_page);
    }
    return run;
}

}  // namespace

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const game::Flavor flavor = options.phone.session.flavor;
    const auto read = [&options, flavor] {
        if (options.script.empty()) return parse_script(builtin_session(flavor), builtin_session_name(flavor));
        return load_script(options.script.string());
    };
    const std::string name = options.script.empty() ? builtin_session_name(flavor) : options.script.string();
    const PhoneRun run =
        run_on_phone(read, name, options.phone, options.trace, options.verbosity, true, options.report, out, err);
    if (!run.played) return run.status;
    // The verdict as `check` gives it. The JSON trace is for programs, which read the exit
    // status; a person reading along sees the verdict on the error stream.
    SessionReport verdict_of = *run.played;
    verdict_of.name = name;
    OutputOptions shown;
    shown.verbosity = options.verbosity;
    if (!run.report_page.empty()) shown.report_files.push_back(run.report_page);
    const bool json = options.trace == TraceFormat::Json && options.verbosity != Verbosity::Quiet;
    std::ostream& verdict = json ? err : out;
    if (options.trace == TraceFormat::Text && options.verbosity != Verbosity::Quiet) verdict << '\n';
    const bool passed = verdict_of.result.passed();
    verdict << script_block(verdict_of, shown) << check_summary(passed ? 1 : 0, passed ? 0 : 1);
    return run.status;
}

int dump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
    const auto read = [&options] {
        return parse_script(options.ads ? "launch\nframes 2\ndump ads\n" : "launch\nframes 1\ndump\n", "dump");
    };
    // Without --data a dump looks at a new phone, and leaves no phone behind.
    PhoneOptions phone = options.phone;
    std::filesystem::path temporary;
    if (phone.data_folder.empty()) {
        temporary = make_temp_folder();
        if (temporary.empty()) {
            err << "cannot make a temporary data folder for the dump\n";
            return 3;
        }
        phone.data_folder = temporary;
    }
    // A dump prints the launch's trace and the screen as text.
    const PhoneRun run = run_on_phone(read, "dump", phone, TraceFormat::Text, Verbosity::Normal, false, {}, out, err);
    if (!temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporary, ec);
    }
    return run.status;
}

}  // namespace runner
