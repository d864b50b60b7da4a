// `wreckfield inspect`: the live inspector. It serves its page on 127.0.0.1 (the address, with
// the session's token, is the first line of output), drives one launch at a time on the phone as
// the page asks, and stops on Ctrl-C (SIGINT or SIGTERM) or when the page asks, ending the launch
// as a launch ends: the world torn down, the settings store closed. A second signal while a step
// runs kills the launch instead of waiting for the step.

#include <csignal>
#include <filesystem>
#include <ostream>

#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/inspect/inspect_server.h"
#include "runner/inspect/live_session.h"
#include "runner/inspect/request_guard.h"
#include "runner/report/report_text.h"

namespace runner {

namespace {

volatile std::sig_atomic_t g_interrupts = 0;

extern "C" void count_interrupt(int) { g_interrupts = g_interrupts + 1; }

// Counts SIGINT and SIGTERM while it lives, and ignores SIGPIPE (a launch that died leaves its
// pipe without a reader); the earlier handlers come back when it goes.
class SignalWatch {
public:
    SignalWatch() {
        g_interrupts = 0;
        struct sigaction count {};
        count.sa_handler = count_interrupt;
        sigemptyset(&count.sa_mask);
        ::sigaction(SIGINT, &count, &m_int);
        ::sigaction(SIGTERM, &count, &m_term);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &m_pipe);
    }
    ~SignalWatch() {
        ::sigaction(SIGINT, &m_int, nullptr);
        ::sigaction(SIGTERM, &m_term, nullptr);
        ::sigaction(SIGPIPE, &m_pipe, nullptr);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    struct sigaction m_int {
    }, m_term{}, m_pipe{};
};

// Whether the phone holds nothing of an earlier launch: only the folder's marker, or nothing.
bool new_phone(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename() != ".wreckfield-phone") return false;
    return !ec;
}

// The command-line options a replay of the recorded script needs to go as the session went.
std::vector<std::string> replay_options(const PhoneOptions& phone) {
    std::vector<std::string> options;
    const SessionOptions& s = phone.session;
    if (s.frame_rate != 60) options.push_back("--frame-rate " + format_number(s.frame_rate));
    if (s.screen_width > 0)
        options.push_back("--screen " + std::to_string(s.screen_width) + "x" + std::to_string(s.screen_height));
    if (s.assets_folder != assets_folder_or_default({})) options.push_back("--assets " + s.assets_folder.string());
    if (!phone.privacy_passphrase_file.empty())
        options.push_back("--privacy-passphrase-file " + phone.privacy_passphrase_file.string());
    return options;
}

}  // namespace

int inspect(const InspectCommandOptions& options, std::ostream& out, std::ostream& err) {
    PhoneOptions phone = options.phone;
    if (!content_ready(phone.session.assets_folder, err)) return 2;
    if (!prepare_session_inputs(phone, err)) return 2;
    if (const int status = ready_phone(phone, err)) return status;
    phone.session.format = TraceFormat::None;
    std::string token;
    try {
        token = inspector::new_token();
    } catch (const std::exception& e) {
        err << "wreckfield inspect: " << e.what() << '\n';
        return 2;
    }
    const SignalWatch signals;
    inspector::LiveOptions live;
    live.session = phone.session;
    live.fresh_phone = new_phone(phone.session.data_folder);
    live.replay_options = replay_options(phone);
    live.interrupts = &g_interrupts;
    inspector::LiveSession session(live);
    inspector::JobQueue jobs;
    inspector::InspectServer server(session, jobs, token);
    std::string error;
    if (!server.bind(options.port, error)) {
        err << "wreckfield inspect: " << error << '\n';
        return 2;
    }
    out << server.url() << '\n'
        << "wreckfield inspect: open the address above in a browser on this machine; Ctrl-C stops. The phone: "
        << phone.session.data_folder.string() << '\n';
    out.flush();
    server.start();
    if (!session.start()) err << "wreckfield inspect: the launch did not start (the page says why)\n";
    while (g_interrupts == 0 && !server.stop_requested()) jobs.serve(std::chrono::milliseconds(100));
    // No more steps: the launch ends as a launch does, and then the server.
    jobs.close();
    session.stop();
    server.stop();
    out << "wreckfield inspect: stopped after " << session.trace().size() << " trace events\n";
    return 0;
}

}  // namespace runner
