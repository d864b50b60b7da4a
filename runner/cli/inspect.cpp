// `wreckfield inspect`: the live inspector. It serves its page on 127.0.0.1 (the address, with
// the session's token, is the first line of output), drives one launch at a time on the phone as
// the page asks, and stops on Ctrl-C (SIGINT or SIGTERM) or when the page asks, ending the launch
// as a launch ends: the world torn down, the settings store closed. A second signal while a step
// runs kills the launch instead of waiting for the step.
//
// Two processes: this one serves HTTP on threads, the session's (forked first, while this one has
// no other thread) holds the session and forks the launches (runner/inspect/session_process.h).

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <thread>

#include <sys/wait.h>

#include "runner/cli/phone.h"
#include "runner/cli/subcommands.h"
#include "runner/inspect/inspect_server.h"
#include "runner/inspect/live_session.h"
#include "runner/inspect/request_guard.h"
#include "runner/inspect/session_process.h"
#include "runner/report/report_text.h"

namespace runner {

namespace {

volatile std::sig_atomic_t g_interrupts = 0;
volatile pid_t g_session = -1;

// Each interrupt is counted and passed on to the session's process (kill is safe in a handler).
extern "C" void count_inspector_interrupt(int) {
    g_interrupts = g_interrupts + 1;
    if (g_session > 0) ::kill(g_session, SIGUSR1);
}

// Counts SIGINT and SIGTERM while it lives, and ignores SIGPIPE (a session that died leaves its
// socket without a reader); the earlier handlers come back when it goes.
class SignalWatch {
public:
    SignalWatch() {
        g_interrupts = 0;
        struct sigaction count {};
        count.sa_handler = count_inspector_interrupt;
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
    inspector::LiveOptions live;
    live.session = phone.session;
    live.fresh_phone = new_phone(phone.session.data_folder);
    live.replay_options = replay_options(phone);

    // The port first, so that one that cannot be had is a usage error before any launch.
    int channel = -1;
    inspector::SessionClient session;
    inspector::InspectServer server(session, token);
    std::string error;
    if (!server.bind(options.port, error)) {
        err << "wreckfield inspect: " << error << '\n';
        return 2;
    }
    out.flush();
    err.flush();
    const pid_t session_pid = inspector::start_session_process(live, channel);
    if (session_pid < 0) {
        err << "wreckfield inspect: cannot start the session's process\n";
        return 2;
    }
    session.open(channel);
    g_session = session_pid;
    const SignalWatch signals;
    out << server.url() << '\n'
        << "wreckfield inspect: open the address above in a browser on this machine; Ctrl-C stops. The phone: "
        << phone.session.data_folder.string() << '\n';
    out.flush();
    server.start();
    int status = 0;
    bool session_gone = false;
    while (g_interrupts == 0 && !server.stop_requested()) {
        if (::waitpid(session_pid, &status, WNOHANG) == session_pid) {
            session_gone = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // No more steps: the launch ends as a launch does, and then the server.
    std::size_t events = 0;
    if (!session_gone)
        if (const auto stopped = session.call({{"op", "stop"}}))
            events = stopped->data["state"]["trace"].value("total", std::size_t(0));
    server.stop();
    session.close();
    if (!session_gone)
        while (::waitpid(session_pid, &status, 0) < 0 && errno == EINTR) {}
    g_session = -1;
    if (session_gone || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        err << "wreckfield inspect: the session's process ended unexpectedly\n";
        return 3;
    }
    out << "wreckfield inspect: stopped after " << events << " trace events\n";
    return 0;
}

}  // namespace runner
