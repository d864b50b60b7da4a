// `wreckfield play [SCRIPT]` and `wreckfield dump [ads]`: one session on one phone, its trace
// printed as it happens.

#include <ostream>

#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/report/summary.h"
#include "runner/script/builtin_session.h"

namespace runner {

namespace {

// Reads the script `read` gives and runs it on the options' phone; the exit status.
int run_on_phone(const std::function<Script()>& read, PhoneOptions phone, TraceFormat trace, bool summary,
                 std::ostream& out, std::ostream& err) {
    if (!content_ready(phone.session.assets_folder, err)) return 2;
    if (!prepare_session_inputs(phone, err)) return 2;
    // The script is read before the phone is touched: a script error leaves the data folder as it was.
    const std::optional<Script> script = checked_script(read, phone.session, err);
    if (!script) return 2;
    if (const int status = ready_phone(phone, err)) return status;
    phone.session.format = trace;
    const SessionResult result = run_session(*script, phone.session, out);
    if (summary && trace == TraceFormat::Text && !result.crashed) print_summary(result, phone.session.data_folder, out);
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
    return run_on_phone(read, options.phone, options.trace, true, out, err);
}

int dump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
    const auto read = [&options] {
        return parse_script(options.ads ? "launch\nframes 2\ndump ads\n" : "launch\nframes 1\ndump\n", "dump");
    };
    // A dump prints the launch's trace and the screen as text.
    return run_on_phone(read, options.phone, TraceFormat::Text, false, out, err);
}

}  // namespace runner
