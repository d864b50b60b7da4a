// Whole sessions: a script from the input, parsed and, when it parses, played launch by launch on
// a new phone, as `wreckfield check` plays it but inside this process (a launch's records go to a
// file, and its trace events are read back for the next launch's `since` labels). A `crash` is
// played as a relaunch here, since the process cannot kill itself; the crash-point test covers
// kills. Every launch must start and end normally: anything a script can say is a report, never
// an error that stops the launch.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runner/script/commands/launches.h"
#include "runner/script/commands/time.h"
#include "runner/script/script.h"
#include "runner/session/child_messages.h"
#include "runner/session/launch_runner.h"
#include "runner/session/session.h"
#include "support.h"

namespace {

// Simulated seconds the script asks for at most; longer scripts are left out to keep runs fast.
double simulated_seconds(const runner::Script& script) {
    double total = 0;
    for (const runner::Command& c : script.commands) {
        if (const auto* frames = c.get<runner::commands::Frames>()) total += double(frames->count) / 60;
        if (const auto* wait = c.get<runner::commands::Wait>()) total += wait->seconds;
        if (const auto* wait = c.get<runner::commands::WaitFor>()) total += wait->within;
        if (const auto* wait = c.get<runner::commands::WaitGame>())
            total += wait->seconds + 600;  // it may wait for a frozen game
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runner::Script script;
    try {
        script = runner::parse_script(std::string(reinterpret_cast<const char*>(data), size), "fuzz.session");
    } catch (const runner::ScriptError&) {
        return 0;
    }
    if (simulated_seconds(script) > 1200) return 0;
    for (runner::Command& c : script.commands)
        if (c.is<runner::commands::Crash>()) c = runner::parse_command("relaunch", c.file, c.line);

    wf_fuzz::ScratchFolder phone;
    runner::SessionOptions options;
    options.data_folder = phone.path() / "phone";
    const std::string records = (phone.path() / "records").string();
    std::vector<engine::TraceEvent> earlier;
    const runner::commands::Launch launch_options = *script.commands.front().get<runner::commands::Launch>();
    for (std::size_t first = 1; first <= script.commands.size();) {
        std::size_t last = first;
        while (last < script.commands.size() && !script.commands[last].is<runner::commands::Relaunch>()) ++last;
        const std::size_t end = last < script.commands.size() ? last + 1 : last;
        const int fd = ::open(records.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        wf_fuzz::check(fd >= 0, "the harness opens its record file");
        const runner::LaunchPlan plan{&script, first, end, launch_options, &earlier};
        const int status = runner::run_launch(plan, options, fd);
        ::close(fd);
        runner::MessageReader reader;
        reader.feed(wf_fuzz::read_file(records));
        while (std::optional<runner::ChildMessage> m = reader.next()) {
            if (const auto* failed = std::get_if<runner::LaunchFailedMessage>(&*m))
                wf_fuzz::fail("a launch on a new phone starts", failed->reason);
            if (auto* e = std::get_if<engine::TraceEvent>(&*m)) earlier.push_back(std::move(*e));
        }
        wf_fuzz::check(reader.error().empty() && reader.pending() == 0, "the pipe reads what the launch wrote",
                       reader.error());
        wf_fuzz::check(status == 0, "a launch ends normally");
        if (last >= script.commands.size()) break;
        first = last + 1;
    }
    return 0;
}
