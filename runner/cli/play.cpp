// `wreckfield play [SCRIPT]` and `wreckfield dump [ads]`: one session on one phone, its trace
// printed as it happens, and for `play` the verdict of `check` at the end.

#include <ostream>
#include <system_error>

#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/report/check_report.h"
#include "runner/report/summary.h"
#include "runner/script/builtin_session.h"
#include "runner/session/phone_folder.h"

namespace runner {

namespace {

// How the session ran, for its verdict.
struct PhoneRun {
    int status = 0;
    std::optional<SessionResult> result;
};

// Reads the script `read` gives and runs it on the options' phone.
PhoneRun run_on_phone(const std::function<Script()>& read, PhoneOptions& phone, TraceFormat trace, Verbosity verbosity,
                      std::ostream& out, std::ostream& err) {
    if (!content_ready(phone.session.assets_folder, err)) return {2, std::nullopt};
    if (!prepare_session_inputs(phone, err)) return {2, std::nullopt};
    // The script is read before the phone is touched: a script error leaves the data folder as it was.
    const std::optional<Script> script = checked_script(read, phone.session, err);
    if (!script) return {2, std::nullopt};
    if (const int status = ready_phone(phone, err)) return {status, std::nullopt};
    phone.session.format = verbosity == Verbosity::Quiet ? TraceFormat::None : trace;
    phone.session.verbosity = verbosity;
    SessionResult result = run_session(*script, phone.session, out);
    const int status = result.crashed ? 3 : result.passed() ? 0 : 1;
    return {status, std::move(result)};
}

}  // namespace

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const game::Flavor flavor = options.phone.session.flavor;
    const auto read = [&options, flavor] {
        if (options.script.empty()) return parse_script(builtin_session(flavor), builtin_session_name(flavor));
        return load_script(options.script.string());
    };
    PhoneOptions phone = options.phone;
    PhoneRun run = run_on_phone(read, phone, options.trace, options.verbosity, out, err);
    if (!run.result) return run.status;
    const bool text = options.trace == TraceFormat::Text && options.verbosity != Verbosity::Quiet;
    if (text && !run.result->crashed) print_summary(*run.result, phone.session.data_folder, out);
    // The verdict as `check` gives it. The JSON trace is for programs, which read the exit
    // status; a person reading along sees the verdict on the error stream.
    SessionReport report;
    report.name = options.script.empty() ? builtin_session_name(flavor) : options.script.string();
    report.result = std::move(*run.result);
    OutputOptions shown;
    shown.verbosity = options.verbosity;
    std::ostream& verdict = options.trace == TraceFormat::Json && options.verbosity != Verbosity::Quiet ? err : out;
    if (text) verdict << '\n';
    verdict << script_block(report, shown)
            << check_summary(report.result.passed() ? 1 : 0, report.result.passed() ? 0 : 1);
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
    const PhoneRun run = run_on_phone(read, phone, TraceFormat::Text, Verbosity::Normal, out, err);
    if (!temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporary, ec);
    }
    return run.status;
}

}  // namespace runner
