// `wreckfield play [SCRIPT]` and `wreckfield dump [ads]`: one session on one phone, its trace
// printed as it happens.

#include <chrono>
#include <ostream>

#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/report/run_report.h"
#include "runner/report/summary.h"
#include "runner/report/trace_output.h"
#include "runner/script/builtin_session.h"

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

// Reads the script `read` gives (`name`: its file, or what stands for it) and runs it on the
// options' phone, writing the HTML report when `report_options` names a folder; the exit status.
int run_on_phone(const std::function<Script()>& read, const std::string& name, PhoneOptions phone, TraceFormat trace,
                 bool summary, const ReportOptions& report_options, std::ostream& out, std::ostream& err) {
    if (!content_ready(phone.session.assets_folder, err)) return 2;
    if (!prepare_session_inputs(phone, err)) return 2;
    std::optional<RunReport> report;
    if (!report_options.folder.empty()) {
        try {
            report.emplace(report_options.folder, play_facts(report_options, phone));
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return 2;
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
        return 2;
    }
    if (const int status = ready_phone(phone, err)) return status;
    phone.session.format = trace;
    const auto started = std::chrono::steady_clock::now();
    SessionReport played;
    played.name = script->file;
    played.result = run_session(*script, phone.session, out);
    played.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const SessionResult& result = played.result;
    if (summary && trace == TraceFormat::Text && !result.crashed) print_summary(result, phone.session.data_folder, out);
    if (report) {
        if (!report->add(played, err) || !report->finish(err)) return 2;
        print_note(out, trace, "report: " + (report->dir() / "index.html").string());
    }
    if (result.crashed) return 3;
    return result.passed() ? 0 : 1;
}

}  // namespace

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const game::Flavor flavor = options.phone.session.flavor;
    const auto read = [&options, flavor] {
        if (options.script.empty()) return parse_script(builtin_session(flavor), builtin_session_name(flavor));
        return load_script(options.script.string());
    };
    const std::string name = options.script.empty() ? builtin_session_name(flavor) : options.script.string();
    return run_on_phone(read, name, options.phone, options.trace, true, options.report, out, err);
}

int dump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
    const auto read = [&options] {
        return parse_script(options.ads ? "launch\nframes 2\ndump ads\n" : "launch\nframes 1\ndump\n", "dump");
    };
    // A dump prints the launch's trace and the screen as text.
    return run_on_phone(read, "dump", options.phone, TraceFormat::Text, false, {}, out, err);
}

}  // namespace runner
